#include "Download.h"

#include <array>
#include <charconv>
#include <optional>

#include "board/BoardView.h"
#include "board/LongRun.h"
#include "files/FileHandlers.h"
#include "files/OutsideInput.h"
#include "board/Fabrication.h"
#include "model/GridOperations.h"
#include "board/Givens.h"
#include "Proxy.h"

namespace tavelo {

namespace {

// The request headers the site has always been sent.
constexpr const char* kAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-powerpoint, "
    "application/vnd.ms-excel, application/msword, application/x-shockwave-flash, */*";
constexpr const char* kAcceptLanguage = "Accept-Language: fr";
constexpr const char* kConnection = "Connection: Keep-Alive";
constexpr const char* kContentType = "Content-Type: application/x-www-form-urlencoded";
constexpr const char* kUserAgent =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; .NET CLR 1.1.4322; .NET CLR "
    "2.0.50727)";
constexpr const char* kAcceptEncoding = "gzip, deflate";

// A row or column number: decimal digits only, 0-15.
std::optional<int> ReadPosition(std::string_view text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.front() == '-')
    return std::nullopt;
  if (value < 0 || value > 15) return std::nullopt;
  return value;
}

// Finds one character forward through the page for a series of starting points that never
// go back: the answer of the last search is kept, so that the whole series reads the page at
// most once, however many entries the page pretends to start.
class ForwardFinder {
 public:
  ForwardFinder(std::string_view text, char c) : t_(text), c_(c) {}
  std::size_t find(std::size_t from) {
    if (found_ == std::string_view::npos && searched_) return found_;
    if (!searched_ || found_ < from) {
      found_ = t_.find(c_, from);
      searched_ = true;
    }
    return found_;
  }

 private:
  std::string_view t_;
  char c_;
  std::size_t found_ = std::string_view::npos;
  bool searched_ = false;
};

// One finder for each search of an entry: as the entries' starts grow, each search starts
// further on.
struct EntryFinders {
  explicit EntryFinders(std::string_view t)
      : rowEnd(t, ']'), open(t, '['), columnEnd(t, ']'), quote(t, '"'), closing(t, '"') {}
  ForwardFinder rowEnd, open, columnEnd, quote, closing;
};

std::optional<AnswerEntry> ReadEntry(std::string_view t, std::size_t p, EntryFinders& f) {
  constexpr auto npos = std::string_view::npos;
  const std::size_t rowStart = p + kAnswerMarker.size();
  const std::size_t rowEnd = f.rowEnd.find(rowStart + 1);
  if (rowEnd == npos) return std::nullopt;
  const std::size_t open = f.open.find(rowEnd + 1);
  if (open == npos) return std::nullopt;
  const std::size_t columnStart = open + 1;
  const std::size_t columnEnd = f.columnEnd.find(columnStart + 1);
  if (columnEnd == npos) return std::nullopt;
  // The five characters after the column's "]" are skipped, quotes included.
  const std::size_t quote = f.quote.find(columnEnd + 6);
  if (quote == npos) return std::nullopt;
  const std::size_t closing = f.closing.find(quote + 2);
  if (closing == npos) return std::nullopt;

  const auto row = ReadPosition(t.substr(rowStart, rowEnd - rowStart));
  const auto column = ReadPosition(t.substr(columnStart, columnEnd - columnStart));
  if (!row || !column) return std::nullopt;
  const std::string_view value = t.substr(quote + 1, closing - quote - 1);
  AnswerEntry e;
  e.cell = CellIndex(*row, *column);
  e.value = value.size() == 1 && IndexOfSymbol(value[0]) != 0 ? value[0] : '\0';
  return e;
}

// Marks a download as running for as long as it lives.
class DownloadGuard {
 public:
  explicit DownloadGuard(Online& o) : o_(o) { o_.downloading = true; }
  ~DownloadGuard() { o_.downloading = false; }
  DownloadGuard(const DownloadGuard&) = delete;
  DownloadGuard& operator=(const DownloadGuard&) = delete;

 private:
  Online& o_;
};

}  // namespace

std::vector<AnswerEntry> ReadGridAnswer(std::string_view t) {
  std::vector<AnswerEntry> entries;
  EntryFinders finders(t);
  // An entry is read only when it starts more than 20 characters before the end of the page
  // (counted from 1: position p + 1 < length - 20).
  for (std::size_t p = t.find(kAnswerMarker); p != std::string_view::npos && p + 21 < t.size();
       p = t.find(kAnswerMarker, p + 1)) {
    if (const auto e = ReadEntry(t, p, finders)) entries.push_back(*e);
  }
  return entries;
}

void ApplyGridAnswer(Program& p, const std::vector<AnswerEntry>& entries) {
  for (const AnswerEntry& e : entries) {
    if (e.cell < 0 || e.cell >= kCells) continue;
    if (e.value) {
      MakeGiven(p, e.cell, e.value);
      SetInk(p, e.cell, Ink::Given);
    } else {
      ClearCell(p, e.cell);
      SetInk(p, e.cell, Ink::Player);
    }
  }
}

std::string LevelRequestBody(int level) {
  return "focus=on&AutreNiveau=" + std::to_string(level);
}

