#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tavelo {

// The 256 cells of a grid file, in row-major order: a symbol of "123456789ABCDEFG" or '\0'
// for an empty cell.
using GridSymbols = std::array<char, 256>;

// The outcome of reading a grid: the cells, or a French sentence saying why it is no grid.
struct GridRead {
  std::optional<GridSymbols> cells;
  std::string error;
};

// Reads the text of a ".tvl16" file: whitespace-separated tokens, the first 256 of which are
// the cells, "0" for an empty one (lines end in CR LF or LF alike; a-g count as A-G). With
// `rest`, the position just past the line of the 256th cell (where a game's section begins).
GridRead ParseGridFile(std::string_view content, std::size_t* rest = nullptr);
// Reads a grid written as one line of 256 characters over "0123456789ABCDEFG" ("." for an
// empty cell too, lower-case a-g as upper-case).
GridRead ParseGridLine(std::string_view line);

// No grid comes in larger than this, whichever way it comes (file, standard input...).
inline constexpr std::size_t kMaxGridInputBytes = 64 * 1024;

// Reads a file. Files larger than any grid file could be are refused unread, and so is
// anything that is not a regular file (a FIFO would make the read wait forever) and the
// temporary file of a save that was interrupted. out.error says why in every failure.
enum class ReadStatus { Ok, CannotOpen, NotAGrid };
ReadStatus ReadGridFile(const std::string& path, GridRead& out);
// The whole text of a file that may be a grid (a game's file included), with the same refusal
// of files too large to be one.
ReadStatus ReadGridFileText(const std::string& path, std::string& content, std::string& error);

// The file text: 256 lines of one character, each ended by CR LF (768 bytes).
std::string FormatGridFile(const GridSymbols& cells);
// Writes the file through a temporary file renamed over the target, so that a failed save
// never leaves a half-written grid. Returns false (with errno's text in *error) on failure.
bool WriteGridFile(const std::string& path, const GridSymbols& cells, std::string* error);
// The same for a whole file text (a grid followed by a game's section).
bool WriteGridText(const std::string& path, std::string_view text, std::string* error);

// The name a save uses: ".tvl16" appended unless the name already ends with it (exact case).
std::string WithGridExtension(std::string name);

inline constexpr std::string_view kGridFilter = "Tavelo|*tvl16";
// "Charger une grille" offers grid files first, then any file holding a grid in another
// notation.
inline constexpr std::string_view kOpenFilter = "Tavelo|*tvl16|Grilles dans une autre notation|*";

}  // namespace tavelo
