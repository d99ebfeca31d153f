/*
 * Holds the two tables of step kinds, the cascade's rows and the ladder's rungs, and turns them
 * into lookups and one search. Compile-time checks require the rungs to be sorted by weight and
 * the two tables together to count kTechCount rows. Name, identifier, weight and identifier-to-id
 * lookups scan the cascade first, then the rungs. FindLadderStep tries the rungs from the
 * lightest, skips those the options rule out, and returns the first step any of them finds.
 * NewStep starts a step with its kind and that kind's table weight.
 */
#include "solver/Ladder.h"

#include "solver/LadderTools.h"

namespace tavelo {

namespace {

// Parameters of a technique bound into a plain function for the table.
template <int Size, int Form>
bool Fish(const Position& p, const LadderOptions& options, Step& out) {
  // Size and Form are template arguments, so each pair becomes a separate plain function whose
  // address fits LadderFunction: Fish<3, 1> is the finned swordfish rung and Fish<2, 2> the
  // sashimi X-wing.
  return FindFish(p, Size, Form, options, out);
}
// The set searches take no options. The unnamed parameter exists only so the function matches
// LadderFunction.
template <int Size>
bool Naked(const Position& p, const LadderOptions&, Step& out) {
  return FindNakedSet(p, Size, out);
}
template <int Size>
bool Hidden(const Position& p, const LadderOptions&, Step& out) {
  return FindHiddenSet(p, Size, out);
}
// Type is passed straight through as FindUniqueRectangle's type. The table lists types 1, 2, 4 and
// then 3, in weight order (45, 46, 46, 48).
template <int Type>
bool Rectangle(const Position& p, const LadderOptions&, Step& out) {
  return FindUniqueRectangle(p, Type, out);
}

// clang-format off
constexpr CascadeRow kCascade[] = {
  {Tech::FullHouse, "full-house", "Dernière case libre d'une unité", 10},
  {Tech::HiddenSingleRegion, "isolated-region", "Candidat isolé dans une région", 12},
  {Tech::HiddenSingleLine, "isolated-line", "Candidat isolé sur une ligne ou une colonne", 15},
  {Tech::NakedSingle, "single", "Elimination simple de candidats", 23},
  {Tech::Pointing, "pointing", "Doublons alignés seuls dans une région", 26},
  {Tech::Claiming, "claiming", "Doublons alignés seuls sur une ligne ou une colonne", 28},
  {Tech::NakedPair, "pairs", "Utilisation des jumeaux", 30},
  {Tech::HiddenPair, "hidden-pairs", "Dégraissage des jumeaux cachés", 34},
  {Tech::NakedTriple, "triples", "Elimination grâce aux triplets", 36},
  {Tech::HiddenTriple, "hidden-triples", "Dégraissage des triplets cachés", 40},
  {Tech::CascadeUniqueness, "uniqueness", "Application du principe d'unicité", 45},
  {Tech::NakedQuad, "quadruplets", "Elimination grâce aux quadruplets", 50},
  {Tech::HiddenQuad, "hidden-quadruplets", "Dégraissage des quadruplets cachés", 54},
};

// Ordered by weight; at equal weight the cheaper search first.
constexpr LadderRow kRungs[] = {
  {Tech::LockedRegion, "locked-region", "Candidats alignés seuls dans une région", 26, FindLockedRegion},
  {Tech::LockedLine, "locked-line", "Candidats alignés seuls sur une ligne ou une colonne", 28, FindLockedLine},
  {Tech::XWing, "x-wing", "X-wing", 32, Fish<2, 0>},
  {Tech::FinnedXWing, "finned-x-wing", "X-wing à nageoire", 34, Fish<2, 1>},
  {Tech::SashimiXWing, "sashimi-x-wing", "X-wing sashimi", 35, Fish<2, 2>},
  {Tech::Swordfish, "swordfish", "Swordfish", 38, Fish<3, 0>},
  {Tech::Skyscraper, "skyscraper", "Gratte-ciel", 40, FindSkyscraper},
  {Tech::FinnedSwordfish, "finned-swordfish", "Swordfish à nageoire", 40, Fish<3, 1>},
  {Tech::TwoStringKite, "two-string-kite", "Cerf-volant", 41, FindTwoStringKite},
  {Tech::SashimiSwordfish, "sashimi-swordfish", "Swordfish sashimi", 41, Fish<3, 2>},
  {Tech::TurbotFish, "turbot-fish", "Turbot", 42, FindTurbotFish},
  {Tech::XYWing, "xy-wing", "XY-wing", 42, FindXYWing},
  {Tech::EmptyRectangle, "empty-rectangle", "Rectangle vide", 43, FindEmptyRectangle},
  {Tech::XYZWing, "xyz-wing", "XYZ-wing", 44, FindXYZWing},
  {Tech::WWing, "w-wing", "W-wing", 44, FindWWing},
  {Tech::UniqueRectangle1, "unique-rectangle-1", "Rectangle unique (type 1)", 45, Rectangle<1>, true},
  {Tech::UniqueRectangle2, "unique-rectangle-2", "Rectangle unique (type 2)", 46, Rectangle<2>, true},
  {Tech::UniqueRectangle4, "unique-rectangle-4", "Rectangle unique (type 4)", 46, Rectangle<4>, true},
  {Tech::WXYZWing, "wxyz-wing", "WXYZ-wing", 46, FindWXYZWing},
  {Tech::UniqueRectangle3, "unique-rectangle-3", "Rectangle unique (type 3)", 48, Rectangle<3>, true},
  {Tech::SimpleColours, "simple-colours", "Coloriage simple", 48, FindSimpleColours},
  {Tech::Jellyfish, "jellyfish", "Jellyfish", 52, Fish<4, 0>},
  {Tech::FinnedJellyfish, "finned-jellyfish", "Jellyfish à nageoire", 54, Fish<4, 1>},
  {Tech::SashimiJellyfish, "sashimi-jellyfish", "Jellyfish sashimi", 55, Fish<4, 2>},
  {Tech::Bug1, "bug-1", "BUG+1", 56, FindBug1, true},
  {Tech::NakedSet5, "quintuplets", "Quintuplets", 56, Naked<5>},
  {Tech::HiddenSet5, "hidden-quintuplets", "Quintuplets cachés", 58, Hidden<5>},
  {Tech::Fish5, "fish-5", "Poisson de 5", 58, Fish<5, 0>},
  {Tech::NakedSet6, "sextuplets", "Sextuplets", 60, Naked<6>},
  {Tech::FinnedFish5, "finned-fish-5", "Poisson de 5 à nageoire", 60, Fish<5, 1>},
  {Tech::SashimiFish5, "sashimi-fish-5", "Poisson de 5 sashimi", 61, Fish<5, 2>},
  {Tech::HiddenSet6, "hidden-sextuplets", "Sextuplets cachés", 62, Hidden<6>},
  {Tech::Fish6, "fish-6", "Poisson de 6", 62, Fish<6, 0>},
  {Tech::MultiColours, "multi-colours", "Coloriage multiple", 62, FindMultiColours},
  {Tech::NakedSet7, "septuplets", "Septuplets", 64, Naked<7>},
  {Tech::FinnedFish6, "finned-fish-6", "Poisson de 6 à nageoire", 64, Fish<6, 1>},
  {Tech::XChain, "x-chain", "Chaîne X", 65, FindXChain},
  {Tech::SashimiFish6, "sashimi-fish-6", "Poisson de 6 sashimi", 65, Fish<6, 2>},
  {Tech::HiddenSet7, "hidden-septuplets", "Septuplets cachés", 66, Hidden<7>},
  {Tech::Fish7, "fish-7", "Poisson de 7", 66, Fish<7, 0>},
  {Tech::XYChain, "xy-chain", "Chaîne XY", 66, FindXYChain},
  {Tech::NakedSet8, "octuplets", "Octuplets", 68, Naked<8>},
  {Tech::FinnedFish7, "finned-fish-7", "Poisson de 7 à nageoire", 68, Fish<7, 1>},
  {Tech::SashimiFish7, "sashimi-fish-7", "Poisson de 7 sashimi", 69, Fish<7, 2>},
  {Tech::HiddenSet8, "hidden-octuplets", "Octuplets cachés", 70, Hidden<8>},
  {Tech::Fish8, "fish-8", "Poisson de 8", 70, Fish<8, 0>},
  {Tech::AlsXz, "als-xz", "ALS-XZ", 70, FindAlsXz},
  {Tech::Aic, "aic", "Chaîne alternée", 70, FindAic},
  {Tech::FinnedFish8, "finned-fish-8", "Poisson de 8 à nageoire", 72, Fish<8, 1>},
  {Tech::GroupedAic, "grouped-aic", "Chaîne alternée groupée", 72, FindGroupedAic},
  {Tech::SashimiFish8, "sashimi-fish-8", "Poisson de 8 sashimi", 73, Fish<8, 2>},
  {Tech::CellForcing, "cell-forcing-chains", "Chaînes forcées depuis une case", 80, FindCellForcing},
  {Tech::UnitForcing, "unit-forcing-chains", "Chaînes forcées depuis une unité", 82, FindUnitForcing},
  {Tech::DynamicContradiction, "dynamic-contradiction", "Chaîne forcée dynamique jusqu'à une contradiction", 85, FindDynamicContradiction},
  {Tech::DynamicDouble, "dynamic-double", "Chaînes forcées dynamiques d'un candidat", 87, FindDynamicDouble},
  {Tech::DynamicCell, "dynamic-cell", "Chaînes forcées dynamiques depuis une case", 88, FindDynamicCell},
  {Tech::DynamicUnit, "dynamic-unit", "Chaînes forcées dynamiques depuis une unité", 89, FindDynamicUnit},
  {Tech::DynamicPlus, "dynamic-plus", "Chaînes forcées dynamiques étendues", 93, FindDynamicPlus},
  {Tech::Nested, "nested", "Chaînes forcées imbriquées", 98, FindNested},
  {Tech::NestedPlus, "nested-plus", "Chaînes forcées imbriquées étendues", 100, FindNestedPlus, false, true},
  {Tech::NestedUnit, "nested-unit", "Chaînes forcées imbriquées depuis une unité", 102, FindNestedUnit, false, true},
  {Tech::NestedCell, "nested-cell", "Chaînes forcées imbriquées depuis une case", 102, FindNestedCell, false, true},
  {Tech::Nested2, "nested-2", "Chaînes forcées imbriquées sur deux niveaux", 106, FindNested2, false, true},
};
// clang-format on

constexpr bool Ordered() {
  // Equal neighbours pass, since only a strict drop fails. The run 40, 40, 41, 41, 42, 42 is
  // accepted, but a 39 placed after a 40 stops the build.
  for (std::size_t i = 1; i < std::size(kRungs); ++i)
    if (kRungs[i].weight < kRungs[i - 1].weight) return false;
  return true;
}
static_assert(Ordered(), "the ladder goes from the easiest rung up");
// Only the row counts are compared, not the ids themselves, so each new Tech needs a row in one of
// the two tables to keep the totals equal.
static_assert(std::size(kCascade) + std::size(kRungs) == kTechCount,
              "every kind of step has a row");

}  // namespace

// Both spans view static arrays, so they stay valid for the whole program.
std::span<const CascadeRow> CascadeSteps() { return kCascade; }
std::span<const LadderRow> LadderRows() { return kRungs; }

namespace {
// The cascade is searched before the rungs, and the first row with a matching id is used. An id in
// neither table gets empty strings and weight 0. The return type comes from f, so each caller's
// lambda returns the same type on all three paths.
template <typename F>
auto WithRow(Tech id, F f) {
  for (const CascadeRow& r : kCascade)
    if (r.id == id) return f(r.identifier, r.name, r.weight);
  for (const LadderRow& r : kRungs)
    if (r.id == id) return f(r.identifier, r.name, r.weight);
  return f("", "", 0);
}
}  // namespace

std::string_view TechName(Tech id) {
  return WithRow(id, [](const char*, const char* name, int) { return std::string_view(name); });
}
std::string_view TechIdentifier(Tech id) {
  return WithRow(id, [](const char* ident, const char*, int) { return std::string_view(ident); });
}
int TechWeight(Tech id) {
  return WithRow(id, [](const char*, const char*, int weight) { return weight; });
}

// Compares the contents of the string_view with each row's identifier, not pointers, and returns
// nullopt when no row matches.
std::optional<Tech> TechByIdentifier(std::string_view identifier) {
  for (const CascadeRow& r : kCascade)
    if (identifier == r.identifier) return r.id;
  for (const LadderRow& r : kRungs)
    if (identifier == r.identifier) return r.id;
  return std::nullopt;
}

// Counts the thresholds that links strictly exceeds. For 10 links, 4, 6 and 8 are passed, giving
// 3. Exactly 4 links gives 0, and anything above 512 gives the maximum of 15.
int LengthBonus(int links) {
  static constexpr int kSteps[] = {4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512};
  int bonus = 0;
  for (int t : kSteps) bonus += links > t;
  return bonus;
}

// Works on a copy of the options so that it can install its own scratch without touching the
// caller's. That scratch lives only for this call, so what the rungs share is dropped on return
// unless the caller supplied one.
bool FindLadderStep(const Position& position, const LadderOptions& given, Step& out,
                    std::optional<Tech> last) {
  LadderScratch own;
  LadderOptions options = given;
  if (!options.scratch) options.scratch = &own;
  for (const LadderRow& row : kRungs) {
    // Cancellation is checked before every rung. A cancelled search reports nothing found, the
    // same as a search that found nothing.
    if (options.cancelled()) return false;
    // A rung that is ruled out still counts as the limit. If `last` names a skipped uniqueness or
    // deep rung, the search stops there instead of going on to heavier rungs.
    if ((row.uniqueness && !options.uniqueness) || (row.deep && !options.deeper)) {
      if (last && row.id == *last) break;
      continue;
    }
    // The first rung that succeeds wins. Its step is left in `out`, and no heavier rung is tried.
    if (row.find(position, options, out)) return true;
    // `last` is inclusive: its rung is tried before the loop ends. With `last` set to Swordfish,
    // the six rungs from LockedRegion to Swordfish run.
    if (last && row.id == *last) break;
  }
  return false;
}

namespace ladder {
// The weight is the row's base weight (0 for an id with no row). A caller that scores chain length
// adds to it separately.
Step NewStep(Tech id) {
  Step s;
  s.technique = id;
  s.weight = TechWeight(id);
  return s;
}
}  // namespace ladder

}  // namespace tavelo
