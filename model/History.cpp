/*
 * Undo and redo built from differences between captures of the board. An operation's begin and end
 * nest through depth_, and only the outermost pair captures the board into before_ and then
 * records. An entry's beginEntry and endEntry do the same outside any operation. record captures
 * the board again into now_ and keeps a Step with every cell whose facts changed. apply captures
 * the present board, overwrites the changed cells with one side of the step, restores it, and puts
 * the controls back.
 */
#include "History.h"

#include <algorithm>

namespace tavelo {

namespace {

// Appends one Change for each cell whose facts differ, in cell order, so a step pays only for the
// cells it touched.
template <typename Facts, typename Change>
void Diff(const std::array<Facts, kCells>& before, const std::array<Facts, kCells>& after,
          std::vector<Change>& into) {
  for (int i = 0; i < kCells; ++i)
    if (!(before[i] == after[i]))
      into.push_back(Change{static_cast<std::uint16_t>(i), before[i], after[i]});
}

// A linear scan of the record's long texts; a cell with none gives the empty string.
std::string LongText(const BoardState& s, int cell) {
  for (const auto& [c, text] : s.longTexts)
    if (c == cell) return text;
  return {};
}

// Makes the view of a cell in a board's record say `facts`, with `text` when it is too long to
// be kept inline.
void PutView(BoardState& s, int cell, const ViewFacts& facts, const std::string& text) {
  s.views[cell] = facts;
  auto& texts = s.longTexts;
  // longTexts stays sorted by cell: lower_bound finds the place, insert keeps the order, and a
  // view no longer long drops its entry.
  const auto at = std::lower_bound(texts.begin(), texts.end(), cell,
                                   [](const auto& entry, int c) { return entry.first < c; });
  const bool present = at != texts.end() && at->first == cell;
  if (facts.longText) {
    if (present) {
      at->second = text;
    } else {
      texts.insert(at, {cell, text});
    }
  } else if (present) {
    texts.erase(at);
  }
}

}  // namespace

StepControls TakeStepControls(const Program& p, const BoardState& board) {
  const Screen& ui = p.screen;
  StepControls c;
  c.currentCell = board.currentCell;
  c.choix = board.choix;
  c.cc = board.cc;
  c.candidat = board.candidat;
  c.candidatEnabled = board.candidatEnabled;
  c.go = p.commands.go;
  c.aller = p.commands.aller;
  c.info = p.commands.info;
  c.ajustage = p.commands.ajustage;
  c.solutionShown = ui.visible(Ctl::Solution);
  c.guessStage = p.state.GuessStage;
  return c;
}

std::size_t History::Step::bytes() const {
  std::size_t n = sizeof(Step);
  n += (work.capacity() + snapshot.capacity() + givens.capacity()) * sizeof(Change<CellFacts>);
  n += views.capacity() * sizeof(Change<ViewFacts>);
  for (const auto& t : longTexts)
    n += sizeof(t) + t.second.first.capacity() + t.second.second.capacity();
  return n;
}

void History::begin(const Program& p) {
  // Only the outermost begin captures; a nested one only deepens. Any entry still pending is
  // dropped, not recorded.
  if (depth_++ > 0) return;
  entryPending_ = false;  // an entry never ended belongs to the step begun now
  Capture(p, before_);
  controlsBefore_ = TakeStepControls(p, before_);
}

void History::end(const Program& p) {
  // An end with no begin is ignored. Example: begin, begin, end, end takes depth to 1, 2, 1, 0,
  // and only the last end records.
  if (depth_ == 0 || --depth_ > 0) return;
  record(p);
}

void History::beginEntry(const Program& p) {
  // Ignored while an operation runs or another entry is under way, so before_ keeps the earlier
  // capture.
  if (depth_ > 0 || entryPending_) return;
  entryPending_ = true;
  Capture(p, before_);
  controlsBefore_ = TakeStepControls(p, before_);
}

void History::endEntry(const Program& p) {
  if (depth_ > 0 || !entryPending_) return;
  entryPending_ = false;
  record(p);
}

void History::record(const Program& p) {
  Capture(p, now_);
  Step step;
  Diff(before_.work, now_.work, step.work);
  Diff(before_.snapshot, now_.snapshot, step.snapshot);
  Diff(before_.givens, now_.givens, step.givens);
  Diff(before_.views, now_.views, step.views);
  // Both texts are kept whenever either side is too long to be inline, so undo and redo can each
  // put theirs back.
  for (const auto& change : step.views)
    if (change.before.longText || change.after.longText)
      step.longTexts.push_back(
          {change.cell, {LongText(before_, change.cell), LongText(now_, change.cell)}});
  step.controlsBefore = controlsBefore_;
  step.controlsAfter = TakeStepControls(p, now_);
  // Nothing changed but the cell the keyboard moves from or the highlight of "Voir les" (a
  // move, Ctrl with a keypad digit): no step.
  StepControls a = step.controlsBefore, b = step.controlsAfter;
  // The keyboard's cell and the highlight are copied across, and the views' shade likewise below,
  // so changes of these alone compare equal.
  a.currentCell = b.currentCell;
  a.cc = b.cc;
  const bool onlyHighlight = std::all_of(step.views.begin(), step.views.end(), [](const auto& c) {
    ViewFacts before = c.before;
    before.look.shade = c.after.look.shade;
    return before == c.after;
  });
  if (step.work.empty() && step.snapshot.empty() && step.givens.empty() && onlyHighlight &&
      a == b)
    return;
  // bytes() counts capacity, so trimming makes the memory count match what the step really holds.
  step.work.shrink_to_fit();
  step.snapshot.shrink_to_fit();
  step.givens.shrink_to_fit();
  step.views.shrink_to_fit();

  // A new step drops the steps that were undone.
  while (steps_.size() > done_) {
    // bytes_ stays the sum of bytes() over steps_.
    bytes_ -= steps_.back().bytes();
    steps_.pop_back();
  }
  bytes_ += step.bytes();
  steps_.push_back(std::move(step));
  ++done_;
  // The oldest steps go first, but one always stays, even alone over kMaxBytes. Each front step is
  // done (done_ equals the size here), so done_ falls with it.
  while (steps_.size() > 1 && (steps_.size() > kMaxSteps || bytes_ > kMaxBytes)) {
    bytes_ -= steps_.front().bytes();
    steps_.pop_front();
    --done_;
  }
  ++changes_;
}

void History::apply(Program& p, const Step& step, bool forward) {
  Capture(p, now_);
  // Writes each changed cell's after facts going forward and its before facts going back;
  // unchanged cells keep the present capture.
  auto put = [forward](auto& grid, const auto& changes) {
    for (const auto& c : changes) grid[c.cell] = forward ? c.after : c.before;
  };
  put(now_.work, step.work);
  put(now_.snapshot, step.snapshot);
  put(now_.givens, step.givens);
  for (const auto& c : step.views) {
    std::string text;
    for (const auto& [cell, texts] : step.longTexts)
      if (cell == c.cell) text = forward ? texts.second : texts.first;
    PutView(now_, c.cell, forward ? c.after : c.before, text);
  }
  const StepControls& k = forward ? step.controlsAfter : step.controlsBefore;
  now_.currentCell = k.currentCell;
  now_.choix = k.choix;
  now_.cc = k.cc;
  now_.candidat = k.candidat;
  now_.candidatEnabled = k.candidatEnabled;
  Restore(p, now_);
  Screen& ui = p.screen;
  // Through EnableCommand, so the command flags and the enabled controls agree again.
  EnableCommand(p, Ctl::Go, k.go);
  EnableCommand(p, Ctl::Aller, k.aller);
  EnableCommand(p, Ctl::Info, k.info);
  EnableCommand(p, Ctl::Ajustage, k.ajustage);
  ui.setVisible(Ctl::Solution, k.solutionShown);
  p.state.GuessStage = k.guessStage;
  ++changes_;
}

bool History::undo(Program& p) {
  if (running()) return false;
  // The entry is recorded first, so undo takes back the entry itself.
  if (entryPending_) endEntry(p);
  if (done_ == 0) return false;
  apply(p, steps_[--done_], false);
  return true;
}

bool History::redo(Program& p) {
  if (running()) return false;
  if (entryPending_) endEntry(p);
  if (done_ == steps_.size()) return false;
  apply(p, steps_[done_++], true);
  return true;
}

// changes_ and depth_ are kept: the count only grows, and an operation under way still ends
// normally.
void History::clear() {
  steps_.clear();
  done_ = 0;
  bytes_ = 0;
  entryPending_ = false;
}

}  // namespace tavelo
