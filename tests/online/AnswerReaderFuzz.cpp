// libFuzzer target for the reading of a download answer: any page at all must give cells of
// the grid and symbols or nothing, and never read outside the page.
//
//   CXX=clang++ cmake -S . -B build-fuzz -DTAVELO_SANITIZE=ON -DTAVELO_BUILD_FUZZ=ON \
//     -DTAVELO_BUILD_GUI=OFF
//   cmake --build build-fuzz --target answer_reader_fuzz
//   build-fuzz/tests/online/answer_reader_fuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/Grid.h"
#include "online/Download.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  for (const tavelo::AnswerEntry& e : tavelo::ReadGridAnswer(page)) {
    if (e.cell < 0 || e.cell >= tavelo::kCells) std::abort();
    if (e.value != 0 && tavelo::IndexOfSymbol(e.value) == 0) std::abort();
  }
  return 0;
}
