#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Http.h"
#include "Online.h"
#include "files/Settings.h"
#include "model/Program.h"
#include "solver/StepRun.h"

namespace tavelo {

// The level page of the download site, and the answer's marker.
inline constexpr std::string_view kLevelPagePath = "/tavelo16x16.php";
inline constexpr std::string_view kAnswerMarker = "tavelo[";

// One cell read out of an answer: its index (always 0-255) and its symbol, or '\0' when the
// answer gives the cell no symbol.
struct AnswerEntry {
  int cell = 0;
  char value = 0;
  bool operator==(const AnswerEntry&) const = default;
};

// Reads the entries of an answer page, in the order they stand:
//   tavelo[ROW][COLUMN]xxxxx ... "V"
// The scan starts at the first marker and ignores an entry that starts within the last
// characters of the page. The row is read up to the next "]" (its first character always
// taken), the column between the next "[" and the "]" after it, and the value between the
// first double quote found from the sixth character after that "]" and the next one (its
// first character always taken). An entry whose row or column is not a number 0-15, or that
// the page cuts short, is skipped; a value that is not exactly one of the 16 symbols makes an
// empty cell. The page is outside input: nothing here reads past its end.
std::vector<AnswerEntry> ReadGridAnswer(std::string_view answer);

// Writes the entries into WorkGrid and ThirdGrid: a symbol makes a given (black), anything
// else an empty cell (red). Later entries for a cell overwrite earlier ones.
void ApplyGridAnswer(Program& p, const std::vector<AnswerEntry>& entries);

// The number of cells the entries make givens of (a later entry for a cell overriding an
// earlier one).
int CountGivens(const std::vector<AnswerEntry>& entries);
// An answer is a grid when it gives at least this many givens. The page is not judged further:
// whatever it holds, the solve and the checks of the board deal with it as with a typed grid.
inline constexpr int kMinDownloadedGivens = 1;

// "focus=on&AutreNiveau=" and the level 1-6.
std::string LevelRequestBody(int level);
// The form post for a level: the settings' site and the level page, the fixed headers with the
// session cookie, the client's proxy and the timeouts.
HttpRequest LevelRequest(const Settings& settings, const ProxyParams& proxy, int level);
// The level asked for in Niveau, 1-6.
int SelectedLevel(const Program& p);

// A new grid of the level chosen in Niveau, telling whether a grid was read (false: no site
// set, no proxy file, the request failed or its answer held no grid and the user gave up, a
// download was already waiting, or the window closed meanwhile). The board is reset only once
// a grid has arrived: a failure leaves it as it was. The run pauses while the request waits
// for its answer, so that the window stays alive.
Steps DownloadRun(Program& p, Online& o);
// Click on SiteLogo: the download as a long run of the window's.
void SiteLogoClick(Program& p, Online& o);
// The download at once, `between` running at each pause.
bool DownloadByLevel(Program& p, Online& o, const std::function<void()>& between = {});

// The settings as the download uses them: the file, TAVELO_SITE, then the command line.
Settings CurrentSettings(const Online& o);
// Why no usable site is set, in one sentence (the first of NoSiteMessage).
std::string NoSiteReason(const Settings& settings);
// What a click says while no usable site is set: where and how to set one.
std::string NoSiteMessage(const Settings& settings);
// The download site's name for hints and captions: its host, or a plain description.
std::string DownloadSiteName(const Settings& settings);

inline constexpr const char* kMsgRetry = "Problème de connexion internet ?\nRéessayer ?";
inline constexpr const char* kCaptionRetry = "Problème de connection";
// Why an answer that arrived whole was no grid.
inline constexpr const char* kErrorNoGridInAnswer = "la réponse ne contient aucune grille";
// The pause after a successful request.
inline constexpr int kPauseAfterRequestMs = 1000;

}  // namespace tavelo
