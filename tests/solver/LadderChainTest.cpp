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

Link MakeLink(int cell, int symbol, bool on, LinkReason why, std::vector<int> from = {}, int unit = -1) {
  Link l;
  l.cells = {cell};
  l.symbol = symbol;
  l.on = on;
  l.reason = why;
  l.from = std::move(from);
  l.unit = unit;
  return l;
}

int Characters(const std::string& text) {
  int n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// Records made by hand, as long as the longest the ladder tells: each sentence is told in short,
// by its technique, premise, conclusion and size, within the limit.
TEST(LadderChains, LongSentencesAreToldInShort) {
  // A plain chain of 30 links along rows 1 and 2.
  Step plain;
  plain.technique = Tech::Aic;
  plain.chains.emplace_back();
  for (int i = 0; i < 30; ++i)
    plain.chains[0].links.push_back(MakeLink(At(i / 16, i % 16), 1 + i % 2, i % 2 == 1,
                                             i == 0 ? LinkReason::Assumed
                                             : i % 2 ? LinkReason::OnlyInCell
                                                     : LinkReason::SameCell));
  plain.removals = {{At(5, 5), 1}};

  // Forcing chains from the three candidates of C1 L1, thirteen links each, all to C5 L5 ≠ 4.
  Step branches;
  branches.technique = Tech::DynamicCell;
  branches.causes = {At(0, 0)};
  for (int s = 1; s <= 3; ++s) {
    Chain c;
    c.links.push_back(MakeLink(At(0, 0), s, true, LinkReason::Assumed));
    for (int i = 1; i < 12; ++i)
      c.links.push_back(MakeLink(At(2, i), 5 + i % 3, i % 2 == 0, LinkReason::SameUnit, {i - 1}));
    c.links.push_back(MakeLink(At(4, 4), 4, false, LinkReason::SameUnit, {11}));
    branches.chains.push_back(std::move(c));
  }
  branches.removals = {{At(4, 4), 4}};

  // A nested contradiction: C1 L1 = 1 takes 1 and (by a chain of its own) 3 from C2 L1, whose
  // last candidate 2 then empties C9 L9, after twenty links more.
  Step nested;
  nested.technique = Tech::Nested;
  nested.chains.resize(2);
  std::vector<Link>& outer = nested.chains[0].links;
  outer = {MakeLink(At(0, 0), 1, true, LinkReason::Assumed),
           MakeLink(At(0, 1), 1, false, LinkReason::SameUnit, {0}, RowUnit(0)),
           MakeLink(At(0, 1), 3, false, LinkReason::Chained, {0}),
           MakeLink(At(0, 1), 2, true, LinkReason::OnlyInCell, {1, 2})};
  outer[2].nested = 1;
  for (int i = 0; i < 20; ++i)
    outer.push_back(MakeLink(At(5 + i / 16, i % 16), 7, false, LinkReason::SameUnit, {3}));
  outer.push_back(MakeLink(At(8, 8), 0, false, LinkReason::NoCandidate, {3}));
  nested.chains[1].links = {MakeLink(At(0, 0), 1, true, LinkReason::Assumed),
                            MakeLink(At(0, 1), 3, true, LinkReason::Assumed),
                            MakeLink(At(0, 2), 3, false, LinkReason::SameUnit, {1}, RowUnit(0)),
                            MakeLink(At(0, 2), 0, false, LinkReason::NoCandidate, {2})};
  nested.removals = {{At(0, 0), 1}};

  // A short pattern whose changes alone run long: the first of them, and a count.
  Step many;
  many.technique = Tech::XWing;
  many.symbols = {1};
  many.baseUnits = {RowUnit(0), RowUnit(1)};
  many.coverUnits = {ColumnUnit(0), ColumnUnit(1)};
  for (int r = 2; r < 16; ++r)
    for (int c = 0; c < 3; ++c) many.removals.push_back({At(r, c), 1});

  const std::pair<const Step*, const char*> cases[] = {
      {&plain,
       "CHAINE ALTERNEE : de C1 L1 ≠ 1 à C14 L2 = 2 en 30 maillons, donc C1 L1 = 1 ou C14 L2 = 2 : "
       "élimination du 1 en C6 L6"},
      {&branches,
       "CHAINES FORCEES DYNAMIQUES depuis C1 L1 : chacun des candidats 1, 2 et 3 mène à C5 L5 ≠ 4 "
       "(3 branches, 39 maillons) ; donc élimination du 4 en C5 L5"},
      {&nested,
       "CHAINES FORCEES IMBRIQUEES : si C1 L1 = 1, on aboutit à une contradiction : C9 L9 n'a plus "
       "de candidat (29 maillons, 1 chaîne imbriquée) ; donc élimination du 1 en C1 L1"},
      {&many,
       "X-WING de 1 sur les L1 et L2 (C1 et C2) : élimination du 1 en C1 L3, C2 L3, C3 L3, C1 L4, "
       "C2 L4, C3 L4, C1 L5, C2 L5, C3 L5, C1 L6, C2 L6, C3 L6, C1 L7, C2 L7, C3 L7, C1 L8, C2 L8, "
       "C3 L8, C1 L9, C2 L9, C3 L9, C1 L10, C2 L10, C3 L10, C1 L11, C2 L11, C3 L11, C1 L12, C2 L12 "
       "et 13 autres éliminations"},
  };
  for (const auto& [step, sentence] : cases) {
    EXPECT_EQ(Describe(*step), sentence);
    EXPECT_LE(Characters(Describe(*step)), kLongestSentence);
  }

  // Without its twenty links more, the nested step is short enough to be told whole; --detail
  // tells it link by link, its nested chain under the link it proves.
  outer.erase(outer.begin() + 4, outer.end() - 1);
  outer.back().from = {3};
  EXPECT_EQ(Describe(nested),
            "CHAINES FORCEES IMBRIQUEES : si C1 L1 = 1 : C2 L1 ≠ 1, C2 L1 ≠ 3 [si C1 L1 = 1 et C2 L1 = 3 : "
            "C3 L1 ≠ 3, C3 L1 n'a plus de candidat], C2 L1 = 2 (dernier candidat), C9 L9 n'a plus de "
            "candidat ; donc élimination du 1 en C1 L1");
  const std::vector<std::pair<int, std::string>> detail = {
      {0, "Chaîne :"},
      {1, "1. C1 L1 = 1 (supposé)"},
      {1, "2. C2 L1 ≠ 1 (le 1 est pris en L1), d'après 1"},
      {1, "3. C2 L1 ≠ 3 (chaîne imbriquée), d'après 1, car :"},
      {2, "1. C1 L1 = 1 (supposé)"},
      {2, "2. C2 L1 = 3 (supposé)"},
      {2, "3. C3 L1 ≠ 3 (le 3 est pris en L1), d'après 2"},
      {2, "4. C3 L1 n'a plus de candidat, d'après 3"},
      {2, "Contradiction : donc C2 L1 ≠ 3."},
      {1, "4. C2 L1 = 2 (dernier candidat), d'après 2 et 3"},
      {1, "5. C9 L9 n'a plus de candidat, d'après 4"},
      {1, "Contradiction : donc C1 L1 ≠ 1."}};
  std::vector<std::pair<int, std::string>> told;
  for (const TreeLine& l : DescribeChains(nested)) told.push_back({l.depth, l.text});
  EXPECT_EQ(told, detail);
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
