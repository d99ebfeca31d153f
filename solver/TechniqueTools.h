#pragma once
// Small pieces shared by the techniques that look at a unit's cells through masks of symbols.
// A mask holds symbol number k (1-16) as bit k, as SymbolBit does; a set of positions of a unit
// holds position p (0-15) as bit p.

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Grid.h"
#include "model/GridOperations.h"
#include "model/Names.h"
#include "solver/Solving.h"
#include "solver/StepRun.h"
#include "solver/Techniques.h"

namespace tavelo {

// The symbols of a candidate text.
inline std::uint32_t TextMask(const SymbolText& text) {
  std::uint32_t m = 0;
  for (std::size_t i = 0; i < text.size(); ++i) m |= SymbolBit(text[i]);
  return m;
}

// Position of the symbol among the candidates in use of the cell, or -1. A technique looks it up
// again after a shown step: the user's handlers may have changed the cell during the pause.
inline int CandidatePosition(const Cell& c, char symbol) {
  for (int j = 0; j < c.candidateCount && j < 16; ++j)
    if (c.candidates[j] == symbol) return j;
  return -1;
}

// The grid indices of a unit's cells, in the unit's order.
inline std::array<int, 16> UnitCells(UnitKind kind, int unit) {
  std::array<int, 16> cells{};
  for (int pos = 0; pos < 16; ++pos) cells[pos] = UnitCell(kind, unit, pos);
  return cells;
}

// Lowest bit of a non-empty mask, and the mask without it: `for (m; m; m = DropLowest(m))`.
inline int LowestBit(std::uint32_t m) { return std::countr_zero(m); }
inline std::uint32_t DropLowest(std::uint32_t m) { return m & (m - 1); }
// Without a popcount instruction in the target, std::popcount becomes a library call; the
// masks here are counted millions of times.
inline int BitCount(std::uint32_t m) {
  m = m - ((m >> 1) & 0x55555555u);
  m = (m & 0x33333333u) + ((m >> 2) & 0x33333333u);
  m = (m + (m >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((m * 0x01010101u) >> 24);
}

// How the examination of one unit by a set technique ended: go on with the next unit, or end
// the call at once (a removal found the search stopped, or completed the grid).
enum class UnitEnd { GoOn, Stopped, Complete };
// Whether the call, and its current pass, removed anything.
struct PassFlags {
  bool progress = false, pass = false;
};

// A combination of symbols found to close on cells of a unit: its symbols in the order they
// were chosen, and the positions of the cells it closes on.
struct FoundSet {
  int symbols[4];
  std::uint32_t cells;
};

// The removals of one set found in a unit, each shown first when it is to be. InUnit walks them
// with a cursor: begin() takes the set, next() moves to the next candidate to remove (false when
// none is left), cellAt() and stepAt() say where it stands and what a step there says, remove()
// takes the candidate out (true when the search was stopped meanwhile), after() looks at the
// grid once the removal is made (true when it is complete).
template <typename InUnit>
StepRun<UnitEnd> ClearSet(InUnit& in, const FoundSet& found) {
  in.begin(found);
  typename InUnit::Cursor at;
  while (in.next(at)) {
    Cell& c = in.cellAt(at);
    if (in.solving().shows(in.cascade())) {
      const char symbol = c.candidates[at.k];
      co_yield in.stepAt(at, symbol);
      at.k = CandidatePosition(c, symbol);
      if (at.k < 0 || c.candidateCount < 2) {  // the cell changed during the pause
        at.nextCell = true;
        continue;
      }
    }
    if (in.remove(at)) co_return UnitEnd::Stopped;
    const bool solved = c.candidateCount == 1;
    if (solved) co_await EliminateSimple(in.solving());
    if (in.after(at, solved)) co_return UnitEnd::Complete;
  }
  co_return UnitEnd::GoOn;
}

// The same when no step can be shown: no run is made for it.
template <typename InUnit>
UnitEnd ClearSetQuietly(InUnit& in, const FoundSet& found) {
  in.begin(found);
  typename InUnit::Cursor at;
  while (in.next(at)) {
    if (in.remove(at)) return UnitEnd::Stopped;
    const bool solved = in.cellAt(at).candidateCount == 1;
    if (solved) RunToEnd(EliminateSimple(in.solving()));
    if (in.after(at, solved)) return UnitEnd::Complete;
  }
  return UnitEnd::GoOn;
}

// The three phases of the triples and quadruplets, hidden or not: the rows, then the columns,
// then the regions, each phase run over its 16 units again as long as its last pass removed
// something, with no return to an earlier phase. InUnit(solving, set, kind, unit, flags) examines
// one unit: search() finds its combinations on the unit as it stands, and ClearSet makes the
// removals of each, in the order found (ClearSetQuietly, the same removals, when no step can be
// shown: a run per combination found would cost more than its removals on the grids that need
// the most guesses). The search reads only what it took of the unit before the first
// combination, so finding them all first changes nothing, and a unit with none costs no run.
template <typename InUnit, typename Set>
Steps RunSetPhases(const Solving& solving, const Set& set) {
  PassFlags flags;
  for (UnitKind kind : {UnitKind::Row, UnitKind::Column, UnitKind::Region}) {
    do {
      flags.pass = false;
      for (int unit = 0; unit < 16; ++unit) {
        InUnit in(solving, set, kind, unit, flags);
        for (const FoundSet& found : in.search()) {
          // With no step to show, the removals make no run of their own.
          const UnitEnd end = solving.wanted ? co_await ClearSet(in, found) : ClearSetQuietly(in, found);
          switch (end) {
            case UnitEnd::Stopped: co_return false;
            case UnitEnd::Complete: co_return true;
            case UnitEnd::GoOn: break;
          }
        }
      }
    } while (flags.pass);
  }
  co_return flags.progress;
}

}  // namespace tavelo
