// Deeper nested forcing chains, for the positions where the nested chains of LadderForcing.cpp
// find nothing. A hypothesis is followed by singles and locked candidates (Propagation.h);
// on the position it reaches, a candidate whose hypothesis, on or off, ends in a contradiction
// there must take the other way, and the run takes that as a fact and goes on. What proves such
// an inner contradiction is itself a run: plain (one level of nesting), or for the deepest rung
// a nested run of its own (two levels), tried only where the plain ones find nothing.
//   extended:    a hypothesis whose nested run ends in a contradiction: its opposite holds;
//   cell, unit:  each candidate of a cell (each place of a symbol in a unit) followed by its
//                nested run, all reaching one conclusion;
//   two levels:  the extended form with inner proofs nested in their turn.
// Each is told as its chain of implications, every fact proved by an inner chain carrying that
// chain, down to the innermost. A search follows at most kNestedBudget hypotheses (Ladder.h), and
// gives up as soon as the caller cancels.

#include <algorithm>
#include <climits>
#include <memory>

#include "solver/Ladder.h"
#include "solver/LadderTools.h"
#include "solver/Propagation.h"

namespace tavelo {

namespace {

using ladder::Propagation;
using Hypothesis = std::pair<Candidate, bool>;

// Rounds of inner proofs a run takes before it stops looking: past a dozen they seldom help.
constexpr int kRounds = 12;

// What a search may still spend, and whether it was told to stop.
struct Budget {
  const LadderOptions& options;
  long left = kNestedBudget;
  // One more hypothesis followed; false once the budget is spent or the caller cancels.
  bool spend() {
    if (left <= 0) return false;
    if ((--left & 1023) == 0 && options.cancelled()) left = 0;
    return left > 0;
  }
  bool spent() const { return left <= 0; }
};

// A fact a nested run took from an inner contradiction: the candidate and the way it was taken
// (on or off), the round that took it, and how deep its proof is (1: a plain inner run).
struct Taken {
  Candidate c;
  bool on;
  int round;
  int depth;
};

// The candidates of a position, and both ways of supposing each.
std::vector<Hypothesis> HypothesesOf(const Position& p, bool bothWays) {
  std::vector<Hypothesis> out;
  for (int c = 0; c < kCells; ++c)
    for (SymbolMask m = p.value(c) ? 0 : p.candidates(c); m; m &= m - 1) {
      out.push_back({{c, FirstSymbol(m)}, true});
      if (bothWays) out.push_back({{c, FirstSymbol(m)}, false});
    }
  return out;
}

// Follows hypotheses on a position with inner proofs nested to a given level. Not movable: its
// propagation keeps a reference to the position.
class NestedRun {
 public:
  explicit NestedRun(const Position& base) : base_(base), outer_(base_, true) {}
  NestedRun(const NestedRun&) = delete;
  NestedRun& operator=(const NestedRun&) = delete;

  // True when the hypotheses end in a contradiction. Level 0 is a plain run; at level L the run
  // takes the facts that inner runs of level L - 1 prove. False too when the budget ran out.
  bool run(std::span<const Hypothesis> hypotheses, int level, Budget& budget) {
    taken_.clear();
    depth_ = 0;
    outer_.start(hypotheses);
    if (!budget.spend()) return false;
    std::vector<int> grounds(outer_.facts().size());
    for (std::size_t k = 0; k < grounds.size(); ++k) grounds[k] = static_cast<int>(k);
    if (!outer_.resume()) return true;
    if (level == 0) return false;
    for (int round = 0; round < kRounds; ++round) {
      const Position reached = outer_.reached();
      std::vector<int> added;
      std::vector<std::pair<std::size_t, int>> order;  // (facts forced, hypothesis) for level 2
      const std::vector<Hypothesis> inner = HypothesesOf(reached, true);
      {
        Propagation plain(reached, true);
        for (std::size_t k = 0; k < inner.size(); ++k) {
          if (!budget.spend()) return false;
          if (plain.run(inner[k].first, inner[k].second)) {
            if (level >= 2) order.push_back({plain.facts().size(), static_cast<int>(k)});
            continue;
          }
          take(inner[k], grounds, round, 1, added);
        }
      }
      if (added.empty() && level >= 2) {
        // Nothing plain: the first inner hypothesis whose own nested run fails, the ones that
        // force most first.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        auto deeper = std::make_unique<NestedRun>(reached);
        for (const auto& [facts, k] : order) {
          if (deeper->run(std::span(&inner[k], 1), level - 1, budget)) {
            take(inner[k], grounds, round, deeper->depth() + 1, added);
            break;
          }
          if (budget.spent()) return false;
        }
      }
      if (added.empty()) return false;
      if (!outer_.resume()) return true;
      grounds.insert(grounds.end(), added.begin(), added.end());
    }
    return false;
  }

