// libFuzzer target for every way a grid is read from text: the ".tvl16" file form with the game
// it may keep, the line of 256 characters, and the command line's choice between them. A grid
// read must hold only symbols and empty cells; a refusal must say why in text that is safe to
// print; a game read must be one a board can hold, and a save must write it back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/Cli.h"
#include "files/GameFile.h"
#include "files/GridFile.h"
#include "files/OutsideInput.h"
#include "model/Grid.h"

namespace {

void Check(const tavelo::GridRead& read) {
  if (read.cells) {
    for (char c : *read.cells)
      if (c != 0 && tavelo::IndexOfSymbol(c) == 0) std::abort();
    if (!read.error.empty()) std::abort();
  } else if (read.error.empty()) {
    std::abort();
  }
  for (unsigned char c : read.error)
    if (c < 0x20 && c != '\n') std::abort();
}

void CheckGame(const tavelo::GameRead& read) {
  Check(read.grid);
  if (!read.game) return;
  const tavelo::Game& g = *read.game;
  if (read.damagedSection || g.values() != *read.grid.cells) std::abort();
  for (int i = 0; i < 256; ++i) {
    for (char c : {g.givens[i], g.played[i]})
      if (c != 0 && tavelo::IndexOfSymbol(c) == 0) std::abort();
    if (g.givens[i] && g.played[i]) std::abort();
    if (g.values()[i] && !g.marks[i].empty()) std::abort();
  }
  const std::string saved = tavelo::FormatGameFile(g);
  const tavelo::GameRead back = tavelo::ParseGameFile(saved);
  if (!back.game || !(*back.game == g) || tavelo::FormatGameFile(*back.game) != saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(tavelo::ParseGridFile(text));
  CheckGame(tavelo::ParseGameFile(text));
  Check(tavelo::ParseGridLine(text));
  try {
    const tavelo::GridSymbols cells = tavelo::cli::ParseGridText(std::string(text), "entrée").cells;
    for (char c : cells)
      if (c != 0 && tavelo::IndexOfSymbol(c) == 0) std::abort();
  } catch (const tavelo::cli::UsageError& e) {
    for (unsigned char c : e.message)
      if (c < 0x20 && c != '\n') std::abort();
  }
  const std::string shown = tavelo::ShownOutsideText(text);
  for (unsigned char c : shown)
    if (c < 0x20 || c == 0x7F) std::abort();
  return 0;
}
