#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/GridFile.h"

namespace tavelo {

// The characters a text uses for the sixteen values. Every alphabet also takes ". - * _" for
// an empty cell, and all but hexadecimal take "0" too.
enum class Alphabet {
  Ours,     // 1-9 A-G, the board's own symbols
  Hex,      // 0-9 A-F: 0 is our 1, F our G
  Letters,  // A-P: A is our 1, P our G
  Numbers,  // 1 to 16, separated by spaces, commas or semicolons
};

// How the cells are laid out.
enum class Layout {
  Line,    // one line of 256 (collections: one grid a line)
  Rows,    // 16 lines of 16
  Framed,  // 16 lines with "|" between the regions and "+---+" lines between bands (writing)
  Free,    // any other spread of the 256 cells (reading only: a .tvl16 file has one a line)
};

struct Notation {
  Alphabet alphabet = Alphabet::Ours;
  Layout layout = Layout::Line;
  bool separators = false;  // "|" or frame lines were seen
};

// What a text held: one grid, or several (a collection, one a line), all in one notation.
struct NotationRead {
  std::vector<GridSymbols> grids;
  Notation notation;
  std::string error;  // a French sentence, when grids is empty
  // The rules chose between our symbols and hexadecimal while both readings make grids:
  // `other` is the reading they did not choose (same grids, same order).
  bool ambiguous = false;
  Alphabet otherAlphabet = Alphabet::Hex;
  std::vector<GridSymbols> other;
  std::size_t count = 0;  // how many grids the text holds
};

// Texts larger than this are refused unread.
inline constexpr std::size_t kMaxGridTextSize = 64 * 1024;
// Collections read by the command line as a whole (about 65,000 grids).
inline constexpr std::size_t kMaxCollectionSize = 16 * 1024 * 1024;

// Reads a grid or a collection in any notation above (README, "Notations", has the rules).
NotationRead ReadNotation(std::string_view text, std::size_t maxSize = kMaxGridTextSize);

// The same, one grid at a time, so that a collection costs the memory of one grid however
// many it holds: the whole text is checked first and `checked` gets what ReadNotation would
// say, without the grids (nothing more happens when it holds an error, or when `checked`
// returns false); then `each` gets every grid in order, with the other reading when the text
// is ambiguous (nullptr otherwise), until it returns false. Returns what `checked` got.
NotationRead ScanNotation(std::string_view text, std::size_t maxSize,
                          const std::function<bool(const NotationRead&)>& checked,
                          const std::function<bool(const GridSymbols&, const GridSymbols* other)>& each);

// Reads a file: a name ending in ".tvl16" is read exactly as a grid file (ParseGridFile),
// anything else by ReadNotation. Returns CannotOpen when the file cannot be read at all.
ReadStatus ReadNotationFile(const std::string& path, NotationRead& out,
                            std::size_t maxSize = kMaxGridTextSize);

// The grid in a notation and layout (Layout::Free writes Rows). Our notation writes "0" for an
// empty cell on one line and "." otherwise; hexadecimal and letters write "."; numbers "0".
std::string WriteNotation(const GridSymbols& cells, Alphabet alphabet, Layout layout);

// "ours", "hex", "letters", "numbers" and back.
std::optional<Alphabet> AlphabetNamed(std::string_view name);
std::string_view AlphabetName(Alphabet alphabet);
// The notation in French, for the user: "hexadécimale (0 à F), 16 lignes de 16, avec séparateurs".
std::string DescribeNotation(const Notation& notation);

}  // namespace tavelo
