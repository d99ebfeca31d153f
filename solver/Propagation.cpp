/*
 * Follows hypotheses through a copy of the base position, recording each deduced fact with the
 * indices of the facts it follows from. start clears the previous run and queues the hypotheses as
 * depth-0 facts. resume processes queued facts in index order, and each may append more, so the
 * work is breadth first and halts at the first contradiction. inject can add facts proved
 * elsewhere between start and resume. factOn_ and factOff_ map each candidate to its fact so none
 * is asserted twice, and chainTo walks parent indices back into a Chain.
 */
#include "solver/Propagation.h"

#include <algorithm>

#include "solver/LadderTools.h"

namespace tavelo::ladder {

namespace {

// A unit holding both cells, the row first.
int UnitOfBoth(int a, int b) {
  // Returns the first unit the two cells share, or -1 when they share none.
  for (int k = 0; k < 3; ++k)
    if (kBoard.unitsOf[a][k] == kBoard.unitsOf[b][k]) return kBoard.unitsOf[a][k];
  return -1;
}

}  // namespace

Propagation::Propagation(const Position& base, bool locked)
    : base_(base), locked_(locked), q_(base) {
  // One slot per cell and symbol, at cell * 16 + symbol - 1; -1 means no fact yet.
  factOn_.assign(kCells * 16, -1);
  factOff_.assign(kCells * 16, -1);
}

int Propagation::add(int cell, int symbol, bool on, LinkReason why, int unit,
                     std::span<const int> parents) {
  Fact f{};
  f.cell = static_cast<std::int16_t>(cell);
  f.symbol = static_cast<std::int8_t>(symbol);
  f.on = on;
  f.why = why;
  f.unit = static_cast<std::int8_t>(unit);
  f.depth = static_cast<std::uint8_t>(std::min(depth_, 255));
  // Parents are stored flat in parents_; the fact keeps only their offset and count, which
  // parentsOf turns back into a span.
  f.firstParent = static_cast<std::int32_t>(parents_.size());
  f.parentCount = static_cast<std::int16_t>(parents.size());
  f.tag = -1;
  parents_.insert(parents_.end(), parents.begin(), parents.end());
  facts_.push_back(f);
  return static_cast<int>(facts_.size()) - 1;
}

void Propagation::addOff(int cell, int symbol, LinkReason why, int unit,
                         std::span<const int> parents) {
  int& slot = factOff_[cell * 16 + symbol - 1];
  // No off fact for a candidate the base never had, and none twice: the first reason recorded
  // wins.
  if (slot >= 0 || !base_.has(cell, symbol)) return;
  slot = add(cell, symbol, false, why, unit, parents);
}

void Propagation::addOn(int cell, int symbol, LinkReason why, int unit,
                        std::span<const int> parents) {
  int& slot = factOn_[cell * 16 + symbol - 1];
  // An on fact is recorded even when the candidate is already gone; process then turns it into a
  // Clash.
  if (slot >= 0) return;
  slot = add(cell, symbol, true, why, unit, parents);
}

void Propagation::contradict(int cell, int symbol, LinkReason why, int unit,
                             std::span<const int> parents) {
  contradiction_ = add(cell, symbol, false, why, unit, parents);
}

void Propagation::lostPlaces(int unit, int symbol, int except, std::vector<int>& out) const {
  out.clear();
  for (unsigned m = base_.places(unit, symbol); m; m &= m - 1) {
    const int c = kBoard.cellAt[unit][__builtin_ctz(m)];
    // An entry is -1 where no off fact was recorded; chainTo skips such entries.
    if (c != except) out.push_back(factOff_[c * 16 + symbol - 1]);
  }
}

void Propagation::start(std::span<const std::pair<Candidate, bool>> hypotheses) {
  // A fresh run on the same base: forget the last one's facts.
  for (const Fact& f : facts_)
    if (f.symbol) (f.on ? factOn_ : factOff_)[f.cell * 16 + f.symbol - 1] = -1;
  facts_.clear();
  parents_.clear();
  contradiction_ = -1;
  q_ = base_;
  depth_ = 0;
  next_ = 0;
  for (const auto& [c, on] : hypotheses) {
    if (on) addOn(c.cell, c.symbol, LinkReason::Assumed, -1, {});
    else addOff(c.cell, c.symbol, LinkReason::Assumed, -1, {});
  }
}

bool Propagation::resume() {
  // Facts appended by process are reached by this same loop; a later call after inject carries on
  // from next_.
  for (; next_ < facts_.size() && contradiction_ < 0; ++next_) {
    depth_ = facts_[next_].depth + 1;
    process(static_cast<int>(next_));
  }
  return contradiction_ < 0;
}

int Propagation::inject(Candidate c, bool on, std::span<const int> parents, int tag) {
  depth_ = 0;
  // The injected fact sits one level below its deepest parent, or at depth 0 without parents.
  for (int p : parents) depth_ = std::max(depth_, facts_[p].depth + 1);
  const std::size_t before = facts_.size();
  if (on) addOn(c.cell, c.symbol, LinkReason::Chained, -1, parents);
  else addOff(c.cell, c.symbol, LinkReason::Chained, -1, parents);
  // An unchanged size means it was skipped: already known, or an off fact for a candidate the base
  // lacked.
  if (facts_.size() == before) return -1;
  facts_.back().tag = tag;
  return static_cast<int>(facts_.size()) - 1;
}

void Propagation::process(int i) {
  const Fact f = facts_[i];
  const int cell = f.cell, s = f.symbol;
  if (f.on) {
    if (q_.value(cell) == s) return;
    if (!q_.has(cell, s)) {
      // The clash cites this on fact and, when one was recorded, the off fact that removed the
      // candidate.
      const int parents[2] = {i, factOff_[cell * 16 + s - 1]};
      contradict(cell, s, LinkReason::Clash, -1, std::span(parents, parents[1] >= 0 ? 2 : 1));
      return;
    }
    const int self[1] = {i};
    // Off facts for the cell's other candidates and for every peer still holding s are queued
    // before q_ records the placement.
    for (SymbolMask m = q_.candidates(cell) & ~SymbolMaskOf(s); m; m &= m - 1)
      addOff(cell, FirstSymbol(m), LinkReason::SameCell, -1, self);
    (kBoard.peers[cell] & q_.cellsOf(s)).forEach([&](int peer) {
      addOff(peer, s, LinkReason::SameUnit, UnitOfBoth(cell, peer), self);
    });
    q_.place(cell, s);
    return;
  }
  q_.remove(cell, s);
  if (!q_.value(cell)) {
    const SymbolMask left = q_.candidates(cell);
    // One candidate left becomes an on fact and none ends the run; either way the parents are the
    // off facts of the base candidates now gone.
    if (CountBits(left) <= 1) {
      scratch_.clear();
      for (SymbolMask m = base_.candidates(cell) & ~left; m; m &= m - 1)
        scratch_.push_back(factOff_[cell * 16 + FirstSymbol(m) - 1]);
      if (!left) {
        contradict(cell, 0, LinkReason::NoCandidate, -1, scratch_);
        return;
      }
      addOn(cell, FirstSymbol(left), LinkReason::OnlyInCell, -1, scratch_);
    }
  }
  for (int k = 0; k < 3; ++k) {
    const int u = kBoard.unitsOf[cell][k];
    if (q_.placedIn(u) & SymbolMaskOf(s)) continue;
    const std::uint16_t places = q_.places(u, s);
    const int n = CountBits(places);
    if (n == 0) {
      lostPlaces(u, s, -1, scratch_);
      contradict(cell, s, LinkReason::NoPlace, u, scratch_);
      return;
    }
    if (n == 1) {
      const int last = kBoard.cellAt[u][__builtin_ctz(places)];
      lostPlaces(u, s, last, scratch_);
      addOn(last, s, LinkReason::OnlyInUnit, u, scratch_);
      continue;
    }
    if (!locked_) continue;
    // The places left all lie where the unit crosses another: the rest of that one loses s.
    const CellSet cells = CellsAt(u, places);
    const int first = cells.first();
    // A unit numbered 32 or more is tested against the row and column of its first remaining
    // place, a lower one against that place's region; if s remains only in two cells of one row,
    // that row's other cells lose s.
    const int crossing[2] = {u >= 32 ? RowUnit(first / 16) : RegionUnit(RegionOf(first)),
                             u >= 32 ? ColumnUnit(first % 16) : -1};
    for (int other : crossing) {
      if (other < 0 || !kBoard.unitCells[other].contains(cells)) continue;
      const CellSet targets = (kBoard.unitCells[other] & q_.cellsOf(s)) - cells;
      if (targets.empty()) continue;
      std::vector<int> parents;
      // Parents are the off facts of the unit's base places for s that the run has taken away.
      for (unsigned m = base_.places(u, s) & ~places; m; m &= m - 1)
        parents.push_back(factOff_[kBoard.cellAt[u][__builtin_ctz(m)] * 16 + s - 1]);
      targets.forEach([&](int t) { addOff(t, s, LinkReason::Locked, u, parents); });
    }
  }
}

Chain Propagation::chainTo(int fact) const {
  std::vector<int> needed;
  std::vector<bool> seen(facts_.size(), false);
  std::vector<int> stack{fact};
  while (!stack.empty()) {
    const int f = stack.back();
    stack.pop_back();
    // Parent entries of -1 are ignored, and a fact reached by two paths is kept once.
    if (f < 0 || seen[f]) continue;
    seen[f] = true;
    needed.push_back(f);
    for (int parent : parentsOf(f)) stack.push_back(parent);
  }
  // Every parent was already in facts_ when its child was added, so index order puts parents first
  // and place[parent] is set before it is read.
  std::sort(needed.begin(), needed.end());
  std::vector<int> place(facts_.size(), -1);
  Chain chain;
  for (int f : needed) {
    place[f] = static_cast<int>(chain.links.size());
    const Fact& x = facts_[f];
    Link link;
    // A NoPlace contradiction belongs to the unit, so its link names no cell.
    if (x.why == LinkReason::NoPlace) {
      link.cells = {};
    } else {
      link.cells = {x.cell};
    }
    link.symbol = x.symbol;
    link.on = x.on;
    link.reason = x.why;
    link.unit = x.unit;
    for (int parent : parentsOf(f))
      if (parent >= 0) link.from.push_back(place[parent]);
    chain.links.push_back(std::move(link));
  }
  return chain;
}

}  // namespace tavelo::ladder
