// Whole explanations: on the project's grids and a sample of the public corpus, the cascade and
// the second ladder finish every puzzle without a guess, every placement and removal agrees with
// the solution, every chain holds link by link (ChainCheck.h), and the rating is the weight of
// the hardest step. On grids with several solutions the ladder, kept from uniqueness, never
// claims a finished grid. The whole corpus is the benchmark's (bench/LadderBench.cpp).

#include "solver/Explain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <tuple>
#include <string>

#include "solver/ExactSolver.h"
#include "solver/Hint.h"
#include "tests/solver/ChainCheck.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

bool UsesUniqueness(Tech t) {
  return t == Tech::CascadeUniqueness || t == Tech::Bug1 ||
         (t >= Tech::UniqueRectangle1 && t <= Tech::UniqueRectangle4);
}

int Characters(const std::string& text) {
  int n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// Checks every step of the explanation against the solution and the judge of chains, replaying
// it from the start; returns how many steps came from the second ladder.
int CheckExplanation(const std::string& puzzle, const Explanation& e, const std::string& solution) {
  Position p = Position::FromText(puzzle);
  int ladder = 0;
  int hardest = 0;
  for (const Step& s : e.steps) {
    SCOPED_TRACE(Describe(s));
    EXPECT_FALSE(s.placements.empty() && s.removals.empty());
    for (const Candidate& c : s.placements) EXPECT_EQ(SymbolChar(c.symbol), solution[c.cell]) << CellLabel(c.cell);
    for (const Candidate& c : s.removals) {
      EXPECT_NE(SymbolChar(c.symbol), solution[c.cell]) << CellLabel(c.cell);
      EXPECT_TRUE(p.has(c.cell, c.symbol)) << CellLabel(c.cell);
    }
    EXPECT_EQ(testing::CheckStep(p, s), "");
    // The same chains read as trees hold too, and keep every link of the record.
    if (!s.chains.empty()) {
      const std::vector<ChainTree> trees = ChainTrees(s);
      EXPECT_EQ(testing::CheckTrees(p, s, trees), "");
      std::size_t links = 0, told = 0;
      for (const Chain& c : s.chains) links += c.links.size();
      for (const ChainTree& t : trees) told += static_cast<std::size_t>(SizeOf(t).links);
      EXPECT_EQ(told, links);
    }
    EXPECT_GE(s.weight, TechWeight(s.technique));
    EXPECT_FALSE(Describe(s).empty());
    EXPECT_LE(Characters(Describe(s)), kLongestSentence);
    if (s.sentence.empty()) ++ladder;
    hardest = std::max(hardest, s.weight);
    Apply(s, p);
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(p, e.end);
  EXPECT_EQ(e.rating, hardest);
  if (e.hardest) {
    EXPECT_GE(TechWeight(*e.hardest), 10);
  }
  return ladder;
}

void ExplainAndCheck(const std::string& name, const std::string& puzzle) {
  SCOPED_TRACE(name);
  const ExactResult exact = CountSolutions(puzzle);
  ASSERT_EQ(exact.count, 1);
  ExplainOptions options;
  options.uniqueness = true;
  const Explanation e = Explain(Position::FromText(puzzle), options);
  EXPECT_TRUE(e.finished);
  EXPECT_FALSE(e.contradiction);
  EXPECT_EQ(e.end.text(), exact.first);
  CheckExplanation(puzzle, e, exact.first);
}

TEST(Explain, OurGridsAreFinishedSoundlyWithoutGuessing) {
  // From the easiest to minimal puzzles (a sample of the slowest files).
  const std::pair<const char*, int> files[] = {
      {"own-givens200.txt", 2}, {"own-givens125.txt", 3}, {"own-givens110.txt", 10},
      {"own-givens100.txt", 4}, {"own-givens0.txt", 2}};
  for (const auto& [file, count] : files) {
    const auto puzzles = testing::OwnGrids(file);
    for (int i = 0; i < count && i < static_cast<int>(puzzles.size()); ++i)
      ExplainAndCheck(std::string(file) + " line " + std::to_string(i + 1), puzzles[i]);
  }
}

// Every sentence of every explanation of our grids reads in a breath: long chains are told by
// their start, end and size, long lists of changes by their first items and a count.
TEST(Explain, NoSentenceOfOurGridsIsLongerThanTheLimit) {
  const std::string dir = std::string(TAVELO_SOURCE_DIR) + "/tests/grids";
  int grids = 0, shortened = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const auto puzzles = testing::OwnGrids(name);
    // The minimal grids cost most by far: the fourth holds every kind of chain (plain, colours,
    // forcing chains of several branches, nested ones), and the sample above checks the first
    // two.
    const bool minimal = name == "own-givens0.txt";
    for (std::size_t i = minimal ? 3 : 0; i < (minimal ? 4 : puzzles.size()) && i < puzzles.size(); ++i) {
      ExplainOptions options;
      options.uniqueness = true;  // our grids have one solution each (checked elsewhere)
      const Explanation e = Explain(Position::FromText(puzzles[i]), options);
      ++grids;
      for (const Step& s : e.steps) {
        const std::string sentence = Describe(s);
        EXPECT_LE(Characters(sentence), kLongestSentence) << name << " line " << i + 1 << ": " << sentence;
        shortened += sentence.find(" maillons") != std::string::npos;
      }
    }
  }
  EXPECT_GE(grids, 70);
  EXPECT_GT(shortened, 0);  // the limit is met by telling long chains in short, not by luck
}

// The judge of trees is no rubber stamp: each way of breaking a true step's tree is caught.
TEST(Explain, TheJudgeRejectsBrokenTrees) {
  // The fourth minimal grid's explanation has plain chains, colours, forcing chains of several
  // branches and nested ones.
  const std::string puzzle = testing::OwnGrid("own-givens0.txt", 3);
  ExplainOptions options;
  options.uniqueness = true;
  const Explanation e = Explain(Position::FromText(puzzle), options);
  Position p = Position::FromText(puzzle);
  std::optional<std::pair<Position, Step>> plain, branching, nested;
  for (const Step& s : e.steps) {
    if (!plain && s.technique == Tech::Aic) plain = {p, s};
    if (!branching && ChainTrees(s).size() == 1 && ChainTrees(s)[0].branches.size() >= 3) branching = {p, s};
    if (!nested && s.technique == Tech::Nested) nested = {p, s};
    Apply(s, p);
  }
  ASSERT_TRUE(plain && branching && nested);
  using Break = void (*)(std::vector<ChainTree>&);
  const std::tuple<const char*, const std::pair<Position, Step>*, Break> cases[] = {
      {"nothing broken: a plain chain", &*plain, [](std::vector<ChainTree>&) {}},
      {"nothing broken: branches", &*branching, [](std::vector<ChainTree>&) {}},
      {"nothing broken: nested chains", &*nested, [](std::vector<ChainTree>&) {}},
      {"a plain chain starting on", &*plain, [](std::vector<ChainTree>& t) { t[0].premise[0].on = true; }},
      {"a plain chain's middle link flipped", &*plain,
       [](std::vector<ChainTree>& t) { t[0].links[1].on = !t[0].links[1].on; }},
      {"a plain chain told as a contradiction", &*plain,
       [](std::vector<ChainTree>& t) { t[0].end = ChainEnd::Contradiction; }},
      {"a branch left out", &*branching,
       [](std::vector<ChainTree>& t) { t[0].branches.pop_back(), t[0].premise.pop_back(); }},
      {"a branch's case not in the premise", &*branching, [](std::vector<ChainTree>& t) { t[0].premise.pop_back(); }},
      {"a branch's link taken out", &*branching,
       [](std::vector<ChainTree>& t) {
         std::vector<Link>& links = t[0].branches.back().links;
         links.erase(links.begin());
       }},
      {"a branch ending elsewhere", &*branching,
       [](std::vector<ChainTree>& t) { t[0].branches[0].links.pop_back(); }},
      {"a proof taken from its link", &*nested,
       [](std::vector<ChainTree>& t) {
         for (Link& l : t[0].links)
           if (l.nested >= 0) l.nested = -1;
       }},
      {"a proof without its contradiction", &*nested,
       [](std::vector<ChainTree>& t) { t[0].nested[0].links.pop_back(); }},
      {"a proof under two links", &*nested,
       [](std::vector<ChainTree>& t) {
         int first = -1;
         for (Link& l : t[0].links)
           if (l.nested >= 0) (first < 0 ? first = l.nested : l.nested = first);
       }},
      {"a proof supposing something else", &*nested,
       [](std::vector<ChainTree>& t) {
         Link& h = t[0].nested[0].premise.back();
         h.on = !h.on;
       }},
      {"a contradiction told as a result", &*nested,
       [](std::vector<ChainTree>& t) { t[0].end = ChainEnd::Result; }},
  };
  for (const auto& [what, found, breakIt] : cases) {
    SCOPED_TRACE(what);
    std::vector<ChainTree> trees = ChainTrees(found->second);
    breakIt(trees);
    const std::string fault = testing::CheckTrees(found->first, found->second, trees);
    if (std::string_view(what).starts_with("nothing broken")) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_NE(fault, "");
    }
  }
}

