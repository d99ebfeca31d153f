#include "ExactRun.h"

#include <chrono>
#include <string>

#include "board/Clock.h"
#include "board/BoardView.h"
#include "board/LongRun.h"
#include "files/FileHandlers.h"
#include "generator/ExactLevel.h"
#include "board/Fabrication.h"
#include "generator/Generator.h"
#include "model/Modes.h"
#include "board/SolveHandlers.h"
#include "board/Givens.h"

namespace tavelo {

namespace {

// How often the search pauses, so that the window follows it and answers the user.
constexpr auto kPauseInterval = std::chrono::milliseconds(30);

Symmetry SymmetryOfItem(int item) {
  switch (item) {
    case 1: return Symmetry::Central;
    case 2: return Symmetry::Mirror;
    default: return Symmetry::None;
  }
}

bool WantsSearch(const Program& p) {
  return ExactLevelWanted(p) || SymmetryItem(p) > 0;
}

std::string ProgressCaption(const ExactProgress& progress) {
  return "Essai " + std::to_string(progress.attempt) + " : " + std::to_string(progress.givens) +
         " chiffres...";
}

// The run's controls while it searches, and back at rest when it ends in any way.
class SearchScope {
 public:
  explicit SearchScope(Program& p) : p_(p) {
    p.state.GeneratorRunning = true;
    p.state.GeneratorStop = false;
    p.screen.setEnabled(Ctl::Menu, false);
    p.screen.setText(Ctl::Attente, kAttenteExact);
    p.screen.setVisible(Ctl::Attente, true);
    p.screen.setVisible(Ctl::Arret, true);
  }
  ~SearchScope() {
    p_.screen.setVisible(Ctl::Arret, false);
    p_.screen.setVisible(Ctl::Attente, false);
    p_.screen.setText(Ctl::Attente, kAttenteWait);
    p_.screen.setEnabled(Ctl::Menu, true);
    p_.state.GeneratorRunning = false;
    p_.state.GeneratorStop = false;
  }
  SearchScope(const SearchScope&) = delete;
  SearchScope& operator=(const SearchScope&) = delete;

 private:
  Program& p_;
};

// The clock keeps the time the run took on display, as after the generator's own runs.
void PauseClock(Program& p) {
  p.screen.setChecked(Ctl::Repos, true);
  ReposClick(p);
}

}  // namespace

void FabricationAutoClick(Program& p) {
  if (WantsSearch(p))
    ExactAutoClick(p);
  else
    AutoClick(p);
}

void ExactAutoClick(Program& p) {
  StartLongRun(p, ExactAutoRun(p, GeneratorRandom::TimeSeed()));
}

void ExactAutoClick(Program& p, std::uint64_t seed, const std::function<void()>& between) {
  RunToEnd(ExactAutoRun(p, seed), between);
}

Steps ExactAutoRun(Program& p, std::uint64_t seed) {
  if (p.state.GeneratorRunning) co_return false;
  Screen& ui = p.screen;
  const int level = ConstructionLevel(p) + 1;
  const ExactTarget target = LevelTarget(level < 1 ? 1 : level, ExactLevelWanted(p));
  const Symmetry symmetry = SymmetryOfItem(SymmetryItem(p));

  std::optional<std::string> grid;
  {
    SearchScope run(p);
    DepartClick(p);
    ExactGenerator engine;
    ExactProgress progress;
    StepRun<std::optional<std::string>> search = engine.search(target, symmetry, seed, progress);
    // The first pause comes at once: the window shows the run before the first thinning.
    auto last = std::chrono::steady_clock::now() - kPauseInterval;
    bool stopped = false;
    while (search.resume()) {
      const auto now = std::chrono::steady_clock::now();
      if (now - last < kPauseInterval) continue;
      last = now;
      ui.setText(Ctl::Attente, ProgressCaption(progress));
      co_yield WaitHere{};
      if (p.state.GeneratorStop) {
        stopped = true;
        break;
      }
    }
    if (!stopped) grid = std::move(search.result());
  }
  PauseClock(p);
  if (!grid) co_return false;  // stopped: the board keeps its grid

  // The new grid, as the generator leaves its own: givens in black, the other cells ready in
  // red, on the "Résolution" tab with the report.
  EffaceClick(p);
  for (int i = 0; i < kCells; ++i) {
    const char symbol = (*grid)[i] == '0' ? '\0' : (*grid)[i];
    p.grand.ThirdGrid[i].value = symbol;
    SetPrint(p, i, Print::Value);
  }
  VoirClick(p);
  p.state.FabricationShown = true;
  EnableCommand(p, Ctl::Ajustage, true);
  BringTabToFront(p, kTabResolution);
  SetChoix(p, kChoixSolving);
  EnableSolveButtons(p);
  InfoNow(p);
  co_return true;
}

void ArretClick(Program& p) {
  if (p.state.GeneratorRunning) p.state.GeneratorStop = true;
}

}  // namespace tavelo
