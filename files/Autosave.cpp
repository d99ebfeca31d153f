#include "Autosave.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "GameFile.h"
#include "ReplaceFile.h"

namespace tavelo {

namespace {

std::string HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

// Makes the folder and its missing parents, the new ones readable by the user only.
bool MakeDirs(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

std::string StateDir() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  // A relative value is to be ignored, as for the configuration folder.
  const std::string base =
      xdg && xdg[0] == '/' ? std::string(xdg) : HomeDir() + "/.local/state";
  return base + "/tavelo";
}

std::string SavedGamePath() { return StateDir() + "/partie.tvl16"; }

bool SaveGameState(const Program& p, std::string* error) {
  const Game game = GameToKeep(p);
  const std::string path = SavedGamePath();
  if (game.empty() || game.finished()) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      if (error) *error = std::strerror(errno);
      return false;
    }
    return true;
  }
  if (!MakeDirs(StateDir())) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  return ReplaceFile(path, FormatGameFile(game), 0600, ModePolicy::Force, error);
}

bool RestoreSavedGame(Program& p) {
  GameRead read;
  if (ReadGameFile(SavedGamePath(), read) != ReadStatus::Ok || !read.game) return false;
  if (read.game->empty() || read.game->finished()) return false;
  RestoreGame(p, *read.game);
  return true;
}

bool Autosave::restoreAtStart(Program& p) {
  if (!enabled_) return false;
  keeps_ = RestoreSavedGame(p);
  return keeps_;
}

void Autosave::tick(const Program& p, std::uint64_t changes, bool running) {
  if (!enabled_ || running || changes == written_) return;
  keeps_ = true;
  write(p, changes);
}

void Autosave::atClose(const Program& p, std::uint64_t changes) {
  if (!enabled_) return;
  if (changes != written_) keeps_ = true;
  if (keeps_) write(p, changes);
}

void Autosave::write(const Program& p, std::uint64_t changes) {
  written_ = changes;
  ++writes_;
  SaveGameState(p);  // a failure costs only the next start's restore: nothing to tell
}

}  // namespace tavelo