TEST(Explain, ASampleOfThePublicCorpusIsFinishedSoundly) {
  const std::string dir = testing::PublicCorpusDir();
  if (dir.empty()) GTEST_SKIP() << "public corpus not found";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".txt") || name.ends_with(".solutions.txt") || name == "README.txt") continue;
    const auto lines = testing::ReadLines(entry.path().string());
    if (lines.empty()) continue;
    ++files;
    ExplainAndCheck(name + " line 1", lines[0]);
  }
  EXPECT_GT(files, 0);
}

TEST(Explain, GridsWithSeveralSolutionsAreNeverFinished) {
  // Our minimal puzzles with one given taken away: every given is needed, so each now has
  // several solutions. Without uniqueness, no step may rule out a symbol that one of them has;
  // the first solution found is checked, and the end can never be a whole grid.
  const auto puzzles = testing::OwnGrids("own-givens0.txt");
  for (std::size_t i = 0; i < 2 && i < puzzles.size(); ++i) {
    std::string puzzle = puzzles[i];
    const std::size_t given = puzzle.find_first_not_of("0.");
    puzzle[given] = '0';
    SCOPED_TRACE("own-givens0.txt line " + std::to_string(i + 1));
    const ExactResult exact = CountSolutions(puzzle);
    ASSERT_EQ(exact.count, 2);
    const Explanation e = Explain(Position::FromText(puzzle), ExplainOptions{});
    EXPECT_FALSE(e.finished);
    EXPECT_FALSE(e.contradiction);
    for (const Step& s : e.steps) EXPECT_FALSE(UsesUniqueness(s.technique)) << Describe(s);
    CheckExplanation(puzzle, e, exact.first);
    EXPECT_EQ(RatingLine(e), "Pas de cote : la grille n'est pas résolue sans essai.");
  }
}

