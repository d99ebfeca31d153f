#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Program.h"

namespace tavelo {

// The user's guide and the contact page, installed with the program.
inline constexpr const char* kGuideFile = "Mode d'emploi.html";
inline constexpr const char* kContactFile = "Don.htm";
inline constexpr const char* kGuideMissing =
    " Le fichier d'aide est introuvable dans le répertoire d'installation";
inline constexpr const char* kContactMissing =
    " La page « Don.htm » est introuvable dans le répertoire d'installation";
// An outside address that no browser could open: the user can copy it from the message.
inline constexpr const char* kNoBrowser =
    "Aucun navigateur n'a pu être lancé.\nAdresse à copier :\n";

// The folder that holds the running program (from /proc/self/exe); empty if unknown.
std::string ProgramDirectory();

// Where the program's data files are looked for, in this order: beside the program; the data
// folder of the tree the program runs from (../share/tavelo seen from bin/, so that a tree
// unpacked or installed under another prefix finds its own files); the data folder the program
// was built for. Never the working directory: a desktop starts programs from anywhere.
std::vector<std::string> DataSearchPath();

// The full name of the first readable regular file `name` in `folders` (name may hold a
// sub-folder, as "pictures/Image3.jpg"); empty when none is found.
std::string FindDataFile(std::string_view name,
                         const std::vector<std::string>& folders = DataSearchPath());

// The outside thank-you page, the setting "thanks" of the user's settings file: an http or
// https address, or empty when none is set.
std::string ThanksAddress();
// The hint of Image2: "Merci à " and the name of the site that page belongs to.
std::string Image2Hint();

// The title animation, fields of the main form: the caption as the window first showed it, the
// run of spaces put before it, how many spaces, and which way they move (+1, -1; 0 before the
// first tick). The window keeps it with the shell's state; no rule of the game reads it.
struct TitleAnimation {
  std::string SavedCaption;
  std::string TitlePrefix;
  std::int32_t TitleOffset = 0;
  std::int32_t TitleStep = 0;
  bool Running = false;  // Timer1 ticks
};

// The first activation of the window: keep its caption for the title animation and put the
// title back at its place.
void RememberTitle(Program& p, TitleAnimation& title);

// Opens one of the program's own pages with the desktop's browser or, when the desktop cannot,
// in the program's own viewer.
void OpenLocalPage(Program& p, const std::string& file);
// Opens an outside address with the desktop's browser or, when the desktop cannot, says so and
// gives the address to copy.
void OpenOutsideAddress(Program& p, const std::string& address);

// SpeedButton1 ("Mode d'emploi"): opens the user's guide with the desktop's browser, or says
// that it is missing. The overloads with folders search there instead of DataSearchPath().
void SpeedButton1Click(Program& p);
void SpeedButton1Click(Program& p, const std::vector<std::string>& folders);
// Label2 ("KWZ"): opens the contact page, or says that it is missing.
void Label2Click(Program& p);
void Label2Click(Program& p, const std::vector<std::string>& folders);
// Image2: opens the outside thank-you page.
void Image2Click(Program& p);
// Image3: starts or stops the title animation.
void Image3Click(Program& p, TitleAnimation& title);
// Every 50 ms while Timer1 runs: the title moves one space further.
void Timer1Timer(Program& p, TitleAnimation& title);

}  // namespace tavelo
