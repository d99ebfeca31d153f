// The uniqueness rule on boards taken from a real solution: every cell solved but the corners of
// a rectangle (and, where a test needs them, a few cells more).

#include <gtest/gtest.h>

#include <optional>

#include "solver/Techniques.h"
#include "tests/solver/TechniqueFixture.h"
#include "tests/support/ExactCover.h"

namespace tavelo {
namespace {

using testing::TechniqueBoard;
using V = std::vector<int>;
using Lines = std::vector<std::string>;

// A solution grid with no pattern behind it (the project's own puzzles are shuffled from one,
// and a pattern grid has no rectangle on four regions that could be swapped): the first
// solution of a first row and a first column.
const std::string& Solution() {
  static const std::string s = [] {
    std::string seed(256, '0');
    const std::string row = "123456789ABCDEFG", column = "1E7A2F8B3C9D4G56";
    for (int i = 0; i < 16; ++i) {
      seed[i] = row[i];
      seed[16 * i] = column[i];
    }
    return *testing::FirstSolution(seed);
  }();
  return s;
}

char At(int r, int c) { return Solution()[CellIndex(r, c)]; }

std::string Sorted(std::string s) {
  std::sort(s.begin(), s.end());
  return s;
}

std::string Corner(int r, int c) { return "C" + std::to_string(c + 1) + " L" + std::to_string(r + 1); }

enum class Regions { One, Two, Four };

Regions RegionsOf(int r1, int c1, int r2, int c2) {
  const bool band = r1 / 4 == r2 / 4, stack = c1 / 4 == c2 / 4;
  return band && stack ? Regions::One : band != stack ? Regions::Two : Regions::Four;
}

// A rectangle (r1, c1) (r2, c2) of the solution, rows r1 < r2 both above 0, whose corners
// (r1, c1) and (r2, c2) hold the same symbol, in the given number of regions. `swappable`: the
// two other corners hold one symbol too (the solution could swap them); otherwise the corner
// (r1, c2) holds a third symbol.
struct Rectangle {
  int r1, c1, r2, c2;
};

std::optional<Rectangle> FindRectangle(Regions regions, bool swappable) {
  for (int r1 = 1; r1 < 16; ++r1)
    for (int r2 = r1 + 1; r2 < 16; ++r2)
      for (int c1 = 0; c1 < 16; ++c1)
        for (int c2 = 0; c2 < 16; ++c2) {
          if (c1 == c2 || RegionsOf(r1, c1, r2, c2) != regions) continue;
          if (At(r1, c1) != At(r2, c2)) continue;
          const bool swaps = At(r1, c2) == At(r2, c1);
          if (swaps == swappable) return Rectangle{r1, c1, r2, c2};
        }
  return std::nullopt;
}

// The board: P1 = (r1, c1), P2 = (r2, c1), P3 = (r2, c2) hold exactly x y (the symbols of P1
// and P2), and T = (r1, c2) holds x, y and its own symbol.
struct RowPattern {
  TechniqueBoard b;
  Rectangle k;
  std::string xy;
  int p1, p2, p3, t;
  explicit RowPattern(const Rectangle& rect) : k(rect) {
    b.solveAs(Solution());
    xy = Sorted({At(k.r1, k.c1), At(k.r2, k.c1)});
    p1 = CellIndex(k.r1, k.c1);
    p2 = CellIndex(k.r2, k.c1);
    p3 = CellIndex(k.r2, k.c2);
    t = CellIndex(k.r1, k.c2);
    for (int i : {p1, p2, p3}) b.set(i, xy);
    b.set(t, Sorted(xy + At(k.r1, k.c2)));
  }
};

TEST(UniquenessRule, ARectangleOnTwoRegionsClearsTheFourthCorner) {
  const auto rect = FindRectangle(Regions::Two, false);
  ASSERT_TRUE(rect);
  RowPattern g(*rect);
  const char own = At(rect->r1, rect->c2);
  g.b.showSteps(Ctl::Unicite);
  EXPECT_TRUE(Follow(g.b.p, ApplyUniquenessRule(SolvingOf(g.b.p))));
  const std::string x(1, g.xy[0]), y(1, g.xy[1]);
  EXPECT_EQ(g.b.lines(),
            Lines{"UNICITE DE SOLUTION : nous avons " + g.xy + " en " + Corner(rect->r1, rect->c1) +
                  ", " + Corner(rect->r2, rect->c1) + ", " + Corner(rect->r2, rect->c2) +
                  ", et la présence de " + x + " et " + y + " en " + Corner(rect->r1, rect->c2) +
                  ". Nous pouvons supprimer " + x + " et " + y + " en " +
                  Corner(rect->r1, rect->c2)});
  ASSERT_EQ(g.b.steps.size(), 1u);
  V causes{g.p1, g.p2, g.p3};
  std::sort(causes.begin(), causes.end());
  EXPECT_EQ(g.b.steps[0].yellow, causes);
  EXPECT_EQ(g.b.steps[0].aqua, V{g.t});
  // The fourth corner is left with its own symbol: solved, and simple elimination ran.
  EXPECT_EQ(g.b.cell(g.t).value, own);
  EXPECT_EQ(g.b.text(g.t), std::string(1, own));
  EXPECT_EQ(g.b.cell(g.t).candidates[0], own);
  EXPECT_TRUE(g.b.allCream());
}

TEST(UniquenessRule, ARectangleOnFourRegionsOrOneIsLeftAlone) {
  // Across four regions the symbols of the rectangle may be the solution's own: here the
  // fourth corner's true symbol is x or y, and removing them would break the grid.
  const auto four = FindRectangle(Regions::Four, true);
  ASSERT_TRUE(four);
  {
    RowPattern g(*four);
    // The corner's true symbol is one of x y.
    ASSERT_NE(g.xy.find(At(four->r1, four->c2)), std::string::npos);
    char extra = 'G';
    while (g.xy.find(extra) != std::string::npos) --extra;
    g.b.set(g.t, Sorted(g.xy + extra));
    g.b.showSteps(Ctl::Unicite);
    EXPECT_FALSE(Follow(g.b.p, ApplyUniquenessRule(SolvingOf(g.b.p))));
    EXPECT_TRUE(g.b.steps.empty());
    EXPECT_EQ(g.b.text(g.t).size(), 3u);
  }
  {  // within one region (no solution holds this; the rule must not act on it either)
    RowPattern g(Rectangle{1, 1, 2, 2});
    const std::string before = g.b.text(g.t);
    EXPECT_FALSE(Follow(g.b.p, ApplyUniquenessRule(SolvingOf(g.b.p))));
    EXPECT_EQ(g.b.text(g.t), before);
  }
}

TEST(UniquenessRule, FourCornersHoldingExactlyThePairAreNoPattern) {
  const auto rect = FindRectangle(Regions::Two, false);
  ASSERT_TRUE(rect);
  RowPattern g(*rect);
  g.b.set(g.t, g.xy);
  EXPECT_FALSE(Follow(g.b.p, ApplyUniquenessRule(SolvingOf(g.b.p))));
  EXPECT_EQ(g.b.text(g.t), g.xy);
}

TEST(UniquenessRule, BothSymbolsGoInOneRemovalWithOneLine) {
  const auto rect = FindRectangle(Regions::Two, false);
  ASSERT_TRUE(rect);
  RowPattern g(*rect);
  const char own = At(rect->r1, rect->c2);
  char other = 'G';
  while ((g.xy + own).find(other) != std::string::npos) --other;
  const std::string four = Sorted(g.xy + own + other);
  g.b.set(g.t, four);
  g.b.showSteps(Ctl::Unicite);
  EXPECT_TRUE(Follow(g.b.p, ApplyUniquenessRule(SolvingOf(g.b.p))));
  EXPECT_EQ(g.b.steps.size(), 1u);
  EXPECT_EQ(g.b.text(g.t), Sorted({own, other}));
  EXPECT_EQ(g.b.cell(g.t).candidateCount, 2);
  EXPECT_EQ(g.b.cell(g.t).value, '\0');
  // The row pass leaves the view to the next refresh: it still shows the step's board.
  EXPECT_EQ(g.b.t.screen.cell(g.t).text(), four);
}

TEST(UniquenessRule, TheColumnPassFindsWhatTheRowPassMisses) {
  // T below P1 in P1's column. A cell holding x y at the top of T's column is the first the row
  // pass meets there, and the corner facing it is solved: the row pass passes over T.
  const auto rect = FindRectangle(Regions::Two, false);
  ASSERT_TRUE(rect);
  const Rectangle k = *rect;
  TechniqueBoard b;
  b.solveAs(Solution());
  // Corners: P1 (r1, c1), P2 (r1, c2), P3 (r2, c2) hold x y; T (r2, c1) holds more.
  const std::string xy = Sorted({At(k.r1, k.c1), At(k.r1, k.c2)});
  const int p1 = CellIndex(k.r1, k.c1), p2 = CellIndex(k.r1, k.c2), p3 = CellIndex(k.r2, k.c2);
  const int t = CellIndex(k.r2, k.c1);
  for (int i : {p1, p2, p3, CellIndex(0, k.c1)}) b.set(i, xy);
  const char own = At(k.r2, k.c1);
  const char extra = (xy + own).find('G') == std::string::npos ? 'G' : (xy + own).find('F') == std::string::npos ? 'F' : 'E';
  b.set(t, Sorted(xy + own + extra));
  b.showSteps(Ctl::Unicite);
  EXPECT_TRUE(Follow(b.p, ApplyUniquenessRule(SolvingOf(b.p))));
  const std::string x(1, xy[0]), y(1, xy[1]);
  EXPECT_EQ(b.lines(),
            Lines{"UNICITE DE SOLUTION : nous avons " + xy + " en " + Corner(k.r1, k.c1) + ", " +
                  Corner(k.r1, k.c2) + ", " + Corner(k.r2, k.c2) + ", et la présence de " + x +
                  " et " + y + " en " + Corner(k.r2, k.c1) + ". Nous pouvons supprimer " + x +
                  " et " + y + " en " + Corner(k.r2, k.c1)});
  ASSERT_EQ(b.steps.size(), 1u);
  V causes{p1, p2, p3};
  std::sort(causes.begin(), causes.end());
  EXPECT_EQ(b.steps[0].yellow, causes);
  EXPECT_EQ(b.steps[0].aqua, V{t});
  const std::string left = Sorted({own, extra});
  EXPECT_EQ(b.text(t), left);
  // The column pass writes the new candidates on the view at once.
  EXPECT_EQ(b.t.screen.cell(t).text(), left);
}

TEST(UniquenessRule, ARemovalThatCompletesTheGridEndsTheCall) {
  const auto rect = FindRectangle(Regions::Two, false);
  ASSERT_TRUE(rect);
  RowPattern g(*rect);
  // Once T holds its own symbol, two cells fall in turn and the second takes P1's wrong symbol
  // away; P1, P2 and P3 follow.
  const char wrong = g.xy[0] == At(rect->r1, rect->c1) ? g.xy[1] : g.xy[0];
  ASSERT_TRUE(testing::OpenChain(g.b, Solution(), g.t, g.p1, wrong));
  g.b.showSteps(Ctl::Unicite);
  EXPECT_TRUE(Follow(g.b.p, ApplyUniquenessRule(SolvingOf(g.b.p))));
  EXPECT_TRUE(g.b.p.state.GridComplete);
  EXPECT_EQ(g.b.t.grid(), Solution());
  EXPECT_EQ(g.b.steps.size(), 1u);
}

}  // namespace
}  // namespace tavelo
