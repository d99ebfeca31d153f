#pragma once
// The strong and weak links of a position, for the chains. A node is a candidate, or a group:
// the places of a symbol where a line crosses a region. A strong link (one of two nodes holds)
// lets "this one is off" imply "that one is on"; a weak link (two nodes that cannot both hold)
// lets "on" imply "off". An alternating chain follows them from a node to another.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "solver/Position.h"
#include "solver/Step.h"

namespace tavelo::ladder {

struct LinkRules {
  bool bivalue = true;    // strong link between the two candidates of a bivalue cell
  bool units = true;      // strong link between a symbol's two places in a unit
  bool sameCell = true;   // weak link between two candidates of one cell
  bool groups = false;    // groups of places as nodes
  bool bivalueOnly = false;  // only candidates of bivalue cells are nodes (XY-chains)
  int symbol = 0;         // when set, only this symbol's candidates (X-chains)
};

inline constexpr int kCandidateNodes = kCells * 16;

// The 128 places where a line crosses a region (segments): rows by stack (row * 4 + stack),
// then columns by band (64 + column * 4 + band).
struct SegmentTables {
  std::array<CellSet, 128> cells{};
  // The twelve segments a cell sees whole without being in them: the other three of its row,
  // of its column, and the other rows' and columns' segments of its region.
  std::array<std::array<std::uint8_t, 12>, kCells> seenWhole{};
};
constexpr SegmentTables MakeSegmentTables() {
  SegmentTables t;
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < 4; ++i) t.cells[r * 4 + k].add(CellIndex(r, 4 * k + i));
  for (int c = 0; c < 16; ++c)
    for (int b = 0; b < 4; ++b)
      for (int i = 0; i < 4; ++i) t.cells[64 + c * 4 + b].add(CellIndex(4 * b + i, c));
  for (int cell = 0; cell < kCells; ++cell) {
    const int r = cell / 16, c = cell % 16, band = r / 4, stack = c / 4;
    int n = 0;
    for (int k = 0; k < 4; ++k)
      if (k != stack) t.seenWhole[cell][n++] = static_cast<std::uint8_t>(r * 4 + k);
    for (int b = 0; b < 4; ++b)
      if (b != band) t.seenWhole[cell][n++] = static_cast<std::uint8_t>(64 + c * 4 + b);
    for (int rr = 4 * band; rr < 4 * band + 4; ++rr)
      if (rr != r) t.seenWhole[cell][n++] = static_cast<std::uint8_t>(rr * 4 + stack);
    for (int cc = 4 * stack; cc < 4 * stack + 4; ++cc)
      if (cc != c) t.seenWhole[cell][n++] = static_cast<std::uint8_t>(64 + cc * 4 + band);
  }
  return t;
}
inline constexpr SegmentTables kSegments = MakeSegmentTables();
inline int CandidateNode(int cell, int symbol) { return cell * 16 + symbol - 1; }

class LinkGraph {
 public:
  LinkGraph(const Position& p, const LinkRules& rules);

  int size() const { return kCandidateNodes + static_cast<int>(groups_.size()); }
  bool isGroup(int node) const { return node >= kCandidateNodes; }
  int symbolOf(int node) const {
    return isGroup(node) ? groups_[node - kCandidateNodes].symbol : node % 16 + 1;
  }
  CellSet cellsOf(int node) const {
    return isGroup(node) ? groups_[node - kCandidateNodes].cells : CellSet::Of(node / 16);
  }
  // The cells that see every cell of the node (none of its own).
  const CellSet& seenBy(int node) const {
    return isGroup(node) ? groups_[node - kCandidateNodes].seen : kBoard.peers[node / 16];
  }
  bool exists(int node) const { return isGroup(node) || exists_[node]; }
  // Nodes the node's being off makes on.
  std::span<const int> strong(int node) const {
    const Strong& s = strong_[node];
    return {s.to.data(), static_cast<std::size_t>(s.n)};
  }
  bool hasStrong(int node) const { return strong_[node].n > 0; }
  // Candidate nodes with a strong link, per symbol (bit per cell).
  const CellSet& strongCells(int symbol) const { return strongCells_[symbol - 1]; }
  const std::vector<int>& groupsOf(int symbol) const { return groupsOf_[symbol - 1]; }
  const Position& position() const { return p_; }
  const LinkRules& rules() const { return rules_; }

  // Calls f(node) for every node the node's being on makes off; `all` includes those without a
  // strong link (dead ends for a chain, conclusions for a forcing chain).
  template <typename F>
  void forEachWeak(int node, bool all, F&& f) const;