// Every rung, not only the first that applies, on every position where the cascade is stuck
// along one explanation: what each finds must agree with the solution and hold link by link.
TEST(Explain, EveryRungIsSoundWhereTheCascadeStops) {
  const std::string puzzle = testing::OwnGrid("own-givens100.txt", 1);
  const ExactResult exact = CountSolutions(puzzle);
  ASSERT_EQ(exact.count, 1);
  Position p = Position::FromText(puzzle);
  LadderScratch scratch;
  const LadderOptions options{true, &scratch};
  std::array<int, kTechCount> found{};
  for (int guard = 0; guard < 2000 && !p.solved(); ++guard) {
    if (std::optional<Step> s = CascadeStep(p, true)) {
      Apply(*s, p);
      continue;
    }
    std::optional<Step> first;
    for (const LadderRow& row : LadderRows()) {
      Step s;
      // The deeper nested chains search for seconds at each position: their own test below.
      if (row.deep) continue;
      if (!row.find(p, options, s)) continue;
      SCOPED_TRACE(Describe(s));
      EXPECT_EQ(s.technique == row.id || (row.id == Tech::DynamicPlus && s.technique == Tech::DynamicPlus), true);
      ++found[static_cast<int>(s.technique)];
      for (const Candidate& c : s.placements) EXPECT_EQ(SymbolChar(c.symbol), exact.first[c.cell]);
      for (const Candidate& c : s.removals) EXPECT_NE(SymbolChar(c.symbol), exact.first[c.cell]);
      EXPECT_EQ(testing::CheckStep(p, s), "");
      if (!first) first = s;
    }
    ASSERT_TRUE(first) << "the ladder is stuck";
    Apply(*first, p);
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(p.text(), exact.first);
  int kinds = 0;
  for (int n : found) kinds += n > 0;
  EXPECT_GE(kinds, 8);  // the walk meets many techniques, not one
}

TEST(Explain, TheCascadeComesFirstAndItsUniquenessRuleOnlyOnAUniqueGrid) {
  // The first grid of own-givens110 needs the cascade's uniqueness rule.
  const std::string puzzle = testing::OwnGrid("own-givens110.txt", 0);
  ExplainOptions unique;
  unique.uniqueness = true;
  const Explanation e = Explain(Position::FromText(puzzle), unique);
  ASSERT_TRUE(e.finished);
  bool rule = false;
  for (const Step& s : e.steps) {
    rule = rule || s.technique == Tech::CascadeUniqueness;
    // The cascade's own steps keep their sentence, as the hint and the log write it.
    if (!s.sentence.empty()) {
      EXPECT_EQ(Describe(s), s.sentence);
    }
  }
  EXPECT_TRUE(rule);
  // Its first step is the hint's.
  const Hint h = FindHint({puzzle, std::string(256, '0'), {}}, CountSolutions(puzzle).first);
  ASSERT_EQ(h.kind, Hint::Kind::Step);
  EXPECT_EQ(e.steps[0].sentence, h.line);

  const Explanation without = Explain(Position::FromText(puzzle), ExplainOptions{});
  for (const Step& s : without.steps) EXPECT_FALSE(UsesUniqueness(s.technique)) << Describe(s);
  EXPECT_TRUE(without.finished);  // the ladder gets there another way
}

TEST(Explain, SinglesAreRatedAsTheEasiestSingleThatMakesThem) {
  // A grid of singles only: the cascade reaches many cells by simple elimination; each placement
  // is weighed as the easiest single that makes it.
  const std::string puzzle = testing::OwnGrid("own-givens200.txt", 0);
  ExplainOptions o;
  o.uniqueness = true;
  const Explanation e = Explain(Position::FromText(puzzle), o);
  ASSERT_TRUE(e.finished);
  Position p = Position::FromText(puzzle);
  for (const Step& s : e.steps) {
    ASSERT_EQ(s.placements.size(), 1u) << s.sentence;
    const Candidate c = s.placements[0];
    bool fullHouse = false, region = false, line = false;
    for (int k = 0; k < 3; ++k) {
      const int u = kBoard.unitsOf[c.cell][k];
      int open = 0;
      for (int pos = 0; pos < 16; ++pos) open += !p.value(kBoard.cellAt[u][pos]);
      fullHouse = fullHouse || open == 1;
      if (CountBits(p.places(u, c.symbol)) == 1) (k == 2 ? region : line) = true;
    }
    const Tech expected = fullHouse ? Tech::FullHouse
                          : region  ? Tech::HiddenSingleRegion
                          : line    ? Tech::HiddenSingleLine
                                    : Tech::NakedSingle;
    EXPECT_EQ(s.technique, expected) << s.sentence;
    Apply(s, p);
  }
  EXPECT_LE(e.rating, 23);
}

TEST(Rating, TextsAndBands) {
  EXPECT_EQ(RatingText(74), "7.4");
  EXPECT_EQ(RatingText(10), "1.0");
  EXPECT_EQ(RatingText(113), "11.3");
  const std::pair<int, const char*> bands[] = {
      {10, "Facile"},    {23, "Facile"},         {26, "Moyen"},  {34, "Moyen"},
      {36, "Difficile"}, {44, "Difficile"},      {45, "Très difficile"},
      {64, "Très difficile"}, {65, "Expert"},    {79, "Expert"}, {80, "Diabolique"},
      {113, "Diabolique"}};
  for (const auto& [weight, band] : bands) EXPECT_EQ(RatingBand(weight), band) << weight;
  Explanation e;
  e.finished = true;
  e.rating = 66;
  e.hardest = Tech::XYChain;
  EXPECT_EQ(RatingLine(e), "Cote 6.6 — Chaîne XY (Expert)");
  const Explanation complete = Explain(Position::FromText(testing::PatternSolution()), ExplainOptions{});
  EXPECT_TRUE(complete.finished);
  EXPECT_TRUE(complete.steps.empty());
  EXPECT_EQ(RatingLine(complete), "Pas de cote : la grille est déjà complète.");
  // Every kind of step has a name, an identifier that finds it again, and a weight on the scale.
  for (int i = 0; i < kTechCount; ++i) {
    const Tech t = static_cast<Tech>(i);
    EXPECT_FALSE(TechName(t).empty()) << i;
    EXPECT_EQ(TechByIdentifier(TechIdentifier(t)), t) << TechIdentifier(t);
    EXPECT_GE(TechWeight(t), 10);
    EXPECT_LE(TechWeight(t), 106);
  }
}

// Where the dynamic forcing chains are stuck, each deeper nested rung, asked directly, finds a
// step that agrees with the solution and holds link by link, inner chains within inner chains
// included; a cancelled search finds nothing.
TEST(Explain, TheDeeperNestedRungsAreSoundWhereTheDynamicChainsStop) {
  const std::string puzzle = testing::OwnGrid("own-nested.txt", 0);
  const ExactResult exact = CountSolutions(puzzle);
  ASSERT_EQ(exact.count, 1);
  ExplainOptions upTo;
  upTo.uniqueness = true;
  upTo.lastRung = Tech::DynamicPlus;
  const Position p = Explain(Position::FromText(puzzle), upTo).end;
  ASSERT_FALSE(p.solved());
  const std::pair<LadderFunction, std::vector<Tech>> rungs[] = {
      {FindNestedPlus, {Tech::NestedPlus}},
      {FindNestedUnit, {Tech::NestedUnit}},
      // The deepest search tells the step by the depth its proof needed.
      {FindNested2, {Tech::Nested2, Tech::NestedPlus}},
  };
  for (const auto& [find, kinds] : rungs) {
    LadderScratch scratch;
    const LadderOptions options{true, &scratch};
    Step s;
    ASSERT_TRUE(find(p, options, s));
    SCOPED_TRACE(Describe(s));
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), s.technique), kinds.end());
    EXPECT_EQ(s.placements.size() + s.removals.size(), 1u);
    for (const Candidate& c : s.placements) EXPECT_EQ(SymbolChar(c.symbol), exact.first[c.cell]);
    for (const Candidate& c : s.removals) EXPECT_NE(SymbolChar(c.symbol), exact.first[c.cell]);
    EXPECT_EQ(testing::CheckStep(p, s), "");
    bool inner = false;
    for (const Chain& c : s.chains)
      for (const Link& l : c.links) inner = inner || l.reason == LinkReason::Chained;
    EXPECT_TRUE(inner) << "a nested step proves a link by a chain of its own";
    EXPECT_GE(s.weight, TechWeight(s.technique));

    const std::atomic<bool> cancel{true};
    const LadderOptions cancelled{true, nullptr, &cancel};
    EXPECT_FALSE(find(p, cancelled, s));
  }
}

