// libFuzzer target for the notation reader (one grid or a collection, in any notation): a grid
// read holds only symbols and empty cells, a refusal says why in text safe to print, and every
// grid read comes back the same once written in each notation and layout and read again.
// See tests/fuzz/README.md.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/Notation.h"
#include "model/Grid.h"

namespace {

using tavelo::Alphabet;
using tavelo::GridSymbols;
using tavelo::Layout;

void CheckGrid(const GridSymbols& cells) {
  for (char c : cells)
    if (c != 0 && tavelo::IndexOfSymbol(c) == 0) std::abort();
}

bool SafeToShow(std::string_view text) {
  for (unsigned char c : text)
    if ((c < 0x20 && c != '\n') || c == 0x7F) return false;
  return true;
}

// Our own symbols without a digit read as letters (the reader's third rule): the one case where
// what is written in our notation is read back otherwise, by design.
bool LettersOnly(const GridSymbols& cells) {
  bool letter = false;
  for (char c : cells) {
    if (c >= '1' && c <= '9') return false;
    letter = letter || (c >= 'A' && c <= 'G');
  }
  return letter;
}

void CheckRoundTrip(const GridSymbols& cells) {
  for (Alphabet a : {Alphabet::Ours, Alphabet::Hex, Alphabet::Letters, Alphabet::Numbers}) {
    if (a == Alphabet::Ours && LettersOnly(cells)) continue;
    for (Layout l : {Layout::Line, Layout::Rows, Layout::Framed}) {
      const tavelo::NotationRead back = tavelo::ReadNotation(tavelo::WriteNotation(cells, a, l));
      if (back.grids.size() != 1) std::abort();
      if (back.grids[0] != cells && !(back.ambiguous && back.other.size() == 1 &&
                                      back.other[0] == cells))
        std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tavelo::NotationRead r = tavelo::ReadNotation(text, tavelo::kMaxCollectionSize);
  if (r.grids.empty() == r.error.empty()) std::abort();  // a grid, or the reason there is none
  if (!SafeToShow(r.error)) std::abort();
  if (r.ambiguous && r.other.size() != r.grids.size()) std::abort();
  for (const GridSymbols& g : r.grids) CheckGrid(g);
  for (const GridSymbols& g : r.other) CheckGrid(g);
  // The writing of a few grids read, in every notation (each costs twelve reads).
  for (std::size_t i = 0; i < r.grids.size() && i < 2; ++i) CheckRoundTrip(r.grids[i]);
  return 0;
}
