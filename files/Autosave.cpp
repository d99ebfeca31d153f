#include "Autosave.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "FileHandlers.h"
#include "GameFile.h"
#include "OutsideInput.h"
#include "ReplaceFile.h"
#include "SystemError.h"
#include "board/SolveHandlers.h"

namespace tavelo {

namespace {

std::string HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

// The small file whose lock says that a running window writes the slot. It is never removed:
// a window could lock a removed file while another makes a new one under the name.
std::string LockPath(int slot) {
  return StateDir() + (slot == 1 ? std::string("/.partie.verrou")
                                 : "/.partie-" + std::to_string(slot) + ".verrou");
}

// The slot's lock, held until the descriptor is closed (or the process ends): -1 when another
// window holds it, or the lock file cannot be made.
int LockSlot(int slot) {
  const int fd = ::open(LockPath(slot).c_str(),
                        O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// What lies at a slot's name: a game the window would have to keep (a regular file), or room
// for one (nothing, or a symbolic link that a write replaces).
enum class SlotName { Free, File, Other };
SlotName LookAt(const std::string& path, struct stat* st) {
  if (::lstat(path.c_str(), st) != 0) return errno == ENOENT ? SlotName::Free : SlotName::Other;
  if (S_ISLNK(st->st_mode)) return SlotName::Free;
  return S_ISREG(st->st_mode) ? SlotName::File : SlotName::Other;
}

bool Later(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

std::string Shown(const std::string& path) { return ShownOutsideText(path, 400); }

}  // namespace

bool MakeDirs(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

std::string MoveAside(const std::string& path, const char* stem, const timespec& written,
                      const char* extension) {
  std::tm local{};
  const std::time_t t = written.tv_sec;
  localtime_r(&t, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &local);
  const std::string base = StateDir() + "/" + stem + "-" + date;
  for (int n = 1; n < 100; ++n) {
    const std::string aside = base + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
      return aside;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return std::string();
    // A file system without the no-replace rename: look first.
    struct stat st {};
    if (::lstat(aside.c_str(), &st) == 0) continue;
    return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
  }
  return std::string();
}

std::string StateDir() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  // A relative value is to be ignored, as for the configuration folder.
  const std::string base =
      xdg && xdg[0] == '/' ? std::string(xdg) : HomeDir() + "/.local/state";
  return base + "/tavelo";
}

std::string SavedGamePath(int slot) {
  return StateDir() +
         (slot <= 1 ? std::string("/partie.tvl16") : "/partie-" + std::to_string(slot) + ".tvl16");
}

bool SaveGameState(const Program& p, const std::string& path, std::string* error) {
  const Game game = GameToKeep(p);
  if (game.empty() || game.finished()) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      if (error) *error = SystemErrorText(errno);
      return false;
    }
    return true;
  }
  if (!MakeDirs(StateDir())) {
    if (error) *error = SystemErrorText(errno);
    return false;
  }
  return ReplaceFile(path, FormatGameFile(game), 0600, ModePolicy::OwnFile, error);
}

bool SaveGameState(const Program& p, std::string* error) {
  return SaveGameState(p, SavedGamePath(), error);
}

bool RestoreSavedGame(Program& p) {
  GameRead read;
  if (ReadGameFile(SavedGamePath(), read) != ReadStatus::Ok || !read.game) return false;
  if (read.game->empty() || read.game->finished()) return false;
  RestoreGame(p, *read.game);
  return true;
}

Autosave::~Autosave() { release(); }

bool Autosave::restoreAtStart(Program& p) {
  if (!enabled_ || !MakeDirs(StateDir())) return false;
  release();
  slot_ = 0;

  // The games no running window writes, the last written first.
  struct Saved {
    int slot;
    int lock;
    timespec written;
  };
  std::vector<Saved> saved;
  for (int slot = 1; slot <= kMaxGameSlots; ++slot) {
    struct stat st {};
    if (LookAt(SavedGamePath(slot), &st) != SlotName::File) continue;
    const int lock = LockSlot(slot);
    if (lock < 0) continue;  // a running window's game
    // Looked at again under the lock: the window that held it may have written since.
    if (LookAt(SavedGamePath(slot), &st) != SlotName::File) {
      ::close(lock);
      continue;
    }
    saved.push_back({slot, lock, st.st_mtim});
  }
  std::stable_sort(saved.begin(), saved.end(),
                   [](const Saved& a, const Saved& b) { return Later(a.written, b.written); });

  bool restored = false;
  bool chosen = false;  // the last written game has been dealt with
  std::string message;
  std::optional<GridSymbols> damagedGrid;
  std::vector<std::string> others;
  for (const Saved& s : saved) {
    const std::string path = SavedGamePath(s.slot);
    GameRead read;
    const ReadStatus status = ReadGameFile(path, read);
    const bool sound = status == ReadStatus::Ok && read.game;
    if (sound && (read.game->empty() || read.game->finished())) {
      // Nothing to play, as a write of such a board leaves it: the name is free again.
      ::unlink(path.c_str());
      ::close(s.lock);
      continue;
    }
    if (!chosen) {
      chosen = true;
      if (sound) {
        RestoreGame(p, *read.game);
        restored = true;
        slot_ = s.slot;
        lockFd_ = s.lock;
        continue;
      }
      // The first symbol typed must not replace what is left of it.
      const std::string aside = MoveAside(path, "partie-abimee", s.written);
      if (status == ReadStatus::Ok) damagedGrid = read.grid.cells;
      message = damagedGrid
                    ? "La partie gardée à la dernière fermeture est abîmée :\nseule sa grille est "
                      "chargée."
                    : "La partie gardée à la dernière fermeture est abîmée :\nelle ne contient "
                      "plus de grille lisible.";
      if (!aside.empty()) {
        message += "\n\nLe fichier abîmé est mis de côté sous le nom :\n" + Shown(aside);
        slot_ = s.slot;
        lockFd_ = s.lock;
      } else {
        message += "\n\nLe fichier abîmé reste tel quel :\n" + Shown(path);
        ::close(s.lock);
      }
      continue;
    }
    const std::string aside = MoveAside(path, sound ? "partie-gardee" : "partie-abimee", s.written);
    others.push_back(aside.empty() ? path : aside);
    ::close(s.lock);
  }
  if (!others.empty()) {
    if (!message.empty()) message += "\n\n";
    if (others.size() == 1) {
      message += "Une autre partie, moins récente, attend sous le nom :\n" + Shown(others[0]) +
                 "\n« Charger une grille » la rouvre.";
    } else {
      message += "D'autres parties, moins récentes, attendent sous les noms :";
      for (const std::string& other : others) message += "\n" + Shown(other);
      message += "\n« Charger une grille » les rouvre.";
    }
  }
  if (!message.empty()) p.screen.showMessage(message);
  if (damagedGrid) {
    // As "Charger une grille" opens a file whose game is damaged: its 256 lines as a new puzzle.
    LoadGrid(p, *damagedGrid);
    InfoClick(p);
  }
  keeps_ = restored;
  return restored;
}

bool Autosave::acquire(std::string* why) {
  if (lockFd_ >= 0) return true;
  if (!MakeDirs(StateDir())) {
    *why = SystemErrorText(errno);
    return false;
  }
  if (slot_ > 0) {
    // The slot this window wrote before it let it go, unless another window took it since.
    lockFd_ = LockSlot(slot_);
    if (lockFd_ >= 0) return true;
    slot_ = 0;
  }
  // The games kept for a later start in the slots no running window holds, with their locks.
  struct Kept {
    int slot;
    int lock;
    timespec written;
  };
  std::vector<Kept> kept;
  auto letGo = [&kept] {
    for (const Kept& k : kept)
      if (k.lock >= 0) ::close(k.lock);
  };
  for (int slot = 1; slot <= kMaxGameSlots; ++slot) {
    const int lock = LockSlot(slot);
    if (lock < 0) continue;
    struct stat st {};
    const SlotName name = LookAt(SavedGamePath(slot), &st);
    if (name == SlotName::Free) {
      letGo();
      slot_ = slot;
      lockFd_ = lock;
      return true;
    }
    if (name == SlotName::File) {
      kept.push_back({slot, lock, st.st_mtim});
    } else {
      ::close(lock);  // something that is no game
    }
  }
  // Every slot is taken by a game kept for later: the oldest goes aside under the name a start
  // gives the games it does not bring back, so this window's game is kept too and nothing is
  // lost (each window opened with a grid and closed leaves its game in a slot).
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Kept& a, const Kept& b) { return Later(b.written, a.written); });
  int asideError = 0;
  for (Kept& k : kept) {
    const std::string path = SavedGamePath(k.slot);
    if (MoveAside(path, "partie-gardee", k.written).empty()) {
      asideError = errno;
      continue;
    }
    struct stat st {};
    if (LookAt(path, &st) != SlotName::Free) continue;
    slot_ = k.slot;
    lockFd_ = k.lock;
    k.lock = -1;
    letGo();
    return true;
  }
  letGo();
  *why = kept.empty() ? "les " + std::to_string(kMaxGameSlots) +
                            " places de partie sont prises par des fenêtres de Tavelo ouvertes"
                      : "aucune partie ancienne ne peut être mise de côté (" +
                            SystemErrorText(asideError) + ")";
  return false;
}

void Autosave::release() {
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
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
  release();
}

void Autosave::write(const Program& p, std::uint64_t changes) {
  written_ = changes;
  ++writes_;
  std::string why;
  if (acquire(&why) && SaveGameState(p, SavedGamePath(slot_), &why)) return;
  // Once a run: the player learns the game will not come back, and how to keep it anyway,
  // without a box at every change.
  if (told_) return;
  told_ = true;
  p.screen.showMessage(
      "La partie en cours ne pourra pas être reprise au prochain lancement :\n" + why +
      ".\n\n« Enregistrer l'état de la grille » la garde dans un fichier.");
}

}  // namespace tavelo
