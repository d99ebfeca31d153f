// Colouring on one symbol. The strong links of the symbol (units with exactly two places) join
// cells into clusters; along a cluster the symbol alternates, so each cluster's cells take two
// colours of which exactly one holds the symbol.
//   Simple colours: two cells of one colour see each other, so that colour is false (wrap); a
//   cell seeing both colours of a cluster loses the symbol (trap).
//   Multi-colours: when a colour of one cluster sees a colour of another, not both hold, so one
//   of their opposite colours does: a cell seeing both opposites loses the symbol; and a colour
//   that sees both colours of another cluster is false.
// The colours go into the step as a chain per cluster: "on" the first colour, "off" the second.

#include <vector>

#include "solver/Ladder.h"
#include "solver/LadderTools.h"

namespace tavelo {

namespace {

using ladder::AddRemovals;

struct Cluster {
  CellSet colour[2];
  std::vector<int> order;  // its cells in the order they were coloured
};

std::vector<Cluster> Clusters(const Position& p, int s) {
  std::vector<std::vector<int>> partners(kCells);
  for (int u = 0; u < kUnitCount; ++u) {
    const std::uint16_t m = p.places(u, s);
    if (CountBits(m) != 2) continue;
    const int a = kBoard.cellAt[u][__builtin_ctz(m)], b = kBoard.cellAt[u][31 - __builtin_clz(m)];
    partners[a].push_back(b);
    partners[b].push_back(a);
  }
  std::vector<Cluster> clusters;
  CellSet seen;
  for (int start = 0; start < kCells; ++start) {
    if (partners[start].empty() || seen.has(start)) continue;
    Cluster k;
    std::vector<std::pair<int, int>> queue{{start, 0}};
    seen.add(start);
    for (std::size_t i = 0; i < queue.size(); ++i) {
      const auto [cell, colour] = queue[i];
      k.colour[colour].add(cell);
      k.order.push_back(cell);
      for (int next : partners[cell])
        if (!seen.has(next)) {
          seen.add(next);
          queue.push_back({next, 1 - colour});
        }
    }
    clusters.push_back(std::move(k));
  }
  return clusters;
}

// Everything a set of cells sees.
CellSet SeenByAny(const CellSet& cells) {
  CellSet seen;
  cells.forEach([&](int c) { seen |= kBoard.peers[c]; });
  return seen;
}

bool SeesItself(const CellSet& cells) { return SeenByAny(cells).intersects(cells); }

Chain ColourChain(const Cluster& k, int s) {
  Chain chain;
  for (int c : k.order) {
    Link link;
    link.cells = {c};
    link.symbol = s;
    link.on = k.colour[0].has(c);
    link.reason = chain.links.empty() ? LinkReason::Assumed : LinkReason::OnlyInUnit;
    chain.links.push_back(std::move(link));
  }
  return chain;
}

void Colours(Step& step, const Cluster& k, int s) {
  step.chains.push_back(ColourChain(k, s));
  k.colour[0].forEach([&](int c) { step.causes.push_back(c); });
  k.colour[1].forEach([&](int c) { step.causes.push_back(c); });
}

}  // namespace

bool FindSimpleColours(const Position& p, const LadderOptions&, Step& out) {
  for (int s = 1; s <= 16; ++s)
    for (const Cluster& k : Clusters(p, s)) {
      if (k.order.size() < 3) continue;  // a single link proves nothing by itself
      for (int c = 0; c < 2; ++c) {
        if (!SeesItself(k.colour[c])) continue;
        Step step = ladder::NewStep(Tech::SimpleColours);
        step.symbols = {s};
        Colours(step, k, s);
        AddRemovals(step, k.colour[c], s);
        out = std::move(step);
        return true;
      }
      const CellSet trapped = SeenByAny(k.colour[0]) & SeenByAny(k.colour[1]) &
                              (p.cellsOf(s) - k.colour[0] - k.colour[1]);
      if (trapped.empty()) continue;
      Step step = ladder::NewStep(Tech::SimpleColours);
      step.symbols = {s};
      Colours(step, k, s);
      AddRemovals(step, trapped, s);
      out = std::move(step);
      return true;
    }
  return false;
}

bool FindMultiColours(const Position& p, const LadderOptions&, Step& out) {
  for (int s = 1; s <= 16; ++s) {
    const std::vector<Cluster> clusters = Clusters(p, s);
    for (std::size_t i = 0; i < clusters.size(); ++i)
      for (std::size_t j = 0; j < clusters.size(); ++j) {
        if (i == j) continue;
        const Cluster& k1 = clusters[i];
        const Cluster& k2 = clusters[j];
        for (int a = 0; a < 2; ++a) {
          const CellSet seenA = SeenByAny(k1.colour[a]);
          // A colour that sees both colours of another cluster is false.
          if (seenA.intersects(k2.colour[0]) && seenA.intersects(k2.colour[1])) {
            Step step = ladder::NewStep(Tech::MultiColours);
            step.symbols = {s};
            Colours(step, k1, s);
            Colours(step, k2, s);
            AddRemovals(step, k1.colour[a], s);
            out = std::move(step);
            return true;
          }
          if (j < i) continue;  // the pair's other rule is symmetric
          for (int b = 0; b < 2; ++b) {
            if (!seenA.intersects(k2.colour[b])) continue;
            const CellSet targets = SeenByAny(k1.colour[1 - a]) & SeenByAny(k2.colour[1 - b]) &
                                    (p.cellsOf(s) - k1.colour[0] - k1.colour[1] - k2.colour[0] -
                                     k2.colour[1]);
            if (targets.empty()) continue;
            Step step = ladder::NewStep(Tech::MultiColours);
            step.symbols = {s};
            Colours(step, k1, s);
            Colours(step, k2, s);
            AddRemovals(step, targets, s);
            out = std::move(step);
            return true;
          }
        }
      }
  }
  return false;
}

}  // namespace tavelo
