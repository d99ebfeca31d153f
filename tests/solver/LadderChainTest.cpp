// Chains on boards drawn by hand: each finder tells the shortest chain there is, every link of
// which the independent judge (ChainCheck.h) accepts, and removes what its two ends rule out.

#include <gtest/gtest.h>

#include "solver/Ladder.h"
#include "tests/solver/ChainCheck.h"
#include "tests/solver/LadderFixture.h"

namespace tavelo {
namespace {

using testing::At;
using testing::CheckStep;
using testing::LadderBoard;
using testing::Removed;
using testing::Removing;

const LadderOptions kOptions{};

TEST(LadderChains, XChainOfSixLinks) {
  // 1 alternates C1 L1 = C9 L1 (row 1), C10 L2 = C10 L10 (column 10), C10 L10 = C3 L10 (row
  // 10), C3 L10 = C3 L15 (column 3); C9 L1 and C10 L2 see each other in region 3.
  LadderBoard b;
  b.only(RowUnit(0), 1, {At(0, 0), At(0, 8)});
  b.only(ColumnUnit(9), 1, {At(1, 9), At(9, 9)});
  b.only(RowUnit(9), 1, {At(9, 9), At(9, 2)});
  b.only(ColumnUnit(2), 1, {At(9, 2), At(14, 2)});
  Step s;
  ASSERT_TRUE(FindXChain(b.p, kOptions, s));
  EXPECT_EQ(CheckStep(b.p, s), "");
  ASSERT_EQ(s.chains.size(), 1u);
  EXPECT_EQ(s.chains[0].links.size(), 6u);
  // C1 L1 or C3 L15 holds 1: column 1's cells in region 13 lose it.
  EXPECT_EQ(Removed(s), Removing(1, {At(12, 0), At(13, 0), At(14, 0), At(15, 0)}));
  EXPECT_EQ(s.weight, 65 + LengthBonus(6));
  EXPECT_EQ(Describe(s),
            "CHAINE X de 1 : C1 L1 ≠ 1 ⇒ C9 L1 = 1 (L1) ⇒ C10 L2 ≠ 1 ⇒ C10 L10 = 1 (C10) ⇒ "
            "C3 L10 ≠ 1 ⇒ C3 L15 = 1 (C3), donc C1 L1 = 1 ou C3 L15 = 1 : élimination du 1 en "
            "C1 L13, C1 L14, C1 L15 et C1 L16");
}

TEST(LadderChains, XYChainThroughFourBivalueCells) {
  LadderBoard b;
  b.set(At(0, 0), "12");
  b.set(At(0, 5), "23");
  b.set(At(5, 5), "34");
  b.set(At(5, 9), "14");
  Step s;
  ASSERT_TRUE(FindXYChain(b.p, kOptions, s));
  EXPECT_EQ(CheckStep(b.p, s), "");
  EXPECT_EQ(s.chains[0].links.size(), 8u);
  EXPECT_EQ(Removed(s), Removing(1, {At(0, 9), At(5, 0)}));
  EXPECT_EQ(Describe(s),
            "CHAINE XY : C1 L1 ≠ 1 ⇒ C1 L1 = 2 ⇒ C6 L1 ≠ 2 ⇒ C6 L1 = 3 ⇒ C6 L6 ≠ 3 ⇒ C6 L6 = 4 ⇒ "
            "C10 L6 ≠ 4 ⇒ C10 L6 = 1, donc C1 L1 = 1 ou C10 L6 = 1 : élimination du 1 en C10 L1 "
            "et C1 L6");
}

TEST(LadderChains, AlternatingChainMixesCellsAndUnits) {
  // C1 L1 is 12; 2 of column 7 only at rows 1 and 10; 1 of row 10 only at columns 7 and 13.
  LadderBoard b;
  b.set(At(0, 0), "12");
  b.only(ColumnUnit(6), 2, {At(0, 6), At(9, 6)});
  b.only(RowUnit(9), 1, {At(9, 6), At(9, 12)});
  Step s;
  EXPECT_FALSE(FindXYChain(b.p, kOptions, s));
  ASSERT_TRUE(FindAic(b.p, kOptions, s));
  EXPECT_EQ(CheckStep(b.p, s), "");
  // C1 L1 = 1, or else 2 there, not in C7 L1, so in C7 L10, not 1 there, so 1 in C13 L10.
  EXPECT_EQ(s.chains[0].links.size(), 6u);
  EXPECT_EQ(Removed(s), Removing(1, {At(0, 12)}));
}

TEST(LadderChains, GroupedChainPassesThroughAGroup) {
  // 5 of row 1 only at C1 and C9; 5 of column 11 only at rows 2-4 (one group, in region 3
  // with C9 L1) and row 13.
  LadderBoard b;
  b.only(RowUnit(0), 5, {At(0, 0), At(0, 8)});
  b.only(ColumnUnit(10), 5, {At(1, 10), At(2, 10), At(3, 10), At(12, 10)});
  Step s;
  if (FindAic(b.p, kOptions, s)) {
    for (const Candidate& r : s.removals) EXPECT_NE(r.cell, At(12, 0));
  }
  ASSERT_TRUE(FindGroupedAic(b.p, kOptions, s));
  EXPECT_EQ(CheckStep(b.p, s), "");
  EXPECT_EQ(Removed(s), Removing(5, {At(12, 0)}));
  ASSERT_EQ(s.chains[0].links.size(), 4u);
  EXPECT_EQ(s.chains[0].links[2].cells, (std::vector<int>{At(1, 10), At(2, 10), At(3, 10)}));
  EXPECT_NE(Describe(s).find("C11 L2/L3/L4 ≠ 5"), std::string::npos) << Describe(s);
}

TEST(LadderChains, AlsXz) {
  // C1 L1 holds 12; C9 L1 and C9 L2 hold 23 and 13 (three symbols in two cells). 2 links them:
  // it can stand in only one; so 1 is in C1 L1 or C9 L2.
  LadderBoard b;
  b.set(At(0, 0), "12");
  b.set(At(0, 8), "23");
  b.set(At(1, 8), "13");
  Step s;
  ASSERT_TRUE(FindAlsXz(b.p, kOptions, s));
  EXPECT_EQ(s.groups.size(), 2u);
  EXPECT_EQ(s.groups[0].size() + s.groups[1].size(), 3u);
  EXPECT_EQ(s.symbols.back(), 1);
  EXPECT_EQ(Removed(s), Removing(1, {At(0, 9), At(0, 10), At(0, 11), At(1, 0), At(1, 1), At(1, 2),
                                     At(1, 3)}));
  EXPECT_TRUE(Describe(s).starts_with("ALS-XZ : ")) << Describe(s);
}

TEST(LadderChains, LengthBonusGrowsWithTheChain) {
  EXPECT_EQ(LengthBonus(4), 0);
  EXPECT_EQ(LengthBonus(5), 1);
  EXPECT_EQ(LengthBonus(8), 2);
  EXPECT_EQ(LengthBonus(13), 4);
  EXPECT_LT(LengthBonus(100), LengthBonus(1000));
  EXPECT_LE(98 + LengthBonus(100000), 115);  // the scale ends about 11
}

}  // namespace
}  // namespace tavelo
