/*
 * Implements the real machine's platform: a time of day anchored once to local time and then
 * advanced by a steady clock, a plain sleep, and the desktop opener started as a child process and
 * watched briefly. DefaultPlatform and DefaultBackground hand out one instance each, created on
 * first call.
 */
#include "Platform.h"

#include "view/Background.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

// The process environment, passed on unchanged to the spawned opener.
extern char** environ;

namespace tavelo {

namespace {

double LocalTimeOfDay() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // The remainder modulo one million is the microseconds within the current second, which tm
  // lacks; for example 12:00:00.5 gives 43200.5 / 86400 ≈ 0.500006.
  const double micros =
      static_cast<double>(duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000);
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + micros / 1e6;
  return seconds / 86400.0;
}

}  // namespace

double SystemPlatform::timeOfDay() const {
  using namespace std::chrono;
  // Both statics are set on the first call; later readings add steady elapsed time, so past
  // midnight the value goes above 1 instead of wrapping.
  static const double startDay = LocalTimeOfDay();
  static const steady_clock::time_point start = steady_clock::now();
  return startDay + duration<double>(steady_clock::now() - start).count() / 86400.0;
}

void SystemPlatform::sleepMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool SystemPlatform::openExternal(std::string_view target) {
  // The target goes to xdg-open as one argument, never through a shell.
  std::string arg(target);
  char program[] = "xdg-open";
  char* argv[] = {program, arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  constexpr int kGraceMs = 2500;
  constexpr int kPollMs = 20;
  // Polls every 20 ms, up to 125 times, 2.5 s in all.
  for (int waited = 0; waited < kGraceMs; waited += kPollMs) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  // Still at work (a browser started in the foreground): reap it later, so no zombie stays.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

Platform& DefaultPlatform() {
  static SystemPlatform platform;
  return platform;
}

Background& DefaultBackground() {
  static ImmediateBackground background;
  return background;
}

}  // namespace tavelo
