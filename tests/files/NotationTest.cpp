/*
 * Checks the notation reader and writer: which alphabet and layout ReadNotation recognises, how it
 * settles texts that read two ways, and how it splits collections and forum files into grids. It
 * also covers ScanNotation's grid-by-grid delivery, the refusal message for each kind of damaged
 * text, WriteNotation round trips and ReadNotationFile's handling of names, folders, FIFOs and
 * oversize files. Test texts are built from our 256-character lines with Recode, Rows and Numbers,
 * and results are compared with Cells of the expected line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include "files/Notation.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::OwnGrid;
using testing::PatternSolution;

// Our alphabet: position i holds the symbol for value i + 1, so find() turns a symbol into its
// index in any other alphabet of the same order.
constexpr std::string_view kOurs = "123456789ABCDEFG";

// Unlike the transfer test's version, '.' counts as an empty cell too, so expected lines may use
// either mark.
GridSymbols Cells(const std::string& line) {
  GridSymbols cells{};
  for (int i = 0; i < 256; ++i) cells[i] = line[i] == '0' || line[i] == '.' ? '\0' : line[i];
  return cells;
}

// Each character of the 256-character line in another alphabet; e is the empty cell.
std::string Recode(const std::string& line, std::string_view alphabet, char e) {
  std::string out;
  // Example: with the alphabet "0123456789ABCDEF", our 'A' at index 9 is written '9'.
  for (char c : line) out += c == '0' ? e : alphabet[kOurs.find(c)];
  return out;
}

// 16 lines of 16, with "sep" between the regions of a row and "frame" lines between bands.
std::string Rows(const std::string& line, const std::string& sep = "", const std::string& frame = "",
                 const char* eol = "\n") {
  std::string out;
  for (int r = 0; r < 16; ++r) {
    // The frame line comes before rows 0, 4, 8 and 12, and one more is appended after row 15 with
    // no line end. The separator goes before columns 4, 8 and 12.
    if (!frame.empty() && r % 4 == 0) out += frame + eol;
    for (int c = 0; c < 16; ++c) {
      if (c && c % 4 == 0) out += sep;
      out += line[r * 16 + c];
    }
    out += eol;
  }
  return out + frame;
}

// Writes each cell as its 1-based number: 'A' gives "10", 'G' gives "16" and an empty cell gives
// "0". When rows is set, every 16th separator is replaced by a line break.
std::string Numbers(const std::string& line, const std::string& sep, bool rows) {
  std::string out;
  for (int i = 0; i < 256; ++i) {
    if (i) out += rows && i % 16 == 0 ? "\n" : sep;
    // kOurs.find(line[i]) + 1 is the cell's number.
    out += line[i] == '0' ? "0" : std::to_string(kOurs.find(line[i]) + 1);
  }
  return out;
}

// A puzzle holding all sixteen symbols, and its grids relabelled for the ambiguous cases.
const std::string& Puzzle() {
  static const std::string p = OwnGrid("own-givens125.txt", 0);
  return p;
}
// The same puzzle without any "1" given (every 1 emptied): written in hexadecimal it has no 0.
std::string WithoutOnes() {
  std::string p = Puzzle();
  for (char& c : p)
    if (c == '1') c = '0';
  return p;
}

// One recognition case: the text to read, the grid it must give, and the notation, separator flag
// and ambiguity that ReadNotation must report.
struct Case {
  const char* name;
  std::function<std::string()> text;
  std::string expected;  // our 256-character line
  Alphabet alphabet;
  Layout layout;
  // Expected to be true only for texts with separators between the regions of a row.
  bool separators;
  bool ambiguous;
};

TEST(Notation, EveryNotationAndLayoutIsRecognised) {
  const std::string p = Puzzle();
  const std::string hex = "0123456789ABCDEF", letters = "ABCDEFGHIJKLMNOP";
  const std::string frame = "+---------+---------+---------+---------+";
  const std::vector<Case> cases = {
      {"ours, one line, 0 empty", [&] { return p; }, p, Alphabet::Ours, Layout::Line, false, false},
      {"ours, one line, . empty, CR LF", [&] { return Recode(p, kOurs, '.') + "\r\n"; }, p,
       Alphabet::Ours, Layout::Line, false, false},
      {"ours, lower case, 16 lines", [&] {
         std::string s = Rows(p);
         for (char& c : s) c = static_cast<char>(std::tolower(c));
         return s;
       }, p, Alphabet::Ours, Layout::Rows, false, false},
      {"ours, framed, spaced", [&] { return Rows(Recode(p, kOurs, '.'), " | ", frame); }, p,
       Alphabet::Ours, Layout::Framed, true, false},
      {"ours, .tvl16 text (one a line)", [&] { return FormatGridFile(Cells(p)); }, p, Alphabet::Ours,
       Layout::Free, false, false},
      {"ours, _ and * empty", [&] { return Recode(p, kOurs, '_').replace(0, 1, "*"); },
       "0" + p.substr(1), Alphabet::Ours, Layout::Line, false, false},
      {"hex, one line, . empty", [&] { return Recode(p, hex, '.'); }, p, Alphabet::Hex,
       Layout::Line, false, false},
      {"hex, 16 lines, - empty, | separators", [&] { return Rows(Recode(p, hex, '-'), "|"); }, p,
       Alphabet::Hex, Layout::Framed, true, false},
      {"hex, framed, CR LF, lower case", [&] {
         std::string s = Rows(Recode(p, hex, '*'), " | ", frame, "\r\n");
         for (char& c : s) c = static_cast<char>(std::tolower(c));
         return s;
       }, p, Alphabet::Hex, Layout::Framed, true, false},
      {"letters, one line, 0 empty", [&] { return Recode(p, letters, '0'); }, p, Alphabet::Letters,
       Layout::Line, false, false},
      {"letters, 16 lines, . empty", [&] { return Rows(Recode(p, letters, '.')); }, p,
       Alphabet::Letters, Layout::Rows, false, false},
      {"numbers, one line, commas", [&] { return Numbers(p, ",", false); }, p, Alphabet::Numbers,
       Layout::Line, false, false},
      {"numbers, 16 lines, spaces", [&] { return Numbers(p, " ", true); }, p, Alphabet::Numbers,
       Layout::Rows, false, false},
      {"numbers, 16 lines, semicolons and spaces", [&] { return Numbers(p, "; ", true); }, p,
       Alphabet::Numbers, Layout::Rows, false, false},
      {"numbers, . as empty", [&] {
         std::string s = Numbers(p, " ", false);
         // Only the first " 0 " becomes " . ", so '0' and '.' both stand for empty cells in the
         // same text.
         return s.replace(s.find(" 0 "), 3, " . ");
       }, p, Alphabet::Numbers, Layout::Line, false, false},
      // Ambiguous: decided by the rules, the other reading kept.
      {"hex solution: 0 to F all there, no empty cell", [&] { return Recode(PatternSolution(), hex, '.'); },
       PatternSolution(), Alphabet::Hex, Layout::Line, false, true},
      {"hex without any 0: read as ours", [&] { return Recode(WithoutOnes(), hex, '.'); },
       Recode(WithoutOnes(), "?123456789ABCDEF", '0'), Alphabet::Ours, Layout::Line, false, true},
      {"ours without G and . empty", [&] {
         std::string q = p;
         for (char& c : q) if (c == 'G') c = '0';
         return Recode(q, kOurs, '.');
       }, [&] { std::string q = p; for (char& c : q) if (c == 'G') c = '0'; return q; }(),
       Alphabet::Ours, Layout::Line, false, true},
      // Decided by the text: 0 beside "." is a symbol (0 twice in a unit, the first case, is empty).
      {"hex, 0 and . both", [&] { return Recode(p, hex, '.'); }, p, Alphabet::Hex, Layout::Line, false,
       false},
  };
  // Seventeen distinct characters means all sixteen symbols and at least one empty cell.
  ASSERT_EQ(std::set<char>(p.begin(), p.end()).size(), 17u) << "the puzzle needs every symbol";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NotationRead r = ReadNotation(c.text());
    ASSERT_EQ(r.grids.size(), 1u) << r.error;
    EXPECT_EQ(r.grids[0], Cells(c.expected));
    EXPECT_EQ(r.notation.alphabet, c.alphabet);
    EXPECT_EQ(r.notation.layout, c.layout);
    EXPECT_EQ(r.notation.separators, c.separators);
    EXPECT_EQ(r.ambiguous, c.ambiguous);
    // Exactly one alternative grid is kept for an ambiguous text and none otherwise.
    EXPECT_EQ(r.other.size(), c.ambiguous ? 1u : 0u);
  }
}

TEST(Notation, TheOtherReadingOfAnAmbiguousTextIsTheOtherAlphabet) {
  // The rules read this text as ours, as in the recognition test, so the other reading is
  // hexadecimal and gives back the grid without ones.
  const NotationRead noZero = ReadNotation(Recode(WithoutOnes(), "0123456789ABCDEF", '.'));
  ASSERT_TRUE(noZero.ambiguous);
  EXPECT_EQ(noZero.otherAlphabet, Alphabet::Hex);
  EXPECT_EQ(noZero.other[0], Cells(WithoutOnes()));
  const NotationRead full = ReadNotation(Recode(PatternSolution(), "0123456789ABCDEF", '.'));
  ASSERT_TRUE(full.ambiguous);
  EXPECT_EQ(full.otherAlphabet, Alphabet::Ours);
  // Read as ours, the 0s are the empty cells where the G's were.
  EXPECT_EQ(std::count(full.other[0].begin(), full.other[0].end(), '\0'), 16);
}

TEST(Notation, ACollectionIsOneGridALine) {
  const std::vector<std::string> own = testing::OwnGrids("own-givens140.txt");
  // The collection includes a '#' comment line, CR LF endings, an empty line, a line of spaces and
  // no final line end; only the three grid lines count.
  std::string text = "# trois grilles\r\n" + own[0] + "\r\n\r\n" + own[1] + "\n   \n" + own[2];
  const NotationRead r = ReadNotation(text);
  ASSERT_EQ(r.grids.size(), 3u) << r.error;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.grids[i], Cells(own[i]));
  EXPECT_EQ(r.notation.layout, Layout::Line);

  // The alphabet is decided for the collection as a whole: one line with 0 beside "." makes
  // every line hexadecimal.
  const std::string hex = "0123456789ABCDEF";
  // Read alone, the second line would be ambiguous. The first line has both '0' and '.', which
  // settles hexadecimal for both lines, so the result is not ambiguous.
  const NotationRead h = ReadNotation(Recode(Puzzle(), hex, '.') + "\n" +
                                      Recode(WithoutOnes(), hex, '.') + "\n");
  ASSERT_EQ(h.grids.size(), 2u) << h.error;
  EXPECT_EQ(h.notation.alphabet, Alphabet::Hex);
  EXPECT_FALSE(h.ambiguous);
  EXPECT_EQ(h.grids[1], Cells(WithoutOnes()));

  // Each line of the collection may use a different separator, a comma on one and a space on the
  // other.
  const NotationRead numbers = ReadNotation(Numbers(own[0], ",", false) + "\n" +
                                            Numbers(own[1], " ", false) + "\n");
  ASSERT_EQ(numbers.grids.size(), 2u) << numbers.error;
  EXPECT_EQ(numbers.notation.alphabet, Alphabet::Numbers);
  EXPECT_EQ(numbers.grids[1], Cells(own[1]));
}

// Files from puzzle forums: several grids of 16 rows one after the other, a label after a row
// ("#1") or on a line of its own, blank lines or none between them.
TEST(Notation, GridsOfSixteenRowsFollowOneAnotherWithTheirLabels) {
  const std::vector<std::string> own = testing::OwnGrids("own-givens140.txt");
  const auto labelled = [](std::string rows, const std::string& label) {
    // Inserting at size() - 1 keeps the text's final '\n' after the label.
    rows.insert(rows.size() - 1, label);  // after the last row, before its line end
    return rows;
  };
  const std::string hex = "0123456789ABCDEF";
  const std::string frame = "+---------+---------+---------+---------+";
  struct Forum {
    const char* name;
    std::string text;
    Alphabet alphabet;
    Layout layout;
  };
  const Forum cases[] = {
      {"numbers, #n after the last row, nothing between",
       labelled(Numbers(own[0], " ", true) + "\n", " #1") + labelled(Numbers(own[1], " ", true) + "\n", " #2") +
           labelled(Numbers(own[2], " ", true) + "\n", "#3"),
       Alphabet::Numbers, Layout::Rows},
      {"hex framed, a title line and a blank line before each",
       "# Grille 1\n" + Rows(Recode(own[0], hex, '.'), " | ", frame) + "\n\n# Grille 2\n" +
           Rows(Recode(own[1], hex, '.'), " | ", frame) + "\n\n# Grille 3\r\n" +
           Rows(Recode(own[2], hex, '.'), " | ", frame, "\r\n"),
       Alphabet::Hex, Layout::Framed},
      {"ours, a comment after every row", [&] {
         std::string text;
         for (int g = 0; g < 3; ++g) {
           const std::string rows = Rows(own[static_cast<std::size_t>(g)]);
           for (std::size_t start = 0, end; (end = rows.find('\n', start)) != std::string::npos; start = end + 1)
             text += rows.substr(start, end - start) + "   # rang\n";
         }
         return text;
       }(), Alphabet::Ours, Layout::Rows},
      {"one a line, a label after each", own[0] + " #1\n" + own[1] + "\t# deux\n" + own[2] + "#3",
       Alphabet::Ours, Layout::Line},
  };
  for (const Forum& c : cases) {
    SCOPED_TRACE(c.name);
    const NotationRead r = ReadNotation(c.text);
    ASSERT_EQ(r.grids.size(), 3u) << r.error << "\n" << c.text;
    for (std::size_t g = 0; g < 3; ++g) EXPECT_EQ(r.grids[g], Cells(own[g])) << g;
    EXPECT_EQ(r.notation.alphabet, c.alphabet);
    EXPECT_EQ(r.notation.layout, c.layout);
    // count reports the number of grids found, three here.
    EXPECT_EQ(r.count, 3u);
  }
  // One grid with a label stays one grid; a damaged grid of the series is named with its line.
  const NotationRead one = ReadNotation(labelled(Numbers(own[0], " ", true) + "\n", " #1"));
  ASSERT_EQ(one.grids.size(), 1u) << one.error;
  EXPECT_EQ(one.notation.layout, Layout::Rows);
  std::string damaged = Rows(own[0]) + Rows(own[1]) + Rows(own[2]);
  damaged[17 * 17 + 3] = 'x';  // 17 characters a line: line 18, the second grid's row 2, column 4
  EXPECT_EQ(ReadNotation(damaged).error,
            "Ce texte n'est pas une liste de grilles de 16 lignes : la grille 2 (ligne 17) : la "
            "case 20 contient « x » au lieu d'un symbole ou d'une case vide.");
}

// A collection is read one grid at a time: the whole text is checked before the first grid is
// handed over, and what is handed over is what ReadNotation keeps.
TEST(Notation, ACollectionScannedGridByGridIsTheCollectionRead) {
  const std::vector<std::string> own = testing::OwnGrids("own-givens140.txt");
  std::string text;
  for (const std::string& g : own) text += Rows(Recode(g, "0123456789ABCDEF", '.')) + "\n";
  // The reference read, with the same collection limit that is passed to ScanNotation.
  const NotationRead whole = ReadNotation(text, kMaxCollectionSize);
  ASSERT_EQ(whole.grids.size(), own.size()) << whole.error;
  std::vector<GridSymbols> scanned;
  const NotationRead head = ScanNotation(
      text, kMaxCollectionSize,
      [&](const NotationRead& checked) {
        EXPECT_TRUE(scanned.empty());
        EXPECT_EQ(checked.count, own.size());
        return true;
      },
      [&](const GridSymbols& cells, const GridSymbols* other) {
        EXPECT_EQ(other != nullptr, whole.ambiguous);
        scanned.push_back(cells);
        return true;
      });
  EXPECT_EQ(scanned, whole.grids);
  // Scanning delivers grids through the callback instead of keeping them, so the returned read
  // holds no grids but keeps the notation.
  EXPECT_TRUE(head.grids.empty());
  EXPECT_EQ(head.notation.alphabet, whole.notation.alphabet);

  // A damaged last line: nothing is handed over.
  bool any = false;
  const NotationRead refused = ScanNotation(
      text + own[0].substr(1) + "\n", kMaxCollectionSize, [](const NotationRead&) { return true; },
      [&](const GridSymbols&, const GridSymbols*) { return any = true; });
  EXPECT_FALSE(any);
  EXPECT_FALSE(refused.error.empty());
}

TEST(Notation, DamagedTextIsRefusedWithItsReason) {
  const std::string p = Puzzle();
  // Each damaged text must give no grid and exactly this message. The cases cover empty text,
  // comments only, too few and too many cells, a foreign character or byte, a number out of range,
  // mixed alphabets, a short line in a collection and oversize text.
  const std::pair<std::string, std::string> cases[] = {
      {"", "Ce texte ne contient aucune grille."},
      {"\n  \n# rien\n", "Ce texte ne contient aucune grille."},
      {p.substr(1), "Ce texte n'est pas une grille : il décrit 255 cases au lieu de 256."},
      {Rows(p) + "1\n", "Ce texte n'est pas une grille : il décrit 257 cases au lieu de 256."},
      {std::string(p).replace(4, 1, "x"),
       "Ce texte n'est pas une grille : la case 5 contient « x » au lieu d'un symbole ou d'une case "
       "vide."},
      {"Bonjour, ceci est une lettre.\n",
       "Ce texte n'est pas une grille : la ligne 1 contient « u », qui n'est ni un symbole ni une "
       "case vide."},
      {std::string(p).replace(0, 1, "\xc3\xa9"),
       "Ce texte n'est pas une grille : la ligne 1 contient « ? », qui n'est ni un symbole ni une "
       "case vide."},
      {"17 " + Numbers(p, " ", false).substr(2),
       "Ce texte n'est pas une grille : la case 1 contient le nombre 17, hors de 1 à 16."},
      {Numbers(p, ",", false).substr(2),
       "Ce texte n'est pas une grille : il décrit 255 cases au lieu de 256."},
      {Recode(p, "ABCDEFGHIJKLMNOP", '.').replace(0, 1, "1"),
       "Ce texte n'est pas une grille : il mêle des chiffres et des lettres au-delà de G."},
      {p + "\n" + p + "\n" + p.substr(3) + "\n",
       "Ce texte n'est pas une liste de grilles, une par ligne : la ligne 3 (grille 3) : il décrit "
       "253 cases au lieu de 256."},
      {Numbers(p, " ", false) + "\n" + Recode(p, "0123456789ABCDEF", '.'),
       "Ce texte n'est pas une grille : il mêle des nombres et une autre notation."},
      {std::string(kMaxGridTextSize + 1, '0'), "Ce texte n'est pas une grille : il est bien trop grand."},
  };
  for (const auto& [text, message] : cases) {
    const NotationRead r = ReadNotation(text);
    EXPECT_TRUE(r.grids.empty()) << message;
    EXPECT_EQ(r.error, message);
  }
}

TEST(Notation, EveryNotationWrittenReadsBackAsTheSameGrid) {
  const Alphabet alphabets[] = {Alphabet::Ours, Alphabet::Hex, Alphabet::Letters, Alphabet::Numbers};
  const Layout layouts[] = {Layout::Line, Layout::Rows, Layout::Framed};
  // Three grids, each written in 4 alphabets and 3 layouts, give 36 texts, and each must read back
  // as one grid.
  for (const std::string& line : {Puzzle(), PatternSolution(), OwnGrid("own-givens0.txt", 0)}) {
    const GridSymbols grid = Cells(line);
    for (Alphabet a : alphabets)
      for (Layout l : layouts) {
        const std::string text = WriteNotation(grid, a, l);
        SCOPED_TRACE(std::string(AlphabetName(a)) + " " + std::to_string(int(l)) + "\n" + text);
        const NotationRead r = ReadNotation(text);
        ASSERT_EQ(r.grids.size(), 1u) << r.error;
        // Where a text can be read two ways, the other reading is the grid.
        EXPECT_EQ(r.ambiguous && r.grids[0] != grid ? r.other[0] : r.grids[0], grid);
        EXPECT_EQ(r.notation.layout, l);
        // Only the framed layout writes separators between regions.
        EXPECT_EQ(r.notation.separators, l == Layout::Framed);
        // The reported alphabet is compared only for texts that are neither ambiguous nor written
        // as numbers.
        if (!r.ambiguous && a != Alphabet::Numbers) {
          EXPECT_EQ(r.notation.alphabet, a);
        }
      }
  }
  // The one-line form in our alphabet is exactly the line followed by '\n'.
  EXPECT_EQ(WriteNotation(Cells(Puzzle()), Alphabet::Ours, Layout::Line), Puzzle() + "\n");
  const std::string firstRow = WriteNotation(Cells(PatternSolution()), Alphabet::Numbers,
                                             Layout::Framed).substr(0, 120);
  // The first two lines of the framed numbers layout: each number is right-aligned in three
  // characters, and each region of four ends with " |".
  EXPECT_EQ(firstRow.substr(0, firstRow.find('\n', firstRow.find('\n') + 1)),
            "+-------------+-------------+-------------+-------------+\n"
            "|  1  2  3  4 |  5  6  7  8 |  9 10 11 12 | 13 14 15 16 |");
}

TEST(Notation, AGridFileIsReadAsAlwaysAndOtherFilesByTheirNotation) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tavelo-notation-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream((dir / name).string(), std::ios::binary) << text;
    return (dir / name).string();
  };
  // A grid file ignores what follows its 256 cells; the same text under another name is refused.
  const std::string text = FormatGridFile(Cells(Puzzle())) + "fin\r\n";
  NotationRead r;
  EXPECT_EQ(ReadNotationFile(write("a.tvl16", text), r), ReadStatus::Ok);
  EXPECT_EQ(r.grids.at(0), Cells(Puzzle()));
  // The same bytes under .txt go to the notation reader, which refuses the extra text.
  EXPECT_EQ(ReadNotationFile(write("a.txt", text), r), ReadStatus::NotAGrid);
  EXPECT_EQ(ReadNotationFile(write("hex.txt", Rows(Recode(Puzzle(), "0123456789ABCDEF", '.'))), r),
            ReadStatus::Ok);
  EXPECT_EQ(r.notation.alphabet, Alphabet::Hex);
  // A single 256-character line is refused as a grid file, and the message names case 1.
  EXPECT_EQ(ReadNotationFile(write("b.tvl16", Puzzle()), r), ReadStatus::NotAGrid);
  EXPECT_EQ(r.error.rfind("Ce fichier n'est pas une grille : la case 1 contient « E7", 0), 0u) << r.error;
  EXPECT_EQ(ReadNotationFile((dir / "absent").string(), r), ReadStatus::CannotOpen);
  // Neither a folder nor a FIFO is ever waited on, whatever the name says.
  EXPECT_EQ(ReadNotationFile(dir.string(), r), ReadStatus::CannotOpen);
  const std::string fifo = (dir / "grille.txt").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadNotationFile(fifo, r), ReadStatus::CannotOpen);
  // Size is checked for files as for texts: one character over kMaxGridTextSize gives NotAGrid
  // with the size message.
  EXPECT_EQ(ReadNotationFile(write("huge.txt", std::string(kMaxGridTextSize + 1, '0')), r),
            ReadStatus::NotAGrid);
  EXPECT_EQ(r.error, "Ce fichier n'est pas une grille : il est bien trop grand.");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tavelo
