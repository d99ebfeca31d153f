#pragma once
// The second ladder: the techniques a player uses beyond the cascade's ten, from X-wings to
// forcing chains, in one table ordered by difficulty, and the weights of every kind of step on
// one rating scale (the ten's included). Each technique reads a position and returns the first
// step it finds there; none changes the position.

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "solver/Position.h"
#include "solver/Step.h"

namespace tavelo {

// What the techniques work out once for a position and share between their rungs (and, for
// the forcing chains, with the next positions of an explanation).
struct ForcingMemory;
struct FishMemory;
struct NestedMemory;
struct LadderScratch {
  std::shared_ptr<ForcingMemory> forcing;
  std::shared_ptr<FishMemory> fish;
  std::shared_ptr<NestedMemory> nested;
};

struct LadderOptions {
  // The grid is known to have exactly one solution: the uniqueness patterns may be used.
  bool uniqueness = false;
  // Shared between the rungs of one search; FindLadderStep brings its own when none is given.
  LadderScratch* scratch = nullptr;
  // Set from elsewhere (a time limit) to have the searches give up: they look at it often and
  // return nothing found.
  const std::atomic<bool>* cancel = nullptr;
  bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
  // The deeper nested chains may be used: searches of seconds where everything else takes
  // milliseconds, for an explanation that asks for them (explain, rate), not for a hint.
  bool deeper = false;
};

using LadderFunction = bool (*)(const Position&, const LadderOptions&, Step&);

// One rung of the ladder.
struct LadderRow {
  Tech id;
  const char* identifier;  // for the command line: "x-wing", "xy-chain"…
  const char* name;        // as a report names it
  int weight;              // tenths of the scale; chains add for their length
  LadderFunction find;
  bool uniqueness = false;  // a uniqueness pattern: used only on a grid with one solution
  bool deep = false;        // a deeper nested chain: used only when LadderOptions::deeper
};

// The kinds of step of the cascade's ten, with their weights.
struct CascadeRow {
  Tech id;
  const char* identifier;
  const char* name;
  int weight;
};

// The rows of the cascade's steps, and the ladder's rungs from the easiest.
std::span<const CascadeRow> CascadeSteps();
std::span<const LadderRow> LadderRows();

// The name, identifier and weight of any kind of step.
std::string_view TechName(Tech id);
std::string_view TechIdentifier(Tech id);
int TechWeight(Tech id);
std::optional<Tech> TechByIdentifier(std::string_view identifier);

// The first step of the ladder from its first rung (the easiest), at most up to the rung of
// `last` when given: true with the step in `out`.
bool FindLadderStep(const Position& position, const LadderOptions& options, Step& out,
                    std::optional<Tech> last = std::nullopt);

// What a long chain adds to its technique's weight, in tenths, for a chain of `links` nodes.
int LengthBonus(int links);

// The techniques, family by family.
bool FindLockedRegion(const Position& p, const LadderOptions&, Step& out);
bool FindLockedLine(const Position& p, const LadderOptions&, Step& out);
// form 0 (plain), 1 (finned), 2 (sashimi).
bool FindFish(const Position& p, int size, int form, const LadderOptions& options, Step& out);
bool FindSkyscraper(const Position& p, const LadderOptions&, Step& out);
bool FindTwoStringKite(const Position& p, const LadderOptions&, Step& out);
bool FindTurbotFish(const Position& p, const LadderOptions&, Step& out);
bool FindEmptyRectangle(const Position& p, const LadderOptions&, Step& out);
bool FindXYWing(const Position& p, const LadderOptions&, Step& out);
bool FindXYZWing(const Position& p, const LadderOptions&, Step& out);
bool FindWWing(const Position& p, const LadderOptions&, Step& out);
bool FindWXYZWing(const Position& p, const LadderOptions&, Step& out);
bool FindNakedSet(const Position& p, int size, Step& out);
bool FindHiddenSet(const Position& p, int size, Step& out);
bool FindUniqueRectangle(const Position& p, int type, Step& out);
bool FindBug1(const Position& p, const LadderOptions&, Step& out);
bool FindSimpleColours(const Position& p, const LadderOptions&, Step& out);
bool FindMultiColours(const Position& p, const LadderOptions&, Step& out);
bool FindXChain(const Position& p, const LadderOptions&, Step& out);
bool FindXYChain(const Position& p, const LadderOptions&, Step& out);
bool FindAlsXz(const Position& p, const LadderOptions&, Step& out);
bool FindAic(const Position& p, const LadderOptions&, Step& out);
bool FindGroupedAic(const Position& p, const LadderOptions&, Step& out);
bool FindCellForcing(const Position& p, const LadderOptions&, Step& out);
bool FindUnitForcing(const Position& p, const LadderOptions&, Step& out);
bool FindDynamicContradiction(const Position& p, const LadderOptions&, Step& out);
bool FindDynamicDouble(const Position& p, const LadderOptions&, Step& out);
bool FindDynamicCell(const Position& p, const LadderOptions&, Step& out);
bool FindDynamicUnit(const Position& p, const LadderOptions&, Step& out);
bool FindDynamicPlus(const Position& p, const LadderOptions&, Step& out);
bool FindNested(const Position& p, const LadderOptions&, Step& out);
// The deeper nested chains (LadderNested.cpp), each search bounded by kNestedBudget.
bool FindNestedPlus(const Position& p, const LadderOptions&, Step& out);
bool FindNestedCell(const Position& p, const LadderOptions&, Step& out);
bool FindNestedUnit(const Position& p, const LadderOptions&, Step& out);
bool FindNested2(const Position& p, const LadderOptions&, Step& out);

// What one search of the deeper nested chains may spend, in hypotheses followed (a run of
// Propagation each): past it, the rung gives up and finds nothing.
inline constexpr long kNestedBudget = 3'000'000;

}  // namespace tavelo
