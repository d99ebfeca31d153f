#include "StepDisplay.h"

#include "model/GridOperations.h"
#include "model/Modes.h"

namespace tavelo {

bool StepWanted(const Program& p, Ctl box) {
  return p.state.StepDisplayOn && p.screen.checked(box) && p.state.StepModeOn;
}

namespace {

bool Abandoned(const State& s) { return s.SolveDepth > 0 && s.SolveDepth <= s.AbandonedSolves; }

}  // namespace

void AbandonSolves(Program& p) {
  State& s = p.state;
  if (s.SolveDepth <= s.AbandonedSolves) return;  // none under way, or already abandoned
  s.AbandonedSolves = s.SolveDepth;
  // The solve is over for the user at once: its buttons are as at the end of a solve, and the
  // caller's reset sets them further as it needs ("Nouvelle grille" disables them).
  Screen& ui = p.screen;
  ui.setEnabled(Ctl::Suivant, false);
  ui.setEnabled(Ctl::Go, true);
  ui.setEnabled(Ctl::Aller, true);
  ui.setEnabled(Ctl::Info, true);
}

void LeaveIfAbandoned(Program& p) {
  if (Abandoned(p.state)) throw SolveAbandoned{};
}

void WaitForSuite(Program& p) {
  while (p.state.HoldStep && !Abandoned(p.state)) p.screen.waitForEvents();
  p.state.HoldStep = true;
  LeaveIfAbandoned(p);
}

void ShowStep(Program& p, std::string_view line, std::span<const int> causes,
              std::span<const int> targets) {
  p.screen.appendLog(line);
  for (int t : targets) ViewOf(p, t).setBackground(clAqua);
  for (int c : causes) ViewOf(p, c).setBackground(clYellow);
  // The step's colours go, whether it is followed or abandoned.
  struct Uncolour {
    Program& p;
    std::span<const int> causes, targets;
    ~Uncolour() {
      for (int c : causes) ViewOf(p, c).setBackground(clCream);
      for (int t : targets) ViewOf(p, t).setBackground(clCream);
    }
  } uncolour{p, causes, targets};
  RefreshBoard(p, true);
  LeaveIfAbandoned(p);
  WaitForSuite(p);
}

namespace {
thread_local StepListener* listeners = nullptr;
}  // namespace

StepListener::StepListener(const Program& p, std::function<void(const Step&)> heard)
    : program_(p), heard_(std::move(heard)), outer_(listeners) {
  listeners = this;
}

StepListener::~StepListener() { listeners = outer_; }

void ShowStep(Program& p, const Step& step) {
  for (StepListener* l = listeners; l; l = l->outer_)
    if (&l->program_ == &p) l->heard_(step);
  ShowStep(p, Describe(step), std::span<const int>(step.causes), std::span<const int>(step.targets));
}

void ShowStep(Program& p, std::string_view line, std::initializer_list<int> causes,
              std::initializer_list<int> targets) {
  ShowStep(p, line, std::span<const int>(causes.begin(), causes.size()),
           std::span<const int>(targets.begin(), targets.size()));
}

void RefreshBoard(Program& p, bool showCandidates) {
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = p.grand.WorkGrid[i];
    CellView& view = *c.view;
    if (c.value) {
      view.setFontSize(ValueFontSize);
      view.setText(std::string_view(&c.value, 1));
      view.setTextColor(p.grand.ThirdGrid[i].value ? clBlack : clRed);
    } else if (showCandidates) {
      view.setFontSize(CandidateFontSize);
      view.setTextColor(clRed);
      view.setText(c.candidateString.view());
    }
  }
  p.screen.processEvents();
}

}  // namespace tavelo
