// Forcing chains, the last resort. Static: every candidate of a cell (or every place of a symbol
// in a unit) supposed on in turn and followed along the strong and weak links the position has
// (LinkGraph.h); what every branch reaches is true. Dynamic: a candidate supposed on (or off)
// and followed through every single it forces on the position as it changes (Propagation.h).
// What the dynamic ones prove:
//   contradiction: the hypothesis leads to a contradiction, so its opposite holds;
//   double: a candidate on and the same candidate off both force one conclusion;
//   cell: each candidate of a cell, supposed on, forces the same conclusion;
//   unit: each place of a symbol in a unit, supposed on, forces the same conclusion.
// The extended form lets locked candidates take part in the implications. Never a guess: each
// step is written out as its chains of implications, every branch to the conclusion.
//
// All hypotheses of a position are followed once and kept (the scan), then read by each rung;
// of the conclusions the one with the shortest chains is told. Along an explanation the
// position only loses candidates, and a proof stays a proof: the next steps follow the last
// scan's best proofs again before scanning anew.

#include <climits>

#include "solver/Ladder.h"
#include "solver/LadderTools.h"
#include "solver/LinkGraph.h"
#include "solver/Propagation.h"

namespace tavelo {

namespace {

using ladder::Propagation;

// What one hypothesis led to: a contradiction (at its depth), or the candidates it made on and
// off with the depth of each.
struct Outcome {
  bool followed = true;  // false: left out of the scan
  bool dead = false;
  int deadDepth = 0;
  std::array<CellSet, 16> on, off;
  std::vector<std::uint32_t> depths;  // node (cell * 16 + symbol - 1) << 9 | on << 8 | depth
};

// How hypotheses are followed: along the position's links, or by singles (and locked
// candidates) on the position as it changes.
enum class Engine { Links, Singles, Locked };

struct Scan {
  Position position;
  std::vector<Candidate> candidates;
  std::vector<Outcome> ifOn, ifOff;
  std::array<int, kCells * 16> index{};  // candidate -> its place in `candidates`, or -1
};

// Static chains longer than this are no help to a reader, and the walks cost most beyond it.
constexpr int kStaticDepth = 24;
constexpr int kStaticBranches = 4;

ladder::LinkRules ForcingLinks() {
  ladder::LinkRules rules;
  rules.groups = true;
  return rules;
}

Outcome Walk(ladder::ChainWalk& walk, Candidate c) {
  Outcome o;
  walk.run(ladder::CandidateNode(c.cell, c.symbol), true, true, kStaticDepth, [](int, int) { return true; });
  for (const auto& [node, on] : walk.visited()) {
    if (node >= ladder::kCandidateNodes) continue;
    (on ? o.on : o.off)[node % 16].add(node / 16);
    o.depths.push_back(static_cast<std::uint32_t>(node << 9 | (on ? 256 : 0) |
                                                  std::min(walk.depth(node, on), 255)));
  }
  return o;
}

Outcome Follow(Propagation& prop, Candidate c, bool on) {
  Outcome o;
  if (!prop.run(c, on)) {
    o.dead = true;
    o.deadDepth = prop.facts()[prop.contradiction()].depth;
    return o;
  }
  o.depths.reserve(prop.facts().size());
  for (const Propagation::Fact& f : prop.facts()) {
    (f.on ? o.on : o.off)[f.symbol - 1].add(f.cell);
    o.depths.push_back(static_cast<std::uint32_t>((f.cell * 16 + f.symbol - 1) << 9 |
                                                  (f.on ? 256 : 0) | f.depth));
  }
  return o;
}

void Build(Scan& scan, const Position& p, Engine engine) {
  scan.position = p;
  scan.candidates.clear();
  scan.index.fill(-1);
  for (int c = 0; c < kCells; ++c)
    for (SymbolMask m = p.value(c) ? 0 : p.candidates(c); m; m &= m - 1) {
      scan.index[c * 16 + FirstSymbol(m) - 1] = static_cast<int>(scan.candidates.size());
      scan.candidates.push_back({c, FirstSymbol(m)});
    }
  scan.ifOn.clear();
  scan.ifOff.clear();
  if (engine == Engine::Links) {
    // Static chains only ever branch on candidates supposed on, and only from a cell of a few
    // candidates or a unit of a few places: more branches seldom meet on one conclusion.
    const ladder::LinkGraph g(p, ForcingLinks());
    ladder::ChainWalk walk(g);
    for (const Candidate& c : scan.candidates) {
      bool few = CountBits(p.candidates(c.cell)) <= kStaticBranches;
      for (int k = 0; k < 3 && !few; ++k)
        few = CountBits(p.places(kBoard.unitsOf[c.cell][k], c.symbol)) <= kStaticBranches;
      if (few) {
        scan.ifOn.push_back(Walk(walk, c));
      } else {
        scan.ifOn.emplace_back();
        scan.ifOn.back().followed = false;
      }
    }
    return;
  }
  Propagation prop(p, engine == Engine::Locked);
  for (const Candidate& c : scan.candidates) {
    scan.ifOn.push_back(Follow(prop, c, true));
    scan.ifOff.push_back(Follow(prop, c, false));
  }
}

// A hypothesis, and a proof: the hypotheses (branches) that all lead to one conclusion, or
// one that leads to a contradiction, with what its chains cost.
struct Branch {
  Candidate c;
  bool on;
};
enum class Kind { Contradiction, Double, Cell, Unit };
struct Proof {
  int cost = INT_MAX;
  std::vector<Branch> branches;
  Candidate what{};
  bool on = false;  // the conclusion: a placement, or a removal
  bool contradiction = false;
  int unit = -1;
};

// The proofs of each kind worth keeping from one scan, the cheapest first.
constexpr std::size_t kKeptProofs = 48;

// What the scratch keeps per engine: the last scan and the proofs read from it.
struct Memory {
  Scan scan;
  bool have = false;
  std::array<std::vector<Proof>, 4> proofs;
  std::array<bool, 4> listed{};
};

}  // namespace

struct ForcingMemory {
  std::array<Memory, 3> memory;  // by engine
};

namespace {

Memory* MemoryOf(const LadderOptions& options, Engine engine) {
  if (!options.scratch) return nullptr;
  if (!options.scratch->forcing) options.scratch->forcing = std::make_shared<ForcingMemory>();
  return &options.scratch->forcing->memory[static_cast<int>(engine)];
}

void Rebuild(Memory& m, const Position& p, Engine engine) {
  Build(m.scan, p, engine);
  m.have = true;
  m.listed.fill(false);
}

const Scan& ScanOf(const Position& p, const LadderOptions& options, Engine engine,
                   std::unique_ptr<Memory>& own) {
  Memory* m = MemoryOf(options, engine);
  if (!m) m = (own = std::make_unique<Memory>()).get();
  if (!m->have || !(m->scan.position == p)) Rebuild(*m, p, engine);
  return m->scan;
}

// The depth at which the outcome made the candidate on or off.
int DepthIn(const Outcome& o, int node, bool on) {
  for (std::uint32_t d : o.depths)
    if (static_cast<int>(d >> 9) == node && ((d >> 8) & 1) == static_cast<std::uint32_t>(on))
      return static_cast<int>(d & 255);
  return INT_MAX / 64;
}

// Every conclusion all the outcomes reach (none of them dead).
void Common(const Scan& scan, const std::vector<const Outcome*>& outcomes,
            const std::vector<Branch>& branches, int unit, std::vector<Proof>& out) {
  const Position& p = scan.position;
  for (int on = 0; on < 2; ++on)
    for (int s = 1; s <= 16; ++s) {
      CellSet common = p.cellsOf(s);
      for (const Outcome* o : outcomes) common &= (on ? o->on : o->off)[s - 1];
      common.forEach([&](int c) {
        for (const Branch& b : branches)
          if (b.c.cell == c && b.c.symbol == s) return;  // the hypothesis itself
        if (on && CountBits(p.candidates(c)) == 1) return;
        Proof proof;
        proof.cost = 0;
        for (const Outcome* o : outcomes) proof.cost += DepthIn(*o, c * 16 + s - 1, on == 1);
        proof.branches = branches;
        proof.what = {c, s};
        proof.on = on == 1;
        proof.unit = unit;
        out.push_back(std::move(proof));
      });
    }
}

std::vector<Proof> ListProofs(const Scan& scan, Kind kind) {
  const Position& p = scan.position;
  std::vector<Proof> proofs;
  switch (kind) {
    case Kind::Contradiction:
      for (std::size_t k = 0; k < scan.ifOff.size(); ++k)
        for (int on = 0; on < 2; ++on) {
          const Outcome& r = on ? scan.ifOn[k] : scan.ifOff[k];
          if (!r.dead) continue;
          Proof proof;
          proof.cost = r.deadDepth;
          proof.branches = {{scan.candidates[k], on == 1}};
          proof.what = scan.candidates[k];
          proof.on = on == 0;  // on leads nowhere: the candidate goes; off: it stays
          proof.contradiction = true;
          proofs.push_back(std::move(proof));
        }
      break;
    case Kind::Double:
      for (std::size_t k = 0; k < scan.ifOff.size(); ++k) {
        if (scan.ifOn[k].dead || scan.ifOff[k].dead) continue;
        Common(scan, {&scan.ifOn[k], &scan.ifOff[k]},
               {{scan.candidates[k], true}, {scan.candidates[k], false}}, -1, proofs);
      }
      break;
    case Kind::Cell:
      for (int c = 0; c < kCells; ++c) {
        if (p.value(c) || CountBits(p.candidates(c)) < 2) continue;
        std::vector<const Outcome*> outcomes;
        std::vector<Branch> branches;
        bool dead = false;
        for (SymbolMask m = p.candidates(c); m; m &= m - 1) {
          const int k = scan.index[c * 16 + FirstSymbol(m) - 1];
          dead = dead || scan.ifOn[k].dead || !scan.ifOn[k].followed;
          outcomes.push_back(&scan.ifOn[k]);
          branches.push_back({{c, FirstSymbol(m)}, true});
        }
        if (!dead) Common(scan, outcomes, branches, -1, proofs);
      }
      break;
    case Kind::Unit:
      for (int u = 0; u < kUnitCount; ++u)
        for (int s = 1; s <= 16; ++s) {
          const std::uint16_t m = p.places(u, s);
          if (CountBits(m) < 2) continue;
          std::vector<const Outcome*> outcomes;
          std::vector<Branch> branches;
          bool dead = false;
          for (unsigned k = m; k; k &= k - 1) {
            const int c = kBoard.cellAt[u][__builtin_ctz(k)];
            const int i = scan.index[c * 16 + s - 1];
            dead = dead || scan.ifOn[i].dead || !scan.ifOn[i].followed;
            outcomes.push_back(&scan.ifOn[i]);
            branches.push_back({{c, s}, true});
          }
          if (!dead) Common(scan, outcomes, branches, u, proofs);
        }
      break;
  }
  std::stable_sort(proofs.begin(), proofs.end(),
                   [](const Proof& a, const Proof& b) { return a.cost < b.cost; });
  if (proofs.size() > kKeptProofs) proofs.resize(kKeptProofs);
  return proofs;
}

// True when `p` is `q` with more decided: every candidate of p a candidate of q.
bool Within(const Position& p, const Position& q) {
  for (int c = 0; c < kCells; ++c) {
    if (q.value(c)) {
      if (p.value(c) != q.value(c)) return false;
    } else if (!p.value(c) ? (p.candidates(c) & ~q.candidates(c)) : !q.has(c, p.value(c))) {
      return false;
    }
  }
  return true;
}

// A proof found on a larger position holds on a smaller one (every implication followed there
// still follows, and sooner), but the chains must be followed again to be told: its cost here,
// or INT_MAX when it says nothing new here or a branch no longer gets there by itself.
int Recheck(const Position& p, Engine engine, const Proof& proof, Propagation* prop,
            ladder::ChainWalk* walk) {
  const Candidate w = proof.what;
  if (p.value(w.cell) || !p.has(w.cell, w.symbol)) return INT_MAX;
  if (proof.on && CountBits(p.candidates(w.cell)) == 1) return INT_MAX;
  int cost = 0;
  for (const Branch& b : proof.branches) {
    if (!p.has(b.c.cell, b.c.symbol)) return INT_MAX;
    if (engine == Engine::Links) {
      const int target = ladder::CandidateNode(w.cell, w.symbol);
      walk->run(ladder::CandidateNode(b.c.cell, b.c.symbol), true, true, kStaticDepth,
                [](int, int) { return true; });
      if (!walk->reached(target, proof.on)) return INT_MAX;
      cost += walk->depth(target, proof.on);
      continue;
    }
    const bool alive = prop->run(b.c, b.on);
    if (proof.contradiction) {
      if (alive) return INT_MAX;
      cost += prop->facts()[prop->contradiction()].depth;
      continue;
    }
    const int fact = alive ? prop->factOf(w.cell, w.symbol, proof.on) : -1;
    if (fact < 0) return INT_MAX;
    cost += prop->facts()[fact].depth;
  }
  return cost;
}

bool Record(const Position& p, const Proof& c, Engine engine, Tech id, Step& out) {
  Step step = ladder::NewStep(id);
  step.unit = c.unit;
  if (engine == Engine::Links) {
    const ladder::LinkGraph g(p, ForcingLinks());
    ladder::ChainWalk walk(g);
    for (const Branch& b : c.branches) {
      walk.run(ladder::CandidateNode(b.c.cell, b.c.symbol), true, true, kStaticDepth,
               [](int, int) { return true; });
      step.chains.push_back(walk.chainTo(ladder::CandidateNode(c.what.cell, c.what.symbol), c.on));
    }
  } else {
    Propagation prop(p, engine == Engine::Locked);
    for (const Branch& b : c.branches) {
      prop.run(b.c, b.on);
      const int fact = c.contradiction ? prop.contradiction()
                                       : prop.factOf(c.what.cell, c.what.symbol, c.on);
      if (fact < 0) return false;  // cannot happen: checked before
      step.chains.push_back(prop.chainTo(fact));
    }
  }
  for (const Branch& b : c.branches)
    if (std::find(step.causes.begin(), step.causes.end(), b.c.cell) == step.causes.end())
      step.causes.push_back(b.c.cell);
  int links = 0;
  for (const Chain& chain : step.chains) links += static_cast<int>(chain.links.size());
  step.symbols = {c.what.symbol};
  step.weight += LengthBonus(links);
  (c.on ? step.placements : step.removals).push_back(c.what);
  step.targets = {c.what.cell};
  out = std::move(step);
  return true;
}

// One rung: the cheapest proof of its kind. The proofs of the last scan are tried first when the
// position only has more decided since: rescanning costs far more than following them again.
bool Prove(const Position& p, const LadderOptions& options, Engine engine, Kind kind, Tech id,
           Step& out) {
  std::unique_ptr<Memory> own;
  Memory* m = MemoryOf(options, engine);
  if (!m) m = (own = std::make_unique<Memory>()).get();
  const int k = static_cast<int>(kind);
  auto list = [&] {
    if (!m->listed[k]) {
      m->proofs[k] = ListProofs(m->scan, kind);
      m->listed[k] = true;
    }
    return &m->proofs[k];
  };
  if (m->have && !(m->scan.position == p) && Within(p, m->scan.position)) {
    std::unique_ptr<ladder::LinkGraph> graph;
    std::unique_ptr<ladder::ChainWalk> walk;
    std::unique_ptr<Propagation> prop;
    if (engine == Engine::Links) {
      graph = std::make_unique<ladder::LinkGraph>(p, ForcingLinks());
      walk = std::make_unique<ladder::ChainWalk>(*graph);
    } else {
      prop = std::make_unique<Propagation>(p, engine == Engine::Locked);
    }
    const Proof* best = nullptr;
    int bestCost = INT_MAX;
    for (const Proof& proof : *list()) {
      const int cost = Recheck(p, engine, proof, prop.get(), walk.get());
      if (cost < bestCost) bestCost = cost, best = &proof;
    }
    if (best) return Record(p, *best, engine, id, out);
  }
  if (!m->have || !(m->scan.position == p)) Rebuild(*m, p, engine);
  const std::vector<Proof>& proofs = *list();
  return !proofs.empty() && Record(p, proofs.front(), engine, id, out);
}

}  // namespace

bool FindCellForcing(const Position& p, const LadderOptions& o, Step& out) {
  return Prove(p, o, Engine::Links, Kind::Cell, Tech::CellForcing, out);
}

bool FindUnitForcing(const Position& p, const LadderOptions& o, Step& out) {
  return Prove(p, o, Engine::Links, Kind::Unit, Tech::UnitForcing, out);
}

bool FindDynamicContradiction(const Position& p, const LadderOptions& o, Step& out) {
  return Prove(p, o, Engine::Singles, Kind::Contradiction, Tech::DynamicContradiction, out);
}

bool FindDynamicDouble(const Position& p, const LadderOptions& o, Step& out) {
  return Prove(p, o, Engine::Singles, Kind::Double, Tech::DynamicDouble, out);
}

bool FindDynamicCell(const Position& p, const LadderOptions& o, Step& out) {
  return Prove(p, o, Engine::Singles, Kind::Cell, Tech::DynamicCell, out);
}

bool FindDynamicUnit(const Position& p, const LadderOptions& o, Step& out) {
  return Prove(p, o, Engine::Singles, Kind::Unit, Tech::DynamicUnit, out);
}

// The extended form: every kind of forcing chain, contradictions first, with locked candidates
// among the implications.
bool FindDynamicPlus(const Position& p, const LadderOptions& o, Step& out) {
  for (Kind kind : {Kind::Contradiction, Kind::Double, Kind::Cell, Kind::Unit})
    if (Prove(p, o, Engine::Locked, kind, Tech::DynamicPlus, out)) return true;
  return false;
}

// Nested forcing chains. A hypothesis X is followed by singles as above; on the position it
// leads to, a candidate Y whose own hypothesis (followed there by singles) ends in a
// contradiction cannot hold beside X, so X's run takes "Y is not there" as a fact and goes on.
// When X's run ends in a contradiction, X's opposite holds. Each such fact is told with its own
// chain inside X's: from X, the facts taken so far and Y together, to their contradiction.
// Hypotheses are tried from the one forcing most facts on its own, and the first that proves
// something is told: a last resort, where the shortest proof is not worth a full search.
namespace {

// Bounds of the search: the hypotheses that force most on their own are tried first, and on
// real puzzles the first few prove something; a grid where none does (one with several
// solutions) must not keep a hint waiting.
constexpr std::size_t kNestedHypotheses = 40;
constexpr int kNestedRounds = 12;

// A candidate a nested run took away, and the round that took it: its own chain stands on the
// hypothesis and on what earlier rounds took.
struct Taken {
  Candidate c;
  int round;
};

// Follows the hypothesis with the nested facts; true at a contradiction.
bool RunNested(Propagation& outer, Candidate x, bool xOn, std::vector<Taken>& taken) {
  taken.clear();
  outer.start(std::array{std::pair{x, xOn}});
  if (!outer.resume()) return true;
  std::vector<int> grounds{0};  // the hypothesis and the facts of earlier rounds
  for (int round = 0; round < kNestedRounds; ++round) {
    // Every candidate that fails beside the position reached is taken in the same round.
    const Position reached = outer.reached();
    Propagation inner(reached, false);
    std::vector<int> added;
    for (int c = 0; c < kCells; ++c)
      for (SymbolMask m = reached.value(c) ? 0 : reached.candidates(c); m; m &= m - 1) {
        const Candidate y{c, FirstSymbol(m)};
        if (inner.run(y, true)) continue;
        const int fact = outer.inject(y, false, grounds, static_cast<int>(taken.size()));
        if (fact >= 0) added.push_back(fact);
        taken.push_back({y, round});
      }
    if (added.empty()) return false;
    if (!outer.resume()) return true;
    grounds.insert(grounds.end(), added.begin(), added.end());
  }
  return false;
}

}  // namespace

bool FindNested(const Position& p, const LadderOptions& o, Step& out) {
  std::unique_ptr<Memory> own;
  const Scan& scan = ScanOf(p, o, Engine::Singles, own);
  std::vector<std::pair<std::size_t, int>> order;  // (facts forced, 2 * candidate + off)
  for (std::size_t k = 0; k < scan.candidates.size(); ++k)
    for (int off = 0; off < 2; ++off) {
      const Outcome& r = off ? scan.ifOff[k] : scan.ifOn[k];
      if (!r.dead) order.push_back({r.depths.size(), static_cast<int>(2 * k + off)});
    }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  Propagation outer(p, false);
  std::vector<Taken> taken;
  if (order.size() > kNestedHypotheses) order.resize(kNestedHypotheses);
  for (const auto& [facts, h] : order) {
    if (o.cancelled()) return false;
    const Candidate x = scan.candidates[h / 2];
    const bool xOn = h % 2 == 0;
    if (!RunNested(outer, x, xOn, taken)) continue;
    Step step = ladder::NewStep(Tech::Nested);
    step.chains.push_back(outer.chainTo(outer.contradiction()));
    Propagation inner(p, false);
    for (Link& link : step.chains[0].links) {
      if (link.reason != LinkReason::Chained) continue;
      std::size_t i = 0;
      while (i < taken.size() &&
             !(taken[i].c.cell == link.cells[0] && taken[i].c.symbol == link.symbol))
        ++i;
      if (i == taken.size()) continue;
      // X, the candidates earlier rounds took, and this one: a contradiction.
      std::vector<std::pair<Candidate, bool>> hypotheses{{x, xOn}};
      for (const Taken& t : taken)
        if (t.round < taken[i].round) hypotheses.push_back({t.c, false});
      hypotheses.push_back({taken[i].c, true});
      if (inner.run(hypotheses)) continue;  // cannot happen: the same facts as X's run
      link.nested = static_cast<int>(step.chains.size());
      step.chains.push_back(inner.chainTo(inner.contradiction()));
    }
    int links = 0;
    for (const Chain& chain : step.chains) links += static_cast<int>(chain.links.size());
    step.causes = {x.cell};
    step.symbols = {x.symbol};
    step.weight += LengthBonus(links);
    (xOn ? step.removals : step.placements).push_back(x);
    step.targets = {x.cell};
    out = std::move(step);
    return true;
  }
  return false;
}

}  // namespace tavelo