  // The link that makes `to` on or off from `from`, as a step records it.
  Link describe(int to, bool on, int from) const;

 private:
  struct Group {
    CellSet cells, seen;
    int symbol;
  };
  struct Strong {
    int n = 0;
    std::array<int, 4> to{};
  };
  void addStrong(int node, int unit);
  int groupNode(const CellSet& cells, int symbol) const;

  const Position& p_;
  LinkRules rules_;
  std::vector<Group> groups_;
  std::vector<bool> exists_;
  std::vector<Strong> strong_;
  CellSet strongCells_[16];
  std::vector<int> groupsOf_[16];
  std::array<std::array<std::int16_t, 128>, 16> groupAt_;  // per symbol and segment: node or -1
};

template <typename F>
void LinkGraph::forEachWeak(int node, bool all, F&& f) const {
  const int s = symbolOf(node);
  const CellSet& seen = seenBy(node);
  const CellSet targets = seen & (all ? p_.cellsOf(s) : strongCells_[s - 1]);
  if (rules_.symbol == 0 || rules_.symbol == s)
    targets.forEach([&](int c) {
      const int n = CandidateNode(c, s);
      if (exists_[n]) f(n);
    });
  if (!isGroup(node) && rules_.sameCell) {
    const int cell = node / 16;
    for (SymbolMask m = p_.candidates(cell) & ~SymbolMaskOf(s); m; m &= m - 1) {
      const int n = CandidateNode(cell, FirstSymbol(m));
      if (exists_[n] && (all || strong_[n].n)) f(n);
    }
  }
  if (!rules_.groups) return;
  if (!isGroup(node)) {
    for (int seg : kSegments.seenWhole[node / 16]) {
      const int g = groupAt_[s - 1][seg];
      if (g >= 0 && (all || strong_[g].n)) f(g);
    }
    return;
  }
  for (int g : groupsOf_[s - 1])
    if (g != node && (all || strong_[g].n) && seen.contains(groups_[g - kCandidateNodes].cells)) f(g);
}

// Walks the alternating chains from one start, breadth first, so that every node is reached
// by a shortest chain.
class ChainWalk {
 public:
  explicit ChainWalk(const LinkGraph& g);

  // From `start`, supposed on or off. `all` marks every node made off, dead ends included.
  // `maxDepth` bounds the chain (links from the start). The visitor is called for every node
  // reached on, with its depth; returning false ends the walk.
  template <typename Visit>
  void run(int start, bool startOn, bool all, int maxDepth, Visit&& visit);

  bool reached(int node, bool on) const { return (on ? stampOn_ : stampOff_)[node] == stamp_; }
  int depth(int node, bool on) const { return (on ? depthOn_ : depthOff_)[node]; }
  // The chain from the start to the node, as links.
  Chain chainTo(int node, bool on) const;
  // The nodes of the chain, from the start.
  std::vector<std::pair<int, bool>> pathTo(int node, bool on) const;
  // Every node the last walk reached, with its polarity, in the order reached.
  const std::vector<std::pair<int, bool>>& visited() const { return queue_; }

 private:
  const LinkGraph& g_;
  int stamp_ = 0;
  int start_ = -1;
  std::vector<int> stampOn_, stampOff_, depthOn_, depthOff_, parentOn_, parentOff_;
  std::vector<std::pair<int, bool>> queue_;
};

template <typename Visit>
void ChainWalk::run(int start, bool startOn, bool all, int maxDepth, Visit&& visit) {
  ++stamp_;
  start_ = start;
  queue_.clear();
  auto mark = [&](int node, bool on, int depth, int parent) {
    auto& stamps = on ? stampOn_ : stampOff_;
    if (stamps[node] == stamp_) return false;
    stamps[node] = stamp_;
    (on ? depthOn_ : depthOff_)[node] = depth;
    (on ? parentOn_ : parentOff_)[node] = parent;
    queue_.push_back({node, on});
    return true;
  };
  mark(start, startOn, 0, -1);
  if (startOn && !visit(start, 0)) return;
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    const auto [node, on] = queue_[i];
    const int d = depth(node, on);
    if (d >= maxDepth) break;
    if (on) {
      g_.forEachWeak(node, all, [&](int next) { mark(next, false, d + 1, node); });
    } else {
      for (int next : g_.strong(node))
        if (mark(next, true, d + 1, node) && !visit(next, d + 1)) return;
    }
  }
}

}  // namespace tavelo::ladder
