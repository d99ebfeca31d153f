#pragma once
// One deduction as data: what a technique found, what it changes, and what a display needs to
// show it (the cells to colour, and for chains their links in order). Its sentence is made from
// it by Describe, in one place per technique.

#include <cstdint>
#include <string>
#include <vector>

#include "solver/Position.h"

namespace tavelo {

// Every kind of step the explanation rates: the cascade's, by the step they make, then the
// techniques beyond it. Ladder.h gives each its name, its weight and its function.
enum class Tech : std::uint8_t {
  // The cascade's ten, by what their step does.
  FullHouse,           // the last open cell of a unit
  HiddenSingleRegion,  // isolated candidate, the only place in a region
  HiddenSingleLine,    // isolated candidate, the only place in a row or a column
  NakedSingle,         // simple elimination leaves one candidate
  Pointing,            // aligned pair confined to a region: the rest of the line loses it
  Claiming,            // aligned pair confined to a line: the rest of the region loses it
  NakedPair,
  HiddenPair,
  NakedTriple,
  HiddenTriple,
  CascadeUniqueness,   // the cascade's uniqueness rule
  NakedQuad,
  HiddenQuad,
  // Locked candidates of three or four places, which the cascade's aligned pairs leave.
  LockedRegion,        // confined to a region: the rest of the line loses it
  LockedLine,          // confined to a line: the rest of the region loses it
  // Fish on one symbol, sizes 2 to 8, each plain, finned and sashimi: XWing + 3 * (size - 2)
  // + form.
  XWing,
  FinnedXWing,
  SashimiXWing,
  Swordfish,
  FinnedSwordfish,
  SashimiSwordfish,
  Jellyfish,
  FinnedJellyfish,
  SashimiJellyfish,
  Fish5,
  FinnedFish5,
  SashimiFish5,
  Fish6,
  FinnedFish6,
  SashimiFish6,
  Fish7,
  FinnedFish7,
  SashimiFish7,
  Fish8,
  FinnedFish8,
  SashimiFish8,
  // One-symbol patterns.
  Skyscraper,
  TwoStringKite,
  TurbotFish,
  EmptyRectangle,
  // Wings.
  XYWing,
  XYZWing,
  WWing,
  WXYZWing,
  // Naked and hidden sets of 5 to 8 cells.
  NakedSet5,
  HiddenSet5,
  NakedSet6,
  HiddenSet6,
  NakedSet7,
  HiddenSet7,
  NakedSet8,
  HiddenSet8,
  // Uniqueness patterns (only on a grid known to have one solution).
  UniqueRectangle1,
  UniqueRectangle2,
  UniqueRectangle3,
  UniqueRectangle4,
  Bug1,
  // Colouring.
  SimpleColours,
  MultiColours,
  // Chains.
  XChain,
  XYChain,
  AlsXz,
  Aic,
  GroupedAic,
  // Forcing chains, the last resort.
  CellForcing,
  UnitForcing,
  DynamicContradiction,
  DynamicDouble,
  DynamicCell,
  DynamicUnit,
  DynamicPlus,
  Nested,
  // Deeper nesting, where the nested chains above find nothing.
  NestedPlus,  // every hypothesis, both ways, with locked candidates, inner proofs both ways
  NestedCell,  // every candidate of a cell, each followed with nested proofs, to one conclusion
  NestedUnit,  // every place of a symbol in a unit, the same way
  Nested2,     // inner proofs that are themselves nested chains
};
inline constexpr int kTechCount = static_cast<int>(Tech::Nested2) + 1;

inline constexpr Tech FishTech(int size, int form) {
  return static_cast<Tech>(static_cast<int>(Tech::XWing) + 3 * (size - 2) + form);
}

// Why a link of a chain holds.
enum class LinkReason : std::uint8_t {
  Assumed,     // the chain's start, supposed true (on) or false (off)
  SameCell,    // off: the cell holds another symbol of an earlier link
  SameUnit,    // off: a cell (or group) the link sees holds the symbol
  OnlyInCell,  // on: the cell has no other candidate left
  OnlyInUnit,  // on: the unit has no other place left for the symbol
  Locked,      // off: the unit's places for the symbol all lie in a line or region of `unit`
  Chained,     // on or off: a whole forcing chain, nested inside this one, proves it
  NoCandidate, // the end of a contradiction: the cell has no candidate left
  NoPlace,     // the end of a contradiction: the unit has no place left for the symbol
  Clash,       // the end of a contradiction: the candidate would be both on and off
};

// One node of a chain: a candidate, or a group of cells (of one line within one region) where
// the symbol is (on) or is not (off).
struct Link {
  std::vector<int> cells;
  int symbol = 0;
  bool on = false;
  LinkReason reason = LinkReason::Assumed;
  int unit = -1;  // OnlyInUnit, Locked: the unit whose places decide
  // The earlier links of the same chain it follows from; empty for a plain chain, where each
  // link follows from the one before.
  std::vector<int> from;
  // Chained: the step's chain (an index of Step::chains) that proves it; its last link
  // contradicts the link of this chain named in `from`.
  int nested = -1;
};

// A chain of links from its start; a forcing chain has one per branch.
struct Chain {
  std::vector<Link> links;
};

// How a chain ends.
enum class ChainEnd : std::uint8_t {
  Either,         // a plain chain: its first link is on or its last is; what both rule out goes
  Colours,        // a cluster of two colours: one colour holds; what both see goes
  Result,         // a branch: what its hypothesis forces, the same in every branch of the step
  Common,         // a forcing step of several branches: what every branch forces holds
  Contradiction,  // its last link is a contradiction: what it supposes cannot hold
};

// A chain as a reader follows it: what it supposes, what follows link by link, each branch of a
// forcing step as a chain of its own, a link proved by a whole chain with that chain inside it,
// and how it ends. A step's chains are recorded flat (the links a display marks, one chain per
// branch, a nested chain named by its index); ChainTrees reads the trees from that record.
struct ChainTree {
  // Supposed: a hypothesis, several at once (inside a nested chain), or, for a step of several
  // branches, the cases the branches take one by one.
  std::vector<Link> premise;
  // What follows, in order. A link's `from` numbers the premise first, then these links; its
  // `nested` is an index of `nested` below.
  std::vector<Link> links;
  std::vector<ChainTree> branches;
  std::vector<ChainTree> nested;
  ChainEnd end = ChainEnd::Result;
};

// A tree's size as its sentence tells it: links (every chain's, branches and nested chains
// included), branches and nested chains.
struct TreeSize {
  int links = 0, branches = 0, nested = 0;
};
TreeSize SizeOf(const ChainTree& tree);

// The longest sentence Describe writes for a step beyond the cascade, in characters: a longer
// one is told in short (its technique, premise, conclusion and the chain's size), the whole
// chain staying in the record.
inline constexpr int kLongestSentence = 300;

struct Step {
  Tech technique = Tech::NakedSingle;
  // The step's weight on the rating scale, in tenths (32 is 3.2): the technique's, plus what a
  // long chain adds.
  int weight = 0;
  int unit = -1;                 // the unit the step is about, when it has one (0-47)
  std::vector<int> symbols;      // the symbols it is about
  std::vector<int> baseUnits;    // fish: base lines; sets: the unit
  std::vector<int> coverUnits;   // fish: cover lines
  std::vector<int> causes;       // the cells that make the pattern
  std::vector<int> targets;      // the cells it changes
  std::vector<int> fins;         // finned fish: the fins
  std::vector<std::vector<int>> groups;  // ALS: the cells of each set
  std::vector<Candidate> placements;
  std::vector<Candidate> removals;
  std::vector<Chain> chains;     // chains, colours (on and off) and forcing chains
  // A step of the cascade's ten: which of them made it (an index of TechniquesUsed), -1 for
  // the techniques beyond it. Its record then holds what its log line names, in the line's
  // order: `symbols` as written, `causes` as named, `targets` and `removals` the cell and
  // symbol the line takes away (the first of them; a hidden set names its cell by removal).
  int cascade = -1;
  // A sentence already made (a step read back from elsewhere); empty: Describe makes it.
  std::string sentence;
};

// The French sentence of a step, as the step-by-step log writes it.
std::string Describe(const Step& step);

// The step's chains as trees: one per chain that no link names as its proof, a forcing step of
// several branches as one tree whose branches they are. Empty for a step without chains.
std::vector<ChainTree> ChainTrees(const Step& step);

// The step's chains link by link, as a reader follows them (`explain --detail`): a line per
// link, branch, nested chain and conclusion, each with its depth in the tree.
struct TreeLine {
  int depth = 0;
  std::string text;
};
std::vector<TreeLine> DescribeChains(const Step& step);

// Applies the step's placements and removals to the position.
void Apply(const Step& step, Position& position);

}  // namespace tavelo
