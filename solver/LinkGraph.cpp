/*
 * Builds the chain graph of a position: the constructor marks which candidate nodes exist under
 * the rules, adds a group node for each symbol's segment with at least two places, then fills each
 * node's strong links through addStrong, which uses groupNode to find the group matching a unit's
 * remaining places. The graph keeps a reference to the position, so the position must outlive it.
 * describe turns one step of a chain into a Link, and ChainWalk's pathTo follows the parent arrays
 * a run filled so chainTo can describe each link from the start.
 */
#include "solver/LinkGraph.h"

#include <algorithm>

#include "solver/LadderTools.h"

namespace tavelo::ladder {

namespace {



// A unit holding every cell of the set, or -1.
int CommonUnit(const CellSet& cells) {
  const int first = cells.first();
  // Only the lowest cell's three units need checking: a unit holding every cell also holds that
  // one.
  for (int k = 0; k < 3; ++k) {
    const int u = kBoard.unitsOf[first][k];
    if (kBoard.unitCells[u].contains(cells)) return u;
  }
  return -1;
}

}  // namespace

LinkGraph::LinkGraph(const Position& p, const LinkRules& rules) : p_(p), rules_(rules) {
  // A -1 entry tells groupNode and forEachWeak that the segment has no group for that symbol.
  for (auto& symbol : groupAt_) symbol.fill(-1);
  exists_.assign(kCandidateNodes, false);
  for (int c = 0; c < kCells; ++c) {
    if (p.value(c)) continue;
    const SymbolMask m = p.candidates(c);
    if (rules.bivalueOnly && CountBits(m) != 2) continue;
    for (SymbolMask k = m; k; k &= k - 1) {
      const int s = FirstSymbol(k);
      // A symbol rule of 0 admits every symbol.
      if (!rules.symbol || rules.symbol == s) exists_[CandidateNode(c, s)] = true;
    }
  }
  if (rules.groups) {
    for (int s = 1; s <= 16; ++s) {
      if (rules.symbol && rules.symbol != s) continue;
      for (int seg = 0; seg < 128; ++seg) {
        const CellSet cells = kSegments.cells[seg] & p.cellsOf(s);
        if (cells.count() < 2) continue;
        // Group nodes are numbered after every candidate node, so node - kCandidateNodes indexes
        // groups_.
        const int node = kCandidateNodes + static_cast<int>(groups_.size());
        groupsOf_[s - 1].push_back(node);
        groupAt_[s - 1][seg] = static_cast<std::int16_t>(node);
        groups_.push_back({cells, SeenByAll(cells), s});
      }
    }
  }
  // Sized only after the groups are added, since size() counts them.
  strong_.assign(size(), Strong{});
  for (int node = 0; node < kCandidateNodes; ++node) {
    if (!exists_[node]) continue;
    // The inverse of CandidateNode: node 37 is cell 2, symbol 6.
    const int cell = node / 16, s = node % 16 + 1;
    if (rules.bivalue && CountBits(p.candidates(cell)) == 2) {
      // Clearing s from a two-candidate mask leaves the cell's other symbol.
      const int other = CandidateNode(cell, FirstSymbol(p.candidates(cell) & ~SymbolMaskOf(s)));
      if (exists_[other]) strong_[node].to[strong_[node].n++] = other;
    }
    if (rules.units)
      for (int k = 0; k < 3; ++k) addStrong(node, kBoard.unitsOf[cell][k]);
    if (strong_[node].n) strongCells_[s - 1].add(cell);
  }
  // Groups take only unit links, from the units that hold all their cells, and they never enter
  // strongCells_.
  for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
    const int node = kCandidateNodes + g;
    const int first = groups_[g].cells.first();
    for (int k = 0; k < 3; ++k) {
      const int u = kBoard.unitsOf[first][k];
      if (kBoard.unitCells[u].contains(groups_[g].cells)) addStrong(node, u);
    }
  }
}

