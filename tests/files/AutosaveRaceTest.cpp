// Windows as real processes on one state folder: two writing at once, one killed while it
// writes, and the start that follows.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "files/Autosave.h"
#include "files/GameFile.h"
#include "tests/support/TestProgram.h"

extern char** environ;

namespace tavelo {
namespace {

namespace fs = std::filesystem;
using testing::OwnGrid;

// tavelo-autosave-probe, talked to through its standard input and output.
class Probe {
 public:
  Probe(const std::string& grid, long moves) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = TAVELO_AUTOSAVE_PROBE, movesText = std::to_string(moves);
    std::string gridText = grid;
    char* argv[] = {program.data(), gridText.data(), movesText.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~Probe() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (to_ >= 0) ::close(to_);
    if (from_ >= 0) ::close(from_);
  }

  // The next line the probe writes; empty when none comes within 30 seconds.
  std::string line() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      if (const std::size_t nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string l = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return l;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      pollfd p{from_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
        return std::string();
      char chunk[4096];
      const ssize_t n = ::read(from_, chunk, sizeof chunk);
      if (n <= 0) return std::string();
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  // The lines up to the one starting with `start`, which is returned (empty if none came).
  std::string lineStartingWith(const std::string& start, std::vector<std::string>* before = nullptr) {
    for (std::string l = line(); !l.empty(); l = line()) {
      if (l.rfind(start, 0) == 0) return l;
      if (before) before->push_back(l);
    }
    return std::string();
  }
  void say(const std::string& word) {
    const std::string text = word + "\n";
    ASSERT_EQ(::write(to_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // Its exit status (-1 when it did not end by itself).
  int end() {
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string buffer_;
};

// The number after the first word of a line: "fait 2", "ecrit 17".
int NumberOf(const std::string& line) { return std::atoi(line.substr(line.find(' ') + 1).c_str()); }

// What a game's file holds: its givens (0 for an empty cell) and its number of pencil marks;
// empty givens when it holds no sound game.
struct Held {
  std::string givens;
  int marks = 0;
};
Held HeldIn(const std::string& path) {
  Held h;
  GameRead read;
  if (ReadGameFile(path, read) != ReadStatus::Ok || !read.game) return h;
  for (char c : read.game->givens) h.givens += c ? c : '0';
  for (const std::string& m : read.game->marks) h.marks += !m.empty();
  return h;
}

class AutosaveRace : public ::testing::Test {
 protected:
  AutosaveRace() {
    std::string pattern = (fs::temp_directory_path() / "tavelo-race-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    if (const char* old = std::getenv("XDG_STATE_HOME")) saved = old;
    setenv("XDG_STATE_HOME", dir.c_str(), 1);
  }
  ~AutosaveRace() override {
    if (saved) {
      setenv("XDG_STATE_HOME", saved->c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
    fs::remove_all(dir);
  }
  // A start without a grid, as a window makes it: what came back and what it said.
  struct Start {
    std::string givens;
    std::vector<std::string> messages;
  };
  Start startAgain() {
    Start s;
    Probe probe("-", 1);
    std::vector<std::string> lines;
    EXPECT_FALSE(probe.lineStartingWith("attend", &lines).empty());
    for (const std::string& l : lines) {
      if (l.rfind("donnees ", 0) == 0) s.givens = l.substr(8);
      if (l.rfind("message ", 0) == 0) s.messages.push_back(l.substr(8));
    }
    probe.say("go");
    EXPECT_FALSE(probe.lineStartingWith("fait").empty());
    probe.say("fin");
    EXPECT_EQ(probe.end(), 0);
    return s;
  }
  // The one file of the state folder whose name starts so (empty when there is not one).
  std::string onlyFileStartingWith(const std::string& start) const {
    std::string found;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(StateDir()))
      if (entry.path().filename().string().rfind(start, 0) == 0) {
        found = entry.path().string();
        ++count;
      }
    return count == 1 ? found : std::string();
  }

  fs::path dir;
  std::optional<std::string> saved;
  const std::string gridA = OwnGrid("own-givens140.txt", 2);
  const std::string gridB = OwnGrid("own-givens140.txt", 3);
};

TEST_F(AutosaveRace, TwoWindowsWritingAtOnceEachKeepTheirGame) {
  constexpr long kMoves = 60;
  Probe a(gridA, kMoves), b(gridB, kMoves);
  ASSERT_TRUE(a.started() && b.started());
  ASSERT_FALSE(a.lineStartingWith("attend").empty());
  ASSERT_FALSE(b.lineStartingWith("attend").empty());
  a.say("go");
  b.say("go");
  const std::string doneA = a.lineStartingWith("fait"), doneB = b.lineStartingWith("fait");
  ASSERT_FALSE(doneA.empty());
  ASSERT_FALSE(doneB.empty());
  const int slotA = NumberOf(doneA), slotB = NumberOf(doneB);
  EXPECT_NE(slotA, slotB);
  // While both still run, each file holds its window's whole game.
  EXPECT_EQ(HeldIn(SavedGamePath(slotA)).givens, gridA);
  EXPECT_EQ(HeldIn(SavedGamePath(slotA)).marks, kMoves);
  EXPECT_EQ(HeldIn(SavedGamePath(slotB)).givens, gridB);
  EXPECT_EQ(HeldIn(SavedGamePath(slotB)).marks, kMoves);

  // B closes last: its game comes back at the next start, and A's waits aside, said so.
  a.say("fin");
  EXPECT_EQ(a.end(), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // file times have coarse steps
  b.say("fin");
  EXPECT_EQ(b.end(), 0);
  const Start next = startAgain();
  EXPECT_EQ(next.givens, gridB);
  const std::string aside = onlyFileStartingWith("partie-gardee-");
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(HeldIn(aside).givens, gridA);
  EXPECT_EQ(HeldIn(aside).marks, kMoves);
  ASSERT_EQ(next.messages.size(), 1u);
  EXPECT_NE(next.messages[0].find(aside), std::string::npos) << next.messages[0];
}

TEST_F(AutosaveRace, AWindowKilledWhileWritingLeavesItsGameWholeAndNothingIsLost) {
  Probe a(gridA, 30), b(gridB, 0);  // B writes until it is killed
  ASSERT_TRUE(a.started() && b.started());
  ASSERT_FALSE(a.lineStartingWith("attend").empty());
  ASSERT_FALSE(b.lineStartingWith("attend").empty());
  a.say("go");
  b.say("go");
  std::string written;
  for (int n = 0; n < 40; ++n) written = b.lineStartingWith("ecrit");
  ASSERT_FALSE(written.empty());
  b.kill();
  const int acknowledged = NumberOf(written);
  ASSERT_FALSE(a.lineStartingWith("fait").empty());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // file times have coarse steps
  a.say("fin");
  EXPECT_EQ(a.end(), 0);

  // The killed window's file is a whole game, with at least every move it had written.
  const Held killed = HeldIn(HeldIn(SavedGamePath(1)).givens == gridB ? SavedGamePath(1)
                                                                      : SavedGamePath(2));
  EXPECT_EQ(killed.givens, gridB);
  EXPECT_GE(killed.marks, std::min(acknowledged, 116));

  // A closed after B was killed: A's game comes back, B's waits aside.
  const Start next = startAgain();
  EXPECT_EQ(next.givens, gridA);
  const std::string aside = onlyFileStartingWith("partie-gardee-");
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(HeldIn(aside).givens, gridB);
  ASSERT_EQ(next.messages.size(), 1u);
  EXPECT_NE(next.messages[0].find(aside), std::string::npos) << next.messages[0];
}

}  // namespace
}  // namespace tavelo
