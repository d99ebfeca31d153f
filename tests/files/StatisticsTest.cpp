// The records' file and sheet: what they keep, within their bounds, and every way the file can
// be found damaged.

#include "files/Statistics.h"

#include <gtest/gtest.h>

#include <string>

#include "files/GameFile.h"

namespace tavelo {
namespace {

// All grids share one timestamp string. A seconds value of -1 is used for grids finished with no
// time, shown as "—" on the sheet.
FinishedGrid Grid(Band band, long seconds, HelpTally help = {}) {
  return {"20250312-140500", band, seconds, help};
}

// Covers helped and unhelped grids, a timeless grid whose solution was shown, several bands, and
// one grid in progress whose givens are 256 characters long.
Statistics Sample() {
  Statistics s;
  s.add(Grid(Band::Level2, 754));
  s.add(Grid(Band::Level2, 600, {.hints = 2, .checks = 1, .undos = 4}));
  s.add(Grid(Band::Guess, -1, {.undos = 3, .solutionShown = true}));
  s.add(Grid(Band::Level4Plus, 3600));
  s.addHelp(std::string(255, '0') + "7", {.hints = 1});
  return s;
}

// Formatting and then parsing must give back an equal object, for the sample and for empty
// statistics.
TEST(StatisticsFile, KeepsEverythingThroughAWriteAndARead) {
  const Statistics s = Sample();
  const std::string text = FormatStatistics(s);
  EXPECT_EQ(ParseStatistics(text), s) << text;
  EXPECT_EQ(ParseStatistics(FormatStatistics(Statistics{})), Statistics{});
}

// The text changed; `fixCrc`: its checksum written again, so that only the rule is at fault.
struct Damage {
  const char* name;
  std::string from, to;
  bool fixCrc;
};

// Cuts at the last "fin " and computes the CRC-32 of everything before it. It then appends "fin ",
// 8 lowercase hex digits and a newline, so the damaged text passes its checksum and only the
// broken rule can refuse it. This needs "fin " to be present, which holds for every case with
// fixCrc set.
std::string WithCrc(std::string text) {
  const std::size_t fin = text.rfind("fin ");
  text.resize(fin);
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x", Crc32(text));
  return text + "fin " + crc + "\n";
}

class DamagedStatistics : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStatistics, IsNoStatistics) {
  const std::string text = FormatStatistics(Sample());
  const Damage& d = GetParam();
  std::string damaged = text;
  // Only the first occurrence is replaced; the assertion stops the test if the text to damage is
  // absent.
  const std::size_t at = damaged.find(d.from);
  ASSERT_NE(at, std::string::npos) << text;
  damaged.replace(at, d.from.size(), d.to);
  if (d.fixCrc) damaged = WithCrc(damaged);
  EXPECT_EQ(ParseStatistics(damaged), std::nullopt) << damaged;
}

// The first two cases keep the old checksum: one removes the end marker, and the other adds a
// trailing space that only the checksum reveals.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedStatistics,
    ::testing::Values(
        Damage{"CutShort", "\nfin ", "\n", false},
        Damage{"ChangedByHand", "grille 20250312-140500 n2 754", "grille 20250312-140500 n2 754 ",
               false},
        Damage{"AnotherMark", "statistiques-tavelo 1", "statistiques-tavelo 2", true},
        Damage{"AnUnknownLine", "niveau n2", "record n2", true},
        Damage{"AnUnknownBand", "n4+ 3600", "n5 3600", true},
        Damage{"ABadDate", "grille 20250312-140500 n2 754", "grille 2025-03-12 n2 754", true},
        Damage{"ANumberWithLeadingZeros", "n2 754", "n2 0754", true},
        Damage{"ATimePastTheClock", "n2 754", "n2 36000000", true},
        Damage{"ShownNeitherOneNorZero", "0 3 1", "0 3 2", true},
        Damage{"AMissingField", "0 0 0 0\ngrille", "0 0 0\ngrille", true},
        Damage{"MoreListedThanFinished", "niveau n2 2", "niveau n2 1", true},
        Damage{"ABestSlowerThanAListedTime", "niveau n2 2 754", "niveau n2 2 800", true},
        Damage{"ABandTwice", "niveau n4+ 1 3600", "niveau n2 1 3600", true},
        Damage{"GivensOfAnotherLength", std::string(255, '0') + "7", std::string(254, '0') + "7",
               true}),
    [](const auto& info) { return std::string(info.param.name); });

