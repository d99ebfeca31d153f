// libFuzzer target for every way a grid is read from text: the ".tvl16" file form, the line of
// 256 characters, and the command line's choice between them. A grid read must hold only
// symbols and empty cells; a refusal must say why in text that is safe to print.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/Cli.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(tavelo::ParseGridFile(text));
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
