// The reading of a grid out of the download site's answer page: the positional rules, and
// pages that are malformed, cut short or hostile.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "online/Download.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::AnswerPage;
using testing::OwnGrid;
using testing::TestProgram;

// Enough text after an entry for it not to start in the last characters of the page.
const std::string kTail = "\n</script></body></html>\n";

std::vector<AnswerEntry> Read(const std::string& page) { return ReadGridAnswer(page); }

TEST(AnswerReader, ReadsEveryCellOfAWholePage) {
  const std::string grid = OwnGrid("own-givens200.txt", 0);
  const auto entries = Read(AnswerPage(grid));
  ASSERT_EQ(entries.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(entries[i].cell, i);
    EXPECT_EQ(entries[i].value, grid[i] == '0' || grid[i] == '.' ? '\0' : grid[i]) << i;
  }
}

TEST(AnswerReader, OneEntryAtATime) {
  struct Case {
    const char* entry;
    std::vector<AnswerEntry> expected;
  };
  const Case cases[] = {
      // the form, with one- and two-digit numbers
      {"tavelo[0][0]=val(\"5\")", {{0, '5'}}},
      {"tavelo[12][15]=val(\"A\")", {{207, 'A'}}},
      {"tavelo[15][15]=val(\"G\")", {{255, 'G'}}},
      {"tavelo[03][4]=val(\"7\")", {{52, '7'}}},
      // values that are no symbol make an empty cell; none ever becomes a given
      {"tavelo[1][2]=val(\"0\")", {{18, 0}}},
      {"tavelo[1][2]=val(\" \")", {{18, 0}}},
      {"tavelo[1][2]=val(\"12\")", {{18, 0}}},
      {"tavelo[1][2]=val(\"01\")", {{18, 0}}},
      {"tavelo[1][2]=val(\"a\")", {{18, 0}}},
      {"tavelo[1][2]=val(\"H\")", {{18, 0}}},
      {"tavelo[1][2]=val(\"5 \")", {{18, 0}}},
      // rows and columns outside 0-15, or not decimal numbers: the entry is skipped
      {"tavelo[16][0]=val(\"5\")", {}},
      {"tavelo[0][16]=val(\"5\")", {}},
      {"tavelo[-1][0]=val(\"5\")", {}},
      {"tavelo[0][-0]=val(\"5\")", {}},
      {"tavelo[x][0]=val(\"5\")", {}},
      {"tavelo[ 1][0]=val(\"5\")", {}},
      {"tavelo[+1][0]=val(\"5\")", {}},
      {"tavelo[99999999999999999999][0]=val(\"5\")", {}},
      {"tavelo[4294967297][1]=val(\"5\")", {}},
      // the row's first character is always taken, so "[]" swallows the next "]"
      {"tavelo[][3]=val(\"5\")", {}},
      // the five characters after the column's "]" are skipped, quotes included: the value is
      // the next quoted text
      {"tavelo[0][1]=\"5\" x \"7\"", {{1, '7'}}},
      {"tavelo[0][1]\"5\"\"\"\"9\"", {{1, '9'}}},
      // the value's first character always belongs to it
      {"tavelo[0][2]=val(\"\"5\")", {{2, 0}}},
      // a marker inside another entry is an entry of its own
      {"tavelo[0][3]=val(\"tavelo[0][4]=val(\"8\")", {{3, 0}, {4, '8'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(Read(std::string("<p>\"[]\"</p>") + c.entry + kTail), c.expected);
  }
}

TEST(AnswerReader, CutShortEntriesAreSkipped) {
  for (const char* page : {"tavelo[3", "tavelo[3][", "tavelo[3][4", "tavelo[3][4]=val(",
                           "tavelo[3][4]=val(\"", "tavelo[3][4]=val(\"5", "tavelo[3]", "tavelo["}) {
    SCOPED_TRACE(page);
    // Cut short at the very end, and cut short with padding (no bracket or quote) after it.
    EXPECT_TRUE(Read(page).empty());
    EXPECT_TRUE(Read(std::string(page) + std::string(40, ' ')).empty());
  }
  EXPECT_TRUE(Read("").empty());
  EXPECT_TRUE(Read(std::string(100, '"')).empty());
}

TEST(AnswerReader, AnEntryStartingNearTheEndIsNotRead) {
  // Counted from 1, an entry at position p is read only while p < length - 20.
  const std::string entry = "tavelo[0][0]=val(\"5\")";  // 21 characters
  ASSERT_EQ(entry.size(), 21u);
  EXPECT_TRUE(Read(entry).empty());
  EXPECT_EQ(Read(entry + " "), (std::vector<AnswerEntry>{{0, '5'}}));
  EXPECT_TRUE(Read("xx" + entry).empty());
  EXPECT_EQ(Read("xx" + entry + " "), (std::vector<AnswerEntry>{{0, '5'}}));
  // A shorter entry needs the same distance from the end.
  EXPECT_TRUE(Read("tavelo[0][0]\"\"\"\"\"\"5\"" + std::string(1, ' ')).empty());
  // A page whose last entry is too close to its end loses only that entry.
  std::string page = "tavelo[0][0]=val(\"1\")" + kTail + entry;
  EXPECT_EQ(Read(page), (std::vector<AnswerEntry>{{0, '1'}}));
}

TEST(AnswerReader, ATruncatedPageGivesAPrefixOfItsEntries) {
  // Wherever the connection drops, no entry comes out different from the whole page's.
  const std::string page = AnswerPage(OwnGrid("own-givens160.txt", 1));
  const auto whole = Read(page);
  for (std::size_t length = 0; length <= page.size(); length += 7) {
    const auto part = Read(page.substr(0, length));
    ASSERT_LE(part.size(), whole.size());
    for (std::size_t i = 0; i < part.size(); ++i) ASSERT_EQ(part[i], whole[i]) << length;
  }
}

// Pages of entries that are nearly right: numbers in and out of range, values of every kind,
// fillers of any length, characters dropped or thrown in, and junk between them. Whatever
// comes out must be a cell of the grid and a symbol or nothing.
std::string RandomPage(std::mt19937& rng) {
  static const char* const kNumbers[] = {"0", "7", "15", "03", "16", "-1", "", " 2", "x",
                                         "99999999999", "1]", "[3"};
  static const char* const kValues[] = {"5", "A", "G", "0", " ", "", "12", "a", "\"", "\xff",
                                        "tavelo[1][1]"};
  static const char* const kJunk[] = {"tavelo[", "[", "]", "\"", "<p>", "\n", "\0", "\xe9"};
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  std::string page;
  const int entries = pick(12);
  for (int e = 0; e < entries; ++e) {
    std::string entry = "tavelo[" + std::string(kNumbers[pick(std::size(kNumbers))]) + "][" +
                        kNumbers[pick(std::size(kNumbers))] + "]" + std::string(pick(9), '=') +
                        "\"" + kValues[pick(std::size(kValues))] + "\"";
    for (int m = pick(3); m > 0 && !entry.empty(); --m) {
      const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(entry.size())));
      if (pick(2))
        entry.erase(at, 1);
      else
        entry.insert(at, 1, static_cast<char>(pick(256)));
    }
    page += entry;
    for (int j = pick(4); j > 0; --j) {
      const int k = pick(std::size(kJunk));
      page += std::string(kJunk[k], k == 6 ? 1 : std::char_traits<char>::length(kJunk[k]));
    }
  }
  if (pick(2)) page += std::string(pick(30), ' ');
  return page;
}

TEST(AnswerReader, RandomPagesNeverGiveACellOutsideTheGridOrABadValue) {
  std::mt19937 rng(20240611);
  TestProgram t;
  int entriesSeen = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::string page = RandomPage(rng);
    const auto entries = ReadGridAnswer(page);
    entriesSeen += static_cast<int>(entries.size());
    for (const AnswerEntry& e : entries) {
      ASSERT_GE(e.cell, 0) << page;
      ASSERT_LT(e.cell, 256) << page;
      ASSERT_TRUE(e.value == 0 || IndexOfSymbol(e.value) != 0) << page;
    }
    if (round % 50 == 0) {
      ApplyGridAnswer(t.p, entries);
      for (int i = 0; i < kCells; ++i) {
        const char v = t.p.grand.WorkGrid[i].value;
        const char g = t.p.grand.ThirdGrid[i].value;
        ASSERT_TRUE(v == 0 || IndexOfSymbol(v) != 0);
        ASSERT_EQ(v, g);
      }
    }
  }
  // The generator must actually reach the reading of entries.
  EXPECT_GT(entriesSeen, 1000);
}

TEST(AnswerReader, LaterEntriesForACellOverwriteEarlierOnes) {
  TestProgram t;
  const auto entries = Read("tavelo[2][2]=val(\"5\") tavelo[2][2]=val(\"C\") tavelo[2][3]=val(\"4\") "
                            "tavelo[2][3]=val(\"0\")" + kTail);
  ASSERT_EQ(entries.size(), 4u);
  ApplyGridAnswer(t.p, entries);
  EXPECT_EQ(t.p.grand.WorkGrid[34].value, 'C');
  EXPECT_EQ(t.p.grand.ThirdGrid[34].value, 'C');
  EXPECT_EQ(t.p.grand.WorkGrid[35].value, 0);
  EXPECT_EQ(t.p.grand.ThirdGrid[35].value, 0);
  EXPECT_EQ(t.screen.cell(35).textColor(), clRed);
  EXPECT_EQ(t.p.grand.WorkGrid[35].candidateCount, 16);
}

}  // namespace
}  // namespace tavelo
