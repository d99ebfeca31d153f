// Alternating chains. From a node supposed off, strong and weak links alternate to a node that
// is then on: one of the two ends holds. A candidate that both ends rule out (a cell seeing both
// ends of one symbol, another candidate of a cell both ends sit in, or the symbol of one end in
// the other end's cell when the two cells see each other) is false.
//   X-chains: one symbol, strong links of units.
//   XY-chains: bivalue cells, each crossed by its strong link, joined by one symbol.
//   Alternating inference chains: every candidate and both kinds of strong link; grouped, the
//   places of a symbol where a line crosses a region count as one node.
// Of all chains the shortest is told (then the one removing most).

#include <climits>

#include "solver/Ladder.h"
#include "solver/LadderTools.h"
#include "solver/LinkGraph.h"

namespace tavelo {

namespace {

using ladder::ChainWalk;
using ladder::LinkGraph;
using ladder::LinkRules;

// The candidates the two ends rule out together (a off implies b on).
void EndsRemove(const LinkGraph& g, int a, int b, std::vector<Candidate>& out) {
  const Position& p = g.position();
  const int sa = g.symbolOf(a), sb = g.symbolOf(b);
  if (sa == sb) {
    (g.seenBy(a) & g.seenBy(b) & p.cellsOf(sa)).forEach([&](int c) { out.push_back({c, sa}); });
    return;
  }
  if (g.isGroup(a) || g.isGroup(b)) return;
  const int ca = a / 16, cb = b / 16;
  if (ca == cb) {
    for (SymbolMask m = p.candidates(ca) & ~SymbolMaskOf(sa) & ~SymbolMaskOf(sb); m; m &= m - 1)
      out.push_back({ca, FirstSymbol(m)});
  } else if (Sees(ca, cb)) {
    if (p.has(ca, sb)) out.push_back({ca, sb});
    if (p.has(cb, sa)) out.push_back({cb, sa});
  }
}

bool FindChain(const Position& p, const LinkRules& rules, Tech id, Step& out) {
  const LinkGraph g(p, rules);
  ChainWalk walk(g);
  int bestLength = 64;  // nodes; longer chains are left to the forcing chains
  std::size_t bestRemovals = 0;
  int bestStart = -1, bestEnd = -1;
  std::vector<Candidate> removals;
  for (int start = 0; start < g.size(); ++start) {
    if (!g.exists(start) || !g.hasStrong(start)) continue;
    walk.run(start, false, false, bestLength - 1, [&](int node, int depth) {
      const int length = depth + 1;
      if (length > bestLength) return false;
      if (length < 4) return true;  // a lone strong link: the cascade's own ground
      removals.clear();
      if (node == start) return true;
      EndsRemove(g, start, node, removals);
      if (removals.empty()) return true;
      if (length < bestLength || removals.size() > bestRemovals) {
        bestLength = length;
        bestRemovals = removals.size();
        bestStart = start;
        bestEnd = node;
      }
      return true;
    });
  }
  if (bestStart < 0) return false;
  walk.run(bestStart, false, false, bestLength - 1, [&](int node, int) { return node != bestEnd; });
  Step step = ladder::NewStep(id);
  step.chains.push_back(walk.chainTo(bestEnd, true));
  step.weight += LengthBonus(bestLength);
  for (const Link& link : step.chains[0].links) {
    for (int c : link.cells)
      if (std::find(step.causes.begin(), step.causes.end(), c) == step.causes.end())
        step.causes.push_back(c);
    if (std::find(step.symbols.begin(), step.symbols.end(), link.symbol) == step.symbols.end())
      step.symbols.push_back(link.symbol);
  }
  removals.clear();
  EndsRemove(g, bestStart, bestEnd, removals);
  for (const Candidate& r : removals) {
    step.removals.push_back(r);
    ladder::AddTarget(step, r.cell);
  }
  out = std::move(step);
  return true;
}

}  // namespace

// Without bivalue cells and links inside a cell, every chain keeps to one symbol.
bool FindXChain(const Position& p, const LadderOptions&, Step& out) {
  LinkRules rules;
  rules.bivalue = false;
  rules.sameCell = false;
  return FindChain(p, rules, Tech::XChain, out);
}

bool FindXYChain(const Position& p, const LadderOptions&, Step& out) {
  LinkRules rules;
  rules.units = false;
  rules.sameCell = false;
  rules.bivalueOnly = true;
  return FindChain(p, rules, Tech::XYChain, out);
}

bool FindAic(const Position& p, const LadderOptions&, Step& out) {
  return FindChain(p, LinkRules{}, Tech::Aic, out);
}

bool FindGroupedAic(const Position& p, const LadderOptions&, Step& out) {
  LinkRules rules;
  rules.groups = true;
  return FindChain(p, rules, Tech::GroupedAic, out);
}

}  // namespace tavelo
