// libFuzzer target for the reading of a download answer: any page at all must give cells of
// the grid and symbols or nothing, never read outside the page, and stay linear (libFuzzer's
// -timeout reports a slow page). See tests/fuzz/README.md.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/Grid.h"
#include "online/Download.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  const auto entries = tavelo::ReadGridAnswer(page);
  for (const tavelo::AnswerEntry& e : entries) {
    if (e.cell < 0 || e.cell >= tavelo::kCells) std::abort();
    if (e.value != 0 && tavelo::IndexOfSymbol(e.value) == 0) std::abort();
  }
  const int givens = tavelo::CountGivens(entries);
  if (givens < 0 || givens > tavelo::kCells) std::abort();
  return 0;
}