// The count includes all kKeptGrids + 6 grids, and the best time of 100 stays even though its grid
// has been dropped from the kept list. The formatted text must stay under a tenth of the file
// bound.
TEST(StatisticsFile, ABestOlderThanTheListedGridsAndTheirCountsStay) {
  Statistics s;
  s.add(Grid(Band::Level3, 100));
  for (std::size_t i = 0; i < kKeptGrids + 5; ++i) s.add(Grid(Band::Level3, 500));
  EXPECT_EQ(s.grids.size(), kKeptGrids);
  EXPECT_EQ(s.totals[static_cast<int>(Band::Level3)].finished, static_cast<long>(kKeptGrids) + 6);
  EXPECT_EQ(s.totals[static_cast<int>(Band::Level3)].best, 100);
  const std::string text = FormatStatistics(s);
  EXPECT_EQ(ParseStatistics(text), s);
  EXPECT_LT(text.size(), kMaxStatisticsBytes / 10);
}

TEST(StatisticsFile, GridsInProgressAreBoundedTheLastHelpedKept) {
  Statistics s;
  // Two positions are set to make each n's givens different; for n = 1, index 0 holds '2' and
  // index 1 holds '1'.
  auto givens = [](std::size_t n) {
    std::string g(256, '0');
    g[n % 256] = '1';
    g[(n / 256) % 256] = '2';
    return g;
  };
  for (std::size_t n = 1; n <= kKeptInProgress + 1; ++n) s.addHelp(givens(n), {.hints = 1});
  // Helping an entry again moves it to the back and adds to its tally, so the oldest entry, n = 1,
  // is the one dropped.
  s.addHelp(givens(2), {.checks = 1});  // helped again: the last now
  ASSERT_EQ(s.inProgress.size(), kKeptInProgress);
  EXPECT_EQ(s.inProgress.front().givens, givens(3));  // 1 went first, 2 was helped again
  EXPECT_EQ(s.inProgress.back().givens, givens(2));
  // takeHelp returns the summed tally and removes the entry, so a second call gets an empty tally.
  EXPECT_EQ(s.takeHelp(givens(2)), (HelpTally{.hints = 1, .checks = 1}));
  EXPECT_EQ(s.takeHelp(givens(2)), HelpTally{});
}

// Only bands with finished grids get a section. Best without help is 100 s, shown as 00:01:40. The
// median of 100, 200, 300 and 400 is 250 s, the mean of the two middle values, shown as 00:04:10.
// Rows are newest first, so row 0 is the helped 50 s grid and row 4 is the first one added (300
// s). Only the last ten Several grids are listed, with "—" for their missing time.
TEST(StatisticsSheet, ShowsEachBandsFiguresAndItsLastTen) {
  Statistics s;
  for (long t : {300, 100, 200, 400}) s.add(Grid(Band::Level1, t));
  s.add(Grid(Band::Level1, 50, {.hints = 1}));
  for (int i = 0; i < 12; ++i) s.add(Grid(Band::Several, -1));
  const Sheet sheet = StatisticsSheet(s);
  EXPECT_EQ(sheet.title, "Statistiques");
  ASSERT_EQ(sheet.sections.size(), 2u);
  const Sheet::Section& one = sheet.sections[0];
  EXPECT_EQ(one.heading, "Niveau 1");
  EXPECT_EQ(one.lines,
            (std::vector<std::string>{"Grilles finies : 5", "Meilleur temps sans aide : 00:01:40",
                                      "Temps médian sans aide : 00:04:10"}));
  ASSERT_EQ(one.rows.size(), 5u);
  EXPECT_EQ(one.rows[0],
            (std::vector<std::string>{"12/03/2025 14:05", "00:00:50", "1", "0", "0", "non"}));
  EXPECT_EQ(one.rows[4][1], "00:05:00");
  const Sheet::Section& several = sheet.sections[1];
  EXPECT_EQ(several.heading, "Plusieurs solutions");
  EXPECT_EQ(several.lines[1], "Meilleur temps sans aide : aucun");
  EXPECT_EQ(several.rows.size(), 10u);
  EXPECT_EQ(several.rows[0][1], "—");
  EXPECT_EQ(StatisticsSheet(Statistics{}).intro, "Aucune grille finie pour l'instant.");
}

}  // namespace
}  // namespace tavelo