HttpRequest LevelRequest(const Settings& settings, const ProxyParams& proxy, int level) {
  HttpRequest r;
  r.url = settings.site + std::string(kLevelPagePath);
  r.body = LevelRequestBody(level);
  const std::string session =
      IsValidSessionId(settings.session) ? settings.session : std::string(kDefaultSessionId);
  r.headers = {kAccept, kAcceptLanguage, kConnection, kContentType, kUserAgent,
               "Cookie: PHPSESSID=" + session};
  r.acceptEncoding = kAcceptEncoding;
  r.proxy = proxy;
  r.connectTimeoutMs = settings.connectTimeoutSeconds * 1000;
  r.timeoutMs = settings.timeoutSeconds * 1000;
  return r;
}

int SelectedLevel(const Program& p) {
  const int item = p.screen.itemIndex(Ctl::Niveau);
  return item >= 0 && item <= 5 ? item + 1 : 1;
}

Settings CurrentSettings(const Online& o) {
  Settings s = LoadSettings();
  if (o.siteOverride) OverrideSite(s, *o.siteOverride);
  return s;
}

std::string NoSiteReason(const Settings& settings) {
  if (!settings.refusedSite.empty()) {
    // Outside text: shown with its control characters escaped, without a password, cut on a
    // character boundary.
    return "L'adresse du site de téléchargement n'est pas valable :\n" +
           ShownOutsideText(settings.refusedSite);
  }
  if (!settings.fileProblem.empty())
    return "Le fichier de réglages n'a pas été lu (" + settings.fileProblem + ").";
  return "Aucun site de téléchargement n'est indiqué.";
}

std::string NoSiteMessage(const Settings& settings) {
  // The path comes from $XDG_CONFIG_HOME or $HOME: outside text too.
  return NoSiteReason(settings) + "\n\nIndiquez son adresse dans le fichier\n" +
         ShownOutsideText(SettingsPath(), 400) +
         "\npar une ligne comme :\n\n" + std::string(kSiteKey) +
         "=https://nom.du.site\n\n(http ou https, un port si besoin, sans chemin ; ou bien dans "
         "la variable d'environnement " +
         kSiteVariable + ").\n\nAucune grille n'a été demandée.";
}

std::string DownloadSiteName(const Settings& settings) {
  if (settings.site.empty()) return "site de téléchargement";
  std::string host = settings.site.substr(settings.site.find("://") + 3);
  if (host.front() != '[') host = host.substr(0, host.find(':'));
  return host;
}

void SiteLogoClick(Program& p, Online& o) { StartLongRun(p, DownloadRun(p, o)); }

bool DownloadByLevel(Program& p, Online& o, const std::function<void()>& between) {
  return RunToEnd(DownloadRun(p, o), between);
}

int CountGivens(const std::vector<AnswerEntry>& entries) {
  std::array<char, kCells> cells{};
  for (const AnswerEntry& e : entries)
    if (e.cell >= 0 && e.cell < kCells) cells[e.cell] = e.value;
  int givens = 0;
  for (char c : cells) givens += c != 0;
  return givens;
}

Steps DownloadRun(Program& p, Online& o) {
  Screen& ui = p.screen;
  if (o.downloading) co_return false;  // one download at a time
  DownloadGuard guard(o);
  // No address, no request. Until a grid has arrived, the board stays as the player left it.
  Settings settings = CurrentSettings(o);
  if (settings.site.empty()) {
    // The window opens its settings at the site's field; elsewhere a message says where to
    // set one. A site saved there is used at once.
    const std::optional<bool> saved = ui.editSettings(NoSiteReason(settings));
    if (!saved) ui.showMessage(NoSiteMessage(settings));
    if (!saved || !*saved) co_return false;
    settings = CurrentSettings(o);
    if (settings.site.empty()) co_return false;
  }
  if (!ReadProxySettings(p, o)) co_return false;
  ui.setEnabled(Ctl::SiteLogo, false);
  const int level = SelectedLevel(p);
  std::vector<AnswerEntry> entries;
  for (;;) {
    // Built anew for every try, so that a proxy changed meanwhile is used.
    std::unique_ptr<HttpTransfer> transfer = o.http->start(LevelRequest(settings, o.proxy, level));
    while (!transfer->poll()) {
      co_yield WaitHere{};
      if (LongRunsEnding(p)) {
        // The window closes: the request is given up, the board stays as it was.
        ui.setEnabled(Ctl::SiteLogo, true);
        co_return false;
      }
    }
    HttpResponse answer = transfer->answer();
    if (answer.ok) {
      entries = ReadGridAnswer(answer.body);
      if (CountGivens(entries) >= kMinDownloadedGivens) {
        o.lastError.clear();
        p.platform.sleepMs(kPauseAfterRequestMs);
        break;
      }
      // A page without a grid (an error page, a notice) is a failed request like any other.
      answer.error = kErrorNoGridInAnswer;
    }
    o.lastError = answer.error;
    if (!ui.askYesNo(kMsgRetry, kCaptionRetry)) {
      ui.setEnabled(Ctl::SiteLogo, true);
      co_return false;
    }
    co_yield WaitHere{};
  }
  co_yield WaitHere{};
  EffaceClick(p);
  ApplyGridAnswer(p, entries);
  ui.setEnabled(Ctl::Suivant, false);
  EnableSolveButtons(p);
  ui.setEnabled(Ctl::SiteLogo, true);
  BringTabToFront(p, kTabResolution);
  ResetCandidates(p);
  VoirClick(p);
  SetChoix(p, kChoixSolving);
  EnableCommand(p, Ctl::Ajustage, true);
  co_return true;
}

}  // namespace tavelo