  const Propagation& outer() const { return outer_; }
  const std::vector<Taken>& taken() const { return taken_; }
  // The deepest proof the last run took: 0 for none, 1 for plain inner runs only.
  int depth() const { return depth_; }

 private:
  // An inner hypothesis failed: its opposite joins the run.
  void take(const Hypothesis& h, const std::vector<int>& grounds, int round, int depth,
            std::vector<int>& added) {
    const int fact = outer_.inject(h.first, !h.second, grounds, static_cast<int>(taken_.size()));
    if (fact < 0) return;
    added.push_back(fact);
    taken_.push_back({h.first, !h.second, round, depth});
    depth_ = std::max(depth_, depth);
  }

  const Position base_;
  Propagation outer_;
  std::vector<Taken> taken_;
  int depth_ = 0;
};

// Writes the chain of a run from `hypotheses` on `p` to `fact` (or to its contradiction when
// `fact` is null), then the inner chains its taken facts stand on, each at its own level; returns
// the index of the chain in the step. The search found the same run, so it holds here again.
int Tell(const Position& p, std::vector<Hypothesis> hypotheses, int level, const Hypothesis* fact,
         const LadderOptions& options, Step& step) {
  Budget unbounded{options, LONG_MAX};
  NestedRun run(p);
  const bool dead = run.run(hypotheses, level, unbounded);
  const Propagation& prop = run.outer();
  const int end = fact ? prop.factOf(fact->first.cell, fact->first.symbol, fact->second)
                       : (dead ? prop.contradiction() : -1);
  if (end < 0) return -1;  // cannot happen: the search saw it
  const int index = static_cast<int>(step.chains.size());
  step.chains.push_back(prop.chainTo(end));
  // The chain is copied out: the inner chains are added behind it as they are told.
  Chain chain = step.chains[index];
  const std::vector<Taken> taken = run.taken();
  for (Link& link : chain.links) {
    if (link.reason != LinkReason::Chained) continue;
    std::size_t i = 0;
    while (i < taken.size() && !(taken[i].c.cell == link.cells[0] &&
                                 taken[i].c.symbol == link.symbol && taken[i].on == link.on))
      ++i;
    if (i == taken.size()) return -1;
    // The run's hypotheses, what earlier rounds took, and the inner hypothesis: a contradiction.
    std::vector<Hypothesis> inner = hypotheses;
    for (const Taken& t : taken)
      if (t.round < taken[i].round) inner.push_back({t.c, t.on});
    inner.push_back({taken[i].c, !taken[i].on});
    const int nested = Tell(p, std::move(inner), taken[i].depth - 1, nullptr, options, step);
    if (nested < 0) return -1;
    link.nested = nested;
  }
  step.chains[index] = std::move(chain);
  return index;
}

// The weight of a step that a nested search found, from the deepest of its proofs.
Tech TechOfDepth(Tech id, int depth) { return id == Tech::Nested2 && depth < 2 ? Tech::NestedPlus : id; }

void Finish(Step& step, int depth) {
  step.technique = TechOfDepth(step.technique, depth);
  step.weight = TechWeight(step.technique);
  int links = 0;
  for (const Chain& chain : step.chains) links += static_cast<int>(chain.links.size());
  step.weight += LengthBonus(links);
}

// What one hypothesis led to, followed with nested proofs of one level.
struct Reached {
  bool followed = false;
  bool dead = false;
  std::array<CellSet, 16> on, off;
};

}  // namespace

// The extended search's results on a position, read by the cell and unit forms: the outcome of
// every candidate supposed on, when the search went through them all.
struct NestedMemory {
  Position position;
  std::vector<Reached> ifOn;  // by candidate, in the order of HypothesesOf(position, false)
  std::array<int, kCells * 16> index{};
};

namespace {

void Reset(NestedMemory& memory, const Position& p) {
  memory.position = p;
  const std::vector<Hypothesis> candidates = HypothesesOf(p, false);
  memory.ifOn.assign(candidates.size(), Reached{});
  memory.index.fill(-1);
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const Candidate c = candidates[k].first;
    memory.index[c.cell * 16 + c.symbol - 1] = static_cast<int>(k);
  }
}

// What a run that ended without a contradiction reached.
void Keep(const NestedRun& run, Reached& r) {
  r.followed = true;
  for (const ladder::Propagation::Fact& f : run.outer().facts())
    if (f.symbol) (f.on ? r.on : r.off)[f.symbol - 1].add(f.cell);
}

NestedMemory* MemoryOf(const LadderOptions& options) {
  if (!options.scratch) return nullptr;
  if (!options.scratch->nested) options.scratch->nested = std::make_shared<NestedMemory>();
  return options.scratch->nested.get();
}

// Tries every hypothesis, the ones forcing most on their own first, up to `level`; the first
// that ends in a contradiction is told. Keeps what the level-one runs of the candidates supposed
// on reached, for the cell and unit forms.
bool Contradiction(const Position& p, const LadderOptions& options, int level, Tech id,
                   NestedMemory* memory, Step& out) {
  Budget budget{options};
  std::vector<Hypothesis> all = HypothesesOf(p, true);
  std::vector<std::pair<std::size_t, int>> order;
  {
    Propagation plain(p, true);
    for (std::size_t k = 0; k < all.size(); ++k) {
      if (!budget.spend()) return false;
      // A plain contradiction is the dynamic forcing chains' business, found before.
      if (plain.run(all[k].first, all[k].second))
        order.push_back({plain.facts().size(), static_cast<int>(k)});
    }
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  if (memory) Reset(*memory, p);
  NestedRun run(p);
  for (const auto& [facts, k] : order) {
    if (!run.run(std::span(&all[k], 1), level, budget)) {
      if (budget.spent()) return false;
      if (memory && all[k].second)
        Keep(run, memory->ifOn[memory->index[all[k].first.cell * 16 + all[k].first.symbol - 1]]);
      continue;
    }
    Step step = ladder::NewStep(id);
    const int depth = run.depth();
    if (Tell(p, {all[k]}, level, nullptr, options, step) != 0) return false;
    const Candidate x = all[k].first;
    step.causes = {x.cell};
    step.symbols = {x.symbol};
    (all[k].second ? step.removals : step.placements).push_back(x);
    step.targets = {x.cell};
    Finish(step, depth);
    out = std::move(step);
    return true;
  }
  return false;
}

// The branches (every candidate of a cell, or every place of a symbol in a unit) all reach one
// conclusion by their level-one runs: the first such conclusion found, from the fewest branches.
bool Branches(const Position& p, const LadderOptions& options, bool units, Tech id, Step& out) {
  std::unique_ptr<NestedMemory> own;
  NestedMemory* memory = MemoryOf(options);
  if (!memory) memory = (own = std::make_unique<NestedMemory>()).get();
  if (!(memory->position == p) || memory->ifOn.empty()) Reset(*memory, p);
  // The outcome of a candidate supposed on, followed now unless the extended search (or an
  // earlier group) did it already; null when the budget ran out.
  Budget budget{options};
  std::unique_ptr<NestedRun> run;
  auto outcome = [&](Candidate c) -> const Reached* {
    Reached& r = memory->ifOn[memory->index[c.cell * 16 + c.symbol - 1]];
    if (r.followed) return &r;
    if (!run) run = std::make_unique<NestedRun>(p);
    const Hypothesis h{c, true};
    const bool dead = run->run(std::span(&h, 1), 1, budget);
    if (budget.spent()) return nullptr;
    if (dead) r.followed = r.dead = true;
    else Keep(*run, r);
    return &r;
  };
  struct Group {
    std::vector<Candidate> branches;
    int unit;
  };
  std::vector<Group> groups;
  if (!units) {
    for (int c = 0; c < kCells; ++c) {
      if (p.value(c) || CountBits(p.candidates(c)) < 2) continue;
      Group g{{}, -1};
      for (SymbolMask m = p.candidates(c); m; m &= m - 1) g.branches.push_back({c, FirstSymbol(m)});
      groups.push_back(std::move(g));
    }
  } else {
    for (int u = 0; u < kUnitCount; ++u)
      for (int s = 1; s <= 16; ++s) {
        if (CountBits(p.places(u, s)) < 2) continue;
        Group g{{}, u};
        for (unsigned m = p.places(u, s); m; m &= m - 1)
          g.branches.push_back({kBoard.cellAt[u][__builtin_ctz(m)], s});
        groups.push_back(std::move(g));
      }
  }
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    return a.branches.size() < b.branches.size();
  });
  for (const Group& g : groups) {
    if (options.cancelled()) return false;
    std::array<CellSet, 16> common[2];
    bool complete = true;
    for (int way = 0; way < 2; ++way)
      for (int s = 1; s <= 16; ++s) common[way][s - 1] = p.cellsOf(s);
    for (const Candidate& b : g.branches) {
      const Reached* r = outcome(b);
      if (!r) return false;
      if (r->dead) {  // a contradiction is the extended form's, found before
        complete = false;
        break;
      }
      for (int s = 0; s < 16; ++s) {
        common[0][s] &= r->off[s];
        common[1][s] &= r->on[s];
      }
    }
    if (!complete) continue;
    for (int way = 1; way >= 0; --way)
      for (int s = 1; s <= 16; ++s) {
        CellSet found;
        common[way][s - 1].forEach([&](int c) {
          for (const Candidate& b : g.branches)
            if (b.cell == c && b.symbol == s) return;  // a hypothesis itself
          if (way == 1 && CountBits(p.candidates(c)) == 1) return;  // a single, not news
          found.add(c);
        });
        if (found.empty()) continue;
        const Hypothesis what{{found.first(), s}, way == 1};
        Step step = ladder::NewStep(id);
        step.unit = g.unit;
        int depth = 0;
        for (const Candidate& b : g.branches) {
          if (Tell(p, {{b, true}}, 1, &what, options, step) < 0) return false;
          if (std::find(step.causes.begin(), step.causes.end(), b.cell) == step.causes.end())
            step.causes.push_back(b.cell);
          depth = 1;
        }
        // The branches come first, their inner chains after them: put the branches in front.
        std::vector<Chain> branches, inner;
        std::vector<int> place(step.chains.size());
        std::vector<bool> isBranch(step.chains.size(), true);
        for (const Chain& c : step.chains)
          for (const Link& l : c.links)
            if (l.nested >= 0) isBranch[l.nested] = false;
        int next = 0;
        for (std::size_t k = 0; k < step.chains.size(); ++k)
          if (isBranch[k]) place[k] = next++;
        for (std::size_t k = 0; k < step.chains.size(); ++k)
          if (!isBranch[k]) place[k] = next++;
        std::vector<Chain> ordered(step.chains.size());
        for (std::size_t k = 0; k < step.chains.size(); ++k) {
          Chain c = std::move(step.chains[k]);
          for (Link& l : c.links)
            if (l.nested >= 0) l.nested = place[l.nested];
          ordered[place[k]] = std::move(c);
        }
        step.chains = std::move(ordered);
        step.symbols = {s};
        (what.second ? step.placements : step.removals).push_back(what.first);
        step.targets = {what.first.cell};
        Finish(step, depth);
        out = std::move(step);
        return true;
      }
  }
  return false;
}

}  // namespace

bool FindNestedPlus(const Position& p, const LadderOptions& o, Step& out) {
  return Contradiction(p, o, 1, Tech::NestedPlus, MemoryOf(o), out);
}

bool FindNestedCell(const Position& p, const LadderOptions& o, Step& out) {
  return Branches(p, o, false, Tech::NestedCell, out);
}

bool FindNestedUnit(const Position& p, const LadderOptions& o, Step& out) {
  return Branches(p, o, true, Tech::NestedUnit, out);
}

bool FindNested2(const Position& p, const LadderOptions& o, Step& out) {
  return Contradiction(p, o, 2, Tech::Nested2, nullptr, out);
}

}  // namespace tavelo
