/*
 * Judges each step by its technique. Plain chains (X-chain, XY-chain, AIC, grouped AIC) are
 * checked as one alternating chain whose two ends must justify every removal. Cell and unit
 * forcing steps must have branches that start on each candidate of a cell or each place of a
 * symbol in a unit, and that all end on one conclusion. Dynamic and nested steps split their
 * chains into leading branches and inner chains that Chained links point to. CheckLink validates
 * one link against the position and its parent links, and recurses through CheckChain into nested
 * chains. CheckTrees takes the same steps told as ChainTrees: CheckShape checks each tree's form,
 * Flatten lays the trees out as a record's indexed chain list, and the flattened copy goes through
 * CheckStep.
 */
#pragma once
// An independent judge of the chains a step tells: every link must hold on the position the step
// was found on, for the reason it gives, from the links it names; a chain must start where its
// technique says and end on what the step concludes. It knows nothing of how the chains were
// found. CheckStep returns an empty text when all is well, else the first fault.

#include <algorithm>
#include <string>
#include <vector>

#include "solver/Position.h"
#include "solver/Step.h"

namespace tavelo::testing {

namespace chaincheck {

// True when each cell of `a` sees each cell of `b`; an empty list on either side gives true
// because the loops never run. For a={x} and b={y,z}, both Sees(x,y) and Sees(x,z) must hold.
inline bool AllSee(const std::vector<int>& a, const std::vector<int>& b) {
  for (int x : a)
    for (int y : b)
      if (!Sees(x, y)) return false;
  return true;
}

// Cells (in the same order), symbol and polarity must agree; reason, unit and nested index are
// ignored, so a hypothesis matches a fact however that fact was proved.
inline bool Same(const Link& a, const Link& b) {
  return a.cells == b.cells && a.symbol == b.symbol && a.on == b.on;
}

inline std::string Name(const Link& l) {
  std::string cells;
  for (int c : l.cells) cells += CellLabel(c) + " ";
  return cells + "sym " + std::to_string(l.symbol) + (l.on ? " on" : " off");
}

// The links a link follows from: the one before in a plain chain, those it names otherwise.
inline std::vector<int> Parents(const Chain& chain, std::size_t i, bool plain) {
  // Link 0 of a plain chain has no parents. The `from` indices are returned as given; CheckLink
  // checks their range before any is used.
  if (plain) return i ? std::vector<int>{static_cast<int>(i) - 1} : std::vector<int>{};
  return chain.links[i].from;
}

// True when the parents hold the symbol off at every cell of `cells`.
inline bool CoveredOff(const Chain& chain, const std::vector<int>& parents, int symbol,
                       const CellSet& cells) {
  // Only parents that are off and of the same symbol add cells; parents that are on, or of another
  // symbol, are skipped.
  CellSet covered;
  for (int q : parents) {
    const Link& p = chain.links[q];
    if (!p.on && p.symbol == symbol)
      for (int c : p.cells) covered.add(c);
  }
  return covered.contains(cells);
}

// Declared ahead so that a Chained link in CheckLink can recurse into its nested chain.
inline std::string CheckChain(const Position& pos, const Step& step, const Chain& chain,
                              bool plain, int depth = 0);

inline std::string CheckLink(const Position& pos, const Step& step, const Chain& chain,
                             std::size_t i, bool plain, int depth) {
  const Link& l = chain.links[i];
  const std::vector<int> parents = Parents(chain, i, plain);
  // Every parent must come strictly before link i, which keeps the links ordered and makes each
  // later chain.links[q] access valid; negative indices are caught here as well.
  for (int q : parents)
    if (q < 0 || q >= static_cast<int>(i)) return "link " + Name(l) + " follows from a later link";
  // Terminal links state a contradiction, so their cells need not hold the symbol; every other
  // link must name a candidate that the position still has in each of its cells.
  const bool terminal = l.reason == LinkReason::NoCandidate || l.reason == LinkReason::NoPlace ||
                        l.reason == LinkReason::Clash;
  if (!terminal)
    for (int c : l.cells)
      if (!pos.has(c, l.symbol)) return "link " + Name(l) + " is no candidate of the position";
  CellSet cells;
  for (int c : l.cells) cells.add(c);
  // parent(test) is true when any parent passes test. With no parents it is false, so every reason
  // that uses it fails on link 0 of a plain chain.
  auto parent = [&](auto&& test) {
    return std::any_of(parents.begin(), parents.end(), [&](int q) { return test(chain.links[q]); });
  };
  switch (l.reason) {
    case LinkReason::Assumed:
      // Hypotheses must form a prefix of the chain: an Assumed link after any implied link is
      // rejected. Assumed links need no parents.
      for (std::size_t j = 0; j < i; ++j)
        if (chain.links[j].reason != LinkReason::Assumed) return "a hypothesis after an implication";
      return {};
    case LinkReason::SameCell:
      if (l.on || l.cells.size() != 1) return "SameCell must make one cell off: " + Name(l);
      // A symbol on in a cell rules out the cell's other symbols, so a parent must be on in
      // exactly this one cell with a different symbol.
      if (!parent([&](const Link& p) {
            return p.on && p.cells == l.cells && p.symbol != l.symbol;
          }))
        return "SameCell without the cell's symbol on: " + Name(l);
      return {};
    case LinkReason::SameUnit:
      if (l.on) return "SameUnit must make off: " + Name(l);
      // A parent of the same symbol that is on must be seen from every cell of the link; AllSee
      // checks each pair, so a group parent must be seen from each of its cells.
      if (!parent([&](const Link& p) {
            return p.on && p.symbol == l.symbol && AllSee(p.cells, l.cells);
          }))
        return "SameUnit without a seen symbol on: " + Name(l);
      return {};
    case LinkReason::OnlyInCell: {
      if (!l.on || l.cells.size() != 1) return "OnlyInCell must make one cell on: " + Name(l);
      const int c = l.cells[0];
      // Walks the cell's other candidates one bit at a time (m &= m - 1 clears the lowest set
      // bit). Each must be held off in this cell by some parent: with candidates {2,5,7} and
      // l.symbol 5, parents must turn 2 and 7 off here.
      for (SymbolMask m = pos.candidates(c) & ~SymbolMaskOf(l.symbol); m; m &= m - 1)
        if (!CoveredOff(chain, parents, FirstSymbol(m), CellSet::Of(c)))
          return "OnlyInCell with a candidate left: " + Name(l);
      return {};
    }
    case LinkReason::OnlyInUnit: {
      // l.unit is checked to be non-negative before it indexes unitCells, and the link's cells
      // must lie inside that unit.
      if (!l.on || l.unit < 0 || !kBoard.unitCells[l.unit].contains(cells))
        return "OnlyInUnit outside its unit: " + Name(l);
      // rest holds the symbol's other places in the unit, and parents must turn every one of them
      // off.
      CellSet rest = kBoard.unitCells[l.unit] & pos.cellsOf(l.symbol);
      rest -= cells;
      if (!CoveredOff(chain, parents, l.symbol, rest)) return "OnlyInUnit with a place left: " + Name(l);
      return {};
    }
    case LinkReason::Locked: {
      // Exactly one distinct cell is turned off. left is the symbol's places in l.unit that
      // off-parents have not eliminated.
      if (l.on || l.unit < 0 || cells.count() != 1) return "Locked must make one cell off: " + Name(l);
      CellSet left = kBoard.unitCells[l.unit] & pos.cellsOf(l.symbol);
      CellSet gone;
      for (int q : parents)
        if (!chain.links[q].on && chain.links[q].symbol == l.symbol)
          for (int c : chain.links[q].cells) gone.add(c);
      left -= gone;
      // Some places must remain, none of them the target, and the target must lie outside l.unit.
      if (left.empty() || left.intersects(cells) || kBoard.unitCells[l.unit].intersects(cells))
        return "Locked from a wrong unit: " + Name(l);
      const int c = l.cells[0];
      // Tries the target's three units. If one other than l.unit holds all the remaining places,
      // the symbol lands there in a cell other than the target, so the target is off.
      for (int k = 0; k < 3; ++k) {
        const int v = kBoard.unitsOf[c][k];
        if (v != l.unit && kBoard.unitCells[v].contains(left)) return {};
      }
      return "Locked places not confined to a unit of the cell: " + Name(l);
    }
    case LinkReason::Chained: {
      // The nested index must name a chain of this step. depth rises by one for each level and
      // links at depth above 3 are refused, so chains nested at most four levels below a branch
      // are followed.
      if (l.nested < 0 || l.nested >= static_cast<int>(step.chains.size()) || depth > 3)
        return "Chained without its chain: " + Name(l);
      const Chain& inner = step.chains[l.nested];
      if (inner.links.empty()) return "an empty nested chain";
      // The inner chain must end on a contradiction, which proves that its hypotheses cannot all
      // hold.
      const LinkReason end = inner.links.back().reason;
      if (end != LinkReason::NoCandidate && end != LinkReason::NoPlace && end != LinkReason::Clash)
        return "a nested chain that ends in no contradiction";
      // Its hypotheses: the opposite of this link, and facts of this chain before it.
      bool opposite = false;
      // Only the inner chain's leading Assumed links are read. One must be this link with the
      // opposite polarity. Each other one must equal (by Same) a link earlier in the outer chain,
      // so the contradiction refutes only that opposite.
      for (const Link& h : inner.links) {
        if (h.reason != LinkReason::Assumed) break;
        if (h.cells == l.cells && h.symbol == l.symbol && h.on != l.on) {
          opposite = true;
          continue;
        }
        bool known = false;
        for (std::size_t j = 0; j < i && !known; ++j) known = Same(chain.links[j], h);
        if (!known) return "a nested hypothesis the outer chain does not hold: " + Name(h);
      }
      if (!opposite) return "a nested chain that does not suppose the opposite: " + Name(l);
      // The inner chain is judged as a non-plain chain, its parents taken from each link's `from`.
      return CheckChain(pos, step, inner, false, depth + 1);
    }
    case LinkReason::NoCandidate: {
      // Every candidate of the cell, l.symbol included, must be held off by parents, which leaves
      // the cell empty.
      if (l.cells.size() != 1) return "NoCandidate needs its cell";
      const int c = l.cells[0];
      for (SymbolMask m = pos.candidates(c); m; m &= m - 1)
        if (!CoveredOff(chain, parents, FirstSymbol(m), CellSet::Of(c)))
          return "NoCandidate with a candidate left";
      return {};
    }
    case LinkReason::NoPlace: {
      // A symbol already placed in the unit would make an empty set of places no contradiction.
      // Otherwise every place of the symbol in the unit must be off by parents.
      if (l.unit < 0 || (pos.placedIn(l.unit) & SymbolMaskOf(l.symbol))) return "NoPlace in a wrong unit";
      if (!CoveredOff(chain, parents, l.symbol, kBoard.unitCells[l.unit] & pos.cellsOf(l.symbol)))
        return "NoPlace with a place left";
      return {};
    }
    case LinkReason::Clash: {
      // Needs parents on the same cells and symbol, one on and one off; the Clash link's own
      // polarity is not read.
      bool on = false, off = false;
      for (int q : parents) {
        const Link& p = chain.links[q];
        if (p.cells == l.cells && p.symbol == l.symbol) (p.on ? on : off) = true;
      }
      return on && off ? std::string() : "Clash without both sides";
    }
  }
  // Reached only for a reason value that none of the cases handles.
  return "unknown reason";
}

inline std::string CheckChain(const Position& pos, const Step& step, const Chain& chain,
                              bool plain, int depth) {
  // Links are checked in order, and the first fault stops the walk.
  if (chain.links.empty()) return "an empty chain";
  for (std::size_t i = 0; i < chain.links.size(); ++i) {
    // Polarity must flip at every step, for example off, on, off, on.
    if (plain && i && chain.links[i].on == chain.links[i - 1].on) return "a plain chain that does not alternate";
    const std::string fault = CheckLink(pos, step, chain, i, plain, depth);
    if (!fault.empty()) return fault;
  }
  return {};
}

// The candidates the two ends of a chain rule out together (the first off implies the last on).
inline bool EndsRule(const Position& pos, const Link& a, const Link& b, Candidate r) {
  // The removal must be a live candidate. With one symbol, the chain means the first end is on or
  // the last end is on, so any cell that sees both ends loses that symbol.
  if (!pos.has(r.cell, r.symbol)) return false;
  if (a.symbol == b.symbol)
    return r.symbol == a.symbol && AllSee({r.cell}, a.cells) && AllSee({r.cell}, b.cells);
  // Different symbols need single cells. If both ends are in one cell, that cell holds one of the
  // two symbols, so its other symbols go.
  if (a.cells.size() != 1 || b.cells.size() != 1) return false;
  const int ca = a.cells[0], cb = b.cells[0];
  if (ca == cb) return r.cell == ca && r.symbol != a.symbol && r.symbol != b.symbol;
  if (!Sees(ca, cb)) return false;
  // If the two cells see each other, ca loses b.symbol and cb loses a.symbol: either end being
  // true keeps that symbol out of the other cell.
  return (r.cell == ca && r.symbol == b.symbol) || (r.cell == cb && r.symbol == a.symbol);
}

// The chains all end on the step's one conclusion.
inline std::string EndsOnConclusion(const Step& step, std::size_t chains) {
  // Exactly one placement or removal is allowed. It is the conclusion w, and every branch must
  // reach it.
  if (step.placements.size() + step.removals.size() != 1) return "a forcing step with more than one conclusion";
  const bool on = !step.placements.empty();
  const Candidate w = on ? step.placements[0] : step.removals[0];
  // Only the first `chains` chains, the branches, are checked; inner chains after them are not.
  // Each must end on w's single cell and symbol, on for a placement and off for a removal.
  for (std::size_t k = 0; k < chains; ++k) {
    const Link& last = step.chains[k].links.back();
    if (last.cells != std::vector<int>{w.cell} || last.symbol != w.symbol || last.on != on)
      return "a branch that does not end on the conclusion";
  }
  return {};
}

}  // namespace chaincheck

inline std::string CheckStep(const Position& pos, const Step& step) {
  using namespace chaincheck;
  switch (step.technique) {
    case Tech::XChain:
    case Tech::XYChain:
    case Tech::Aic:
    case Tech::GroupedAic: {
      // Plain techniques tell exactly one chain, which must go from a candidate off to a candidate
      // on.
      if (step.chains.size() != 1) return "a chain step with other than one chain";
      const Chain& c = step.chains[0];
      if (c.links.front().on || !c.links.back().on) return "a chain that does not go from off to on";
      if (std::string f = CheckChain(pos, step, c, true); !f.empty()) return f;
      for (const Link& l : c.links) {
        // An X-chain uses one symbol, only a grouped AIC may hold multi-cell links, and an
        // XY-chain runs through cells with exactly two candidates.
        if (step.technique == Tech::XChain && l.symbol != c.links[0].symbol) return "an X-chain of two symbols";
        if (step.technique != Tech::GroupedAic && l.cells.size() != 1) return "a group outside a grouped chain";
        if (step.technique == Tech::XYChain && CountBits(pos.candidates(l.cells[0])) != 2)
          return "an XY-chain through a cell that is not bivalue";
      }
      // The step must remove at least one candidate and place nothing.
      if (step.removals.empty() || !step.placements.empty()) return "a chain that removes nothing";
      for (const Candidate& r : step.removals)
        if (!EndsRule(pos, c.links.front(), c.links.back(), r))
          return "a removal the chain's ends do not justify: " + CellLabel(r.cell);
      return {};
    }
    case Tech::CellForcing:
    case Tech::UnitForcing: {
      // Each branch is checked as a plain chain and must start on a single-cell candidate that is
      // on; those starts are collected in order.
      std::vector<Candidate> branches;
      for (const Chain& c : step.chains) {
        if (std::string f = CheckChain(pos, step, c, true); !f.empty()) return f;
        if (!c.links.front().on || c.links.front().cells.size() != 1) return "a branch that does not start on a candidate";
        branches.push_back({c.links.front().cells[0], c.links.front().symbol});
      }
      std::vector<Candidate> expected;
      if (step.technique == Tech::CellForcing) {
        // The expected starts are all candidates of the first branch's cell (cell 0 when there are
        // no branches), in bit order. The comparison at 252 needs the same order and no
        // duplicates.
        const int cell = branches.empty() ? 0 : branches[0].cell;
        for (SymbolMask m = pos.candidates(cell); m; m &= m - 1) expected.push_back({cell, FirstSymbol(m)});
      } else {
        // For unit forcing, the expected starts are all places of the first branch's symbol in
        // step.unit, in forEach order.
        const int s = branches.empty() ? 0 : branches[0].symbol;
        if (step.unit < 0) return "a unit forcing step without its unit";
        (kBoard.unitCells[step.unit] & pos.cellsOf(s)).forEach([&](int c) { expected.push_back({c, s}); });
      }
      if (branches != expected) return "branches that are not every candidate of the cell or unit";
      return EndsOnConclusion(step, step.chains.size());
    }
    case Tech::DynamicContradiction:
    case Tech::DynamicDouble:
    case Tech::DynamicCell:
    case Tech::DynamicUnit:
    case Tech::DynamicPlus:
    case Tech::Nested:
    case Tech::NestedPlus:
    case Tech::NestedCell:
    case Tech::NestedUnit:
    case Tech::Nested2: {
      // The branches are the chains no link proves by; they come first, the inner chains after.
      std::vector<bool> inner(step.chains.size(), false);
      for (const Chain& c : step.chains)
        for (const Link& l : c.links)
          if (l.nested >= 0 && l.nested < static_cast<int>(inner.size())) inner[l.nested] = true;
      const std::size_t branches =
          static_cast<std::size_t>(std::find(inner.begin(), inner.end(), true) - inner.begin());
      // From the first inner chain on, every chain must be marked.
      if (std::find(inner.begin() + static_cast<long>(branches), inner.end(), false) != inner.end())
        return "a chain that is neither a branch nor inside one";
      // These nested kinds refute one hypothesis through a single branch.
      const bool oneBranch = step.technique == Tech::Nested || step.technique == Tech::NestedPlus ||
                             step.technique == Tech::Nested2;
      if (oneBranch && branches != 1) return "a nested contradiction with other than one branch";
      // Any other technique ordered at or after Tech::Nested needs exactly one hypothesis per
      // branch: the first link is Assumed and the second is not.
      if (!oneBranch && step.technique >= Tech::Nested) {
        for (std::size_t k = 0; k < branches; ++k)
          if (step.chains[k].links.front().reason != LinkReason::Assumed ||
              (step.chains[k].links.size() > 1 && step.chains[k].links[1].reason == LinkReason::Assumed))
            return "a branch of nested forcing chains with other than one hypothesis";
      }
      if (branches == 0) return "a forcing step without chains";
      for (std::size_t k = 0; k < branches; ++k) {
        const Chain& c = step.chains[k];
        if (std::string f = CheckChain(pos, step, c, false); !f.empty()) return f;
        if (c.links.front().reason != LinkReason::Assumed) return "a branch without its hypothesis";
      }
      // The first branch's last link decides whether this is a contradiction step or a forcing
      // step with a common result.
      const Link& last = step.chains[0].links.back();
      const bool contradiction = last.reason == LinkReason::NoCandidate ||
                                 last.reason == LinkReason::NoPlace || last.reason == LinkReason::Clash;
      if (contradiction) {
        if (branches != 1) return "a contradiction with several branches";
        const Link& h = step.chains[0].links.front();
        const bool on = !step.placements.empty();
        const Candidate w = on ? step.placements[0] : step.removals[0];
        // The single hypothesis must be the conclusion's candidate with the opposite polarity.
        // Supposing it on and reaching a contradiction proves a removal; supposing it off proves a
        // placement.
        if (h.cells != std::vector<int>{w.cell} || h.symbol != w.symbol || h.on == on)
          return "a contradiction that does not prove the hypothesis' opposite";
        return {};
      }
      // Without a contradiction, DynamicContradiction and the one-branch nested kinds are
      // rejected.
      if (step.technique == Tech::DynamicContradiction || oneBranch)
        return "a contradiction step that ends in no contradiction";
      if (branches < 2) return "a forcing step with one branch";
      // The branches cover every case: a candidate on and off, every candidate of a cell, or
      // every place of a symbol in a unit.
      std::vector<Link> hypotheses;
      for (std::size_t k = 0; k < branches; ++k) hypotheses.push_back(step.chains[k].links.front());
      // twoWays means two branches that suppose the same candidate on and off.
      const bool twoWays = branches == 2 && hypotheses[0].cells == hypotheses[1].cells &&
                           hypotheses[0].symbol == hypotheses[1].symbol && hypotheses[0].on != hypotheses[1].on;
      if (!twoWays) {
        for (const Link& h : hypotheses)
          if (!h.on || h.cells.size() != 1) return "a branch that does not suppose a candidate on";
        CellSet cells;
        SymbolMask symbols = 0;
        for (const Link& h : hypotheses) cells.add(h.cells[0]), symbols |= SymbolMaskOf(h.symbol);
        // oneCell means all hypotheses are in one cell, their symbols are exactly that cell's
        // candidates, and no symbol repeats. A cell with {3,8} needs two branches, 3 on and 8 on.
        const bool oneCell = cells.count() == 1 && pos.candidates(cells.first()) == symbols &&
                             hypotheses.size() == static_cast<std::size_t>(CountBits(symbols));
        // oneUnit means one symbol whose places in step.unit are exactly the hypotheses' cells,
        // with one branch per cell.
        const bool oneUnit = CountBits(symbols) == 1 && step.unit >= 0 &&
                             (kBoard.unitCells[step.unit] & pos.cellsOf(FirstSymbol(symbols))) == cells &&
                             hypotheses.size() == static_cast<std::size_t>(cells.count());
        if (!oneCell && !oneUnit) return "branches that do not cover a cell or a unit";
      }
      return EndsOnConclusion(step, branches);
    }
    // Techniques without chains are not judged here and pass.
    default: return {};
  }
}

namespace chaincheck {

inline bool IsEnd(const Link& l) {
  return l.reason == LinkReason::NoCandidate || l.reason == LinkReason::NoPlace ||
         l.reason == LinkReason::Clash;
}

// The shape of one chain of a tree: its premise supposed, its links implied, its end agreeing
// with its last link, and every nested chain under exactly one link it proves.
inline std::string CheckShape(const ChainTree& t, bool nestedChain, int depth) {
  // Recursion stops past eight levels of branches or nested chains.
  if (depth > 8) return "nested chains too deep";
  for (const Link& l : t.premise)
    if (l.reason != LinkReason::Assumed) return "a premise that is not supposed: " + Name(l);
  // A tree of branches has no links of its own and a Common end, and its premise lists each
  // branch's case in order. Each branch is a plain tree that takes exactly its case and ends on a
  // Result.
  if (!t.branches.empty()) {
    if (!t.links.empty() || !t.nested.empty()) return "a tree of branches with links of its own";
    if (t.end != ChainEnd::Common) return "branches without a common end";
    if (t.premise.size() != t.branches.size()) return "a premise that is not the branches' cases";
    for (std::size_t k = 0; k < t.branches.size(); ++k) {
      const ChainTree& b = t.branches[k];
      if (!b.branches.empty()) return "a branch of branches";
      if (b.premise.size() != 1 || !Same(b.premise[0], t.premise[k])) return "a branch that does not take its case";
      if (std::string f = CheckShape(b, false, depth + 1); !f.empty()) return f;
      if (b.end != ChainEnd::Result) return "a branch that does not end on a result";
    }
    return {};
  }
  // A chain tree needs a premise and links, and no link after the premise may be supposed.
  if (t.links.empty()) return "a chain without links";
  if (t.premise.empty()) return "a chain without premise";
  for (const Link& l : t.links)
    if (l.reason == LinkReason::Assumed) return "a supposed link after the premise: " + Name(l);
  const bool contradiction = IsEnd(t.links.back());
  // The end is Contradiction exactly when the last link is terminal, and a nested chain must end
  // that way.
  if (contradiction != (t.end == ChainEnd::Contradiction)) return "an end that is not the last link's";
  if (nestedChain && !contradiction) return "a nested chain that ends in no contradiction";
  // A link is Chained exactly when it has a nested index. Each nested chain must be named by
  // exactly one link.
  std::vector<int> uses(t.nested.size(), 0);
  for (const Link& l : t.links) {
    if ((l.reason == LinkReason::Chained) != (l.nested >= 0)) return "a chained link without its chain: " + Name(l);
    if (l.nested < 0) continue;
    if (l.nested >= static_cast<int>(t.nested.size())) return "a link proved by a missing chain: " + Name(l);
    ++uses[l.nested];
  }
  for (std::size_t k = 0; k < t.nested.size(); ++k) {
    if (uses[k] != 1) return "a nested chain under no link, or under several";
    if (std::string f = CheckShape(t.nested[k], true, depth + 1); !f.empty()) return f;
  }
  return {};
}

// The judge's own flattening: the chains a record would hold, top chains (or branches) first,
// nested chains after them, named by their index as the record names them.
inline void Flatten(const ChainTree& t, std::size_t at, std::vector<Chain>& chains) {
  // Chain `at` gets the premise followed by the links. For each link naming a nested chain in
  // range, the next slot is reserved at the end before recursing, so deeper chains follow it, and
  // the link is renumbered to that slot. The result is stored by index at the end because
  // emplace_back may reallocate `chains`.
  Chain c;
  c.links = t.premise;
  for (Link l : t.links) {
    if (l.nested >= 0 && l.nested < static_cast<int>(t.nested.size())) {
      const std::size_t inner = chains.size();
      chains.emplace_back();
      Flatten(t.nested[l.nested], inner, chains);
      l.nested = static_cast<int>(inner);
    }
    c.links.push_back(std::move(l));
  }
  chains[at] = std::move(c);
}

}  // namespace chaincheck

// A step's chains told as trees (as ChainTrees reads them from the record, or as a reader reads
// them back from explain --json): each tree must have the shape of its technique, branch by
// branch, and the chains it holds must be what the judge accepts in a record, link by link.
// A unit's forcing step read back without its unit is judged on the unit whose places its
// branches take, when one exists.
inline std::string CheckTrees(const Position& pos, const Step& step, const std::vector<ChainTree>& trees) {
  using namespace chaincheck;
  if (trees.empty()) return "a step without chains";
  // Depends on enum order: plain techniques lie from XChain to GroupedAic, AlsXz excepted, and
  // forcing techniques lie from CellForcing onward.
  const bool plain = step.technique >= Tech::XChain && step.technique <= Tech::GroupedAic &&
                     step.technique != Tech::AlsXz;
  const bool colours = step.technique == Tech::SimpleColours || step.technique == Tech::MultiColours;
  const bool forcing = step.technique >= Tech::CellForcing;
  if (forcing && trees.size() != 1) return "a forcing step told as several trees";
  std::vector<const ChainTree*> top;
  for (const ChainTree& t : trees) {
    if (std::string f = CheckShape(t, false, 0); !f.empty()) return f;
    // A plain chain starts from one supposed candidate that is off, and either end may hold.
    if (plain && (t.end != ChainEnd::Either || t.premise.size() != 1 || t.premise[0].on))
      return "a plain chain that does not start from a candidate off";
    if (colours && t.end != ChainEnd::Colours) return "colours that do not end on their colours";
    if (forcing && t.end != ChainEnd::Common && t.end != ChainEnd::Contradiction)
      return "a forcing step that ends in neither a common result nor a contradiction";
    if (!t.branches.empty() && !forcing) return "branches outside a forcing step";
    // Top chains are the tree itself, or its branches when it has any. They fill slots 0 to n-1,
    // so nested chains land after them, which is the layout CheckStep expects.
    if (t.branches.empty()) top.push_back(&t);
    for (const ChainTree& b : t.branches) top.push_back(&b);
  }
  Step flat = step;
  // The top slots are presized so that Flatten can write chains[k] directly.
  flat.chains.assign(top.size(), Chain{});
  for (std::size_t k = 0; k < top.size(); ++k) Flatten(*top[k], k, flat.chains);
  // Without a unit, the cells of the first tree's premise are collected. Each of the first premise
  // cell's three units whose places of that symbol are exactly those cells becomes the unit, and
  // the last match wins.
  if (flat.unit < 0 && (step.technique == Tech::UnitForcing || forcing) && !trees[0].premise.empty()) {
    const Link& first = trees[0].premise[0];
    CellSet cells;
    for (const Link& l : trees[0].premise)
      for (int c : l.cells) cells.add(c);
    if (first.cells.size() == 1)
      for (int k = 0; k < 3; ++k) {
        const int u = kBoard.unitsOf[first.cells[0]][k];
        if ((kBoard.unitCells[u] & pos.cellsOf(first.symbol)) == cells) flat.unit = u;
      }
  }
  // The flattened copy is judged; the caller's step is left unchanged.
  return CheckStep(pos, flat);
}

}  // namespace tavelo::testing