void LinkGraph::addStrong(int node, int unit) {
  const int s = symbolOf(node);
  // The symbol's other places in the unit: one cell links to its candidate, several link to a
  // group only when one matches them exactly.
  const CellSet rest = CellsAt(unit, p_.places(unit, s)) - cellsOf(node);
  // The node is the symbol's only place in the unit, so there is nothing to link.
  if (rest.empty()) return;
  int to = -1;
  if (rest.count() == 1) {
    const int n = CandidateNode(rest.first(), s);
    if (exists_[n]) to = n;
  } else if (rules_.groups) {
    to = groupNode(rest, s);
  }
  Strong& st = strong_[node];
  // A node keeps at most four targets, and a target is never listed twice.
  if (to < 0 || st.n == 4) return;
  for (int i = 0; i < st.n; ++i)
    if (st.to[i] == to) return;
  st.to[st.n++] = to;
}

int LinkGraph::groupNode(const CellSet& cells, int symbol) const {
  const int first = cells.first();
  const int r = first / 16, c = first % 16;
  // Cells inside the first cell's row use its row segment, others its column segment: for first
  // cell 37 (row 2, column 5) that is 9, or 64 + 20 + 0 = 84.
  const int seg = kBoard.unitCells[RowUnit(r)].contains(cells) ? r * 4 + c / 4 : 64 + c * 4 + r / 4;
  if (!kSegments.cells[seg].contains(cells)) return -1;
  const int g = groupAt_[symbol - 1][seg];
  // A group holds all of the symbol's places in its segment, so a smaller set of cells finds no
  // group.
  return g >= 0 && groups_[g - kCandidateNodes].cells == cells ? g : -1;
}

Link LinkGraph::describe(int to, bool on, int from) const {
  Link link;
  link.cells = CellList(cellsOf(to));
  link.symbol = symbolOf(to);
  link.on = on;
  if (from < 0) return link;  // the start
  // The same-cell reasons apply only between two candidate nodes.
  const bool sameCell = !isGroup(to) && !isGroup(from) && to / 16 == from / 16;
  const CellSet both = cellsOf(to) | cellsOf(from);
  if (on) {
    link.reason = sameCell ? LinkReason::OnlyInCell : LinkReason::OnlyInUnit;
    if (!sameCell)
      for (int k = 0; k < 3 && link.unit < 0; ++k) {
        const int u = kBoard.unitsOf[cellsOf(to).first()][k];
        if (CellsAt(u, p_.places(u, link.symbol)) == both) link.unit = u;
      }
  } else {
    link.reason = sameCell ? LinkReason::SameCell : LinkReason::SameUnit;
    if (!sameCell) link.unit = CommonUnit(both);
  }
  return link;
}

ChainWalk::ChainWalk(const LinkGraph& g) : g_(g) {
  // Stamps start at 0 and run raises stamp_ before marking, so later runs need no clearing.
  const std::size_t n = static_cast<std::size_t>(g.size());
  stampOn_.assign(n, 0);
  stampOff_.assign(n, 0);
  depthOn_.assign(n, 0);
  depthOff_.assign(n, 0);
  parentOn_.assign(n, -1);
  parentOff_.assign(n, -1);
}

std::vector<std::pair<int, bool>> ChainWalk::pathTo(int node, bool on) const {
  std::vector<std::pair<int, bool>> path;
  // The start's parent is -1 and ends the walk; polarity flips at each step because the links
  // alternate.
  for (int n = node; n >= 0; on = !on) {
    path.push_back({n, on});
    n = (on ? parentOn_ : parentOff_)[n];
  }
  std::reverse(path.begin(), path.end());
  return path;
}

Chain ChainWalk::chainTo(int node, bool on) const {
  Chain chain;
  const auto path = pathTo(node, on);
  for (std::size_t i = 0; i < path.size(); ++i)
    chain.links.push_back(g_.describe(path[i].first, path[i].second, i ? path[i - 1].first : -1));
  return chain;
}

}  // namespace tavelo::ladder
