/*
 * Builds a solver position from the player's grid and turns the solver's next step into a hint.
 * FindLadderHint calls PositionOf, gives up on a broken or solved position or when no step is
 * found, and otherwise passes the step to HintOfStep, which also records the candidates left once
 * the step is applied.
 */
#include "solver/LadderHint.h"

#include <algorithm>

#include "solver/Ladder.h"

namespace tavelo {

namespace {

// A linear search keeps the first-seen order; the same cell can appear in many links.
void AddOnce(std::vector<int>& cells, int cell) {
  if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
}

void AddOnce(std::vector<std::pair<int, char>>& marks, int cell, char symbol) {
  const std::pair<int, char> mark{cell, symbol};
  if (std::find(marks.begin(), marks.end(), mark) == marks.end()) marks.push_back(mark);
}

}  // namespace

Position PositionOf(const PlayerPosition& player) {
  // '0' marks an empty cell for FromText.
  std::string values(kCells, '0');
  for (int i = 0; i < kCells; ++i) {
    const char given = SymbolAt(player.givens, i);
    const char mine = SymbolAt(player.entries, i);
    // A given takes precedence over the player's entry in the same cell.
    if (given || mine) values[i] = given ? given : mine;
  }
  Position position = Position::FromText(values);
  for (int i = 0; i < kCells; ++i) {
    // Only empty cells carry candidates; bit k of removed stands for symbol k, so bit 0 is never
    // read.
    if (position.value(i)) continue;
    for (int k = 1; k <= 16; ++k)
      if (player.removed[i] & (1u << k)) position.remove(i, k);
  }
  return position;
}

Hint HintOfStep(const Position& position, const Step& step) {
  Hint h;
  h.kind = Hint::Kind::Step;
  h.technique = -1;
  h.techniqueName = std::string(TechName(step.technique));
  h.line = Describe(step);
  h.causes = step.causes;
  h.targets = step.targets;
  for (const Candidate& c : step.placements) h.placed.push_back({c.cell, SymbolChar(c.symbol)});
  for (const Candidate& c : step.removals) h.removals.push_back({c.cell, SymbolChar(c.symbol)});
  h.hasUnit = step.unit >= 0;
  if (h.hasUnit) {
    h.unitKind = KindOfUnit(step.unit);
    h.unit = IndexOfUnit(step.unit);
  } else if (step.symbols.size() == 1) {
    h.lookAt = std::string("les ") + SymbolChar(step.symbols.front());
  } else {
    // Falls back from the first target to the first removal, then the first placement, then cell
    // 0.
    const int cell = !step.targets.empty()      ? step.targets.front()
                     : !step.removals.empty()   ? step.removals.front().cell
                     : !step.placements.empty() ? step.placements.front().cell
                                                : 0;
    h.lookAt = CellLabel(cell);
  }
  for (const Chain& chain : step.chains)
    for (const Link& link : chain.links)
      for (int cell : link.cells) {
        AddOnce(h.chainCells, cell);
        AddOnce(link.on ? h.linksOn : h.linksOff, cell, SymbolChar(link.symbol));
      }
  for (int cell : h.chainCells)
    if (!position.value(cell))
      h.chainCandidates.push_back({cell, static_cast<std::uint32_t>(position.candidates(cell)) << 1});
  // Applied to a copy so the caller's position stays unchanged.
  Position after = position;
  Apply(step, after);
  for (int i = 0; i < kCells; ++i)
    if (!after.value(i)) h.candidatesAfter[i] = static_cast<std::uint32_t>(after.candidates(i)) << 1;
  return h;
}

std::optional<Hint> FindLadderHint(const PlayerPosition& player, bool uniqueness) {
  const Position position = PositionOf(player);
  if (position.broken() || position.solved()) return std::nullopt;
  // Fresh scratch on every call, so no search memory carries over between hints.
  LadderScratch scratch;
  const LadderOptions options{uniqueness, &scratch};
  Step step;
  if (!FindLadderStep(position, options, step)) return std::nullopt;
  return HintOfStep(position, step);
}

}  // namespace tavelo