// A cancelled explanation stops before its first step and says so; it is neither finished nor
// taken for a grid beyond the ladder.
TEST(Explain, ACancelledExplanationStopsAndSaysSo) {
  const std::string puzzle = testing::OwnGrid("own-nested.txt", 0);
  const std::atomic<bool> cancel{true};
  ExplainOptions options;
  options.uniqueness = true;
  options.cancel = &cancel;
  const Explanation e = Explain(Position::FromText(puzzle), options);
  EXPECT_TRUE(e.cancelled);
  EXPECT_FALSE(e.finished);
  EXPECT_TRUE(e.steps.empty());
  ExplainOptions free;
  free.uniqueness = true;
  const Explanation whole = Explain(Position::FromText(puzzle), free);
  EXPECT_FALSE(whole.cancelled);
  EXPECT_TRUE(whole.finished);
}

// The guide's page of the scale lists every kind of step with the weight the program gives it.
TEST(Rating, TheGuidesScaleIsTheProgramsOne) {
  const std::string path = std::string(TAVELO_SOURCE_DIR) + "/docs/Cote des grilles.html";
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto row = [](std::string_view name, std::string_view identifier, int weight) {
    return "<tr><td>" + std::string(name) + "</td><td><code>" + std::string(identifier) +
           "</code></td><td>" + RatingText(weight) + "</td>";
  };
  for (const CascadeRow& r : CascadeSteps())
    EXPECT_NE(page.find(row(r.name, r.identifier, r.weight)), std::string::npos) << r.identifier;
  std::size_t at = 0;
  for (const LadderRow& r : LadderRows()) {
    const std::size_t found = page.find(row(r.name, r.identifier, r.weight), at);
    EXPECT_NE(found, std::string::npos) << r.identifier << " (or not in the ladder's order)";
    if (found != std::string::npos) at = found;
  }
}

}  // namespace
}  // namespace tavelo
