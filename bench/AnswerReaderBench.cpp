// The reading of a download answer on hostile pages of the largest size a download accepts
// (4 MiB): the reader must stay linear, whatever the page pretends to start.
//
//   build/bench/tavelo-answer-bench
//
// Each pattern is repeated up to kMaxAnswerBytes. `quadratic/...` runs the former reader, which
// searched forward from every marker afresh, on a smaller page, for comparison.

#include <benchmark/benchmark.h>

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Grid.h"
#include "online/Download.h"
#include "online/Http.h"
#include "tests/support/TestProgram.h"

namespace {

using namespace tavelo;

std::string AnswerPage(const std::string& grid);

struct Pattern {
  const char* name;
  std::string unit;
};

std::vector<Pattern> Patterns() {
  return {
      {"markers", "tavelo["},                       // no "]" ever: every entry searches to the end
      {"rows", "tavelo[0]"},                        // a row, never a column
      {"columns", "tavelo[0][0]"},                  // row and column, never a value
      {"open-values", "tavelo[0][0]=val(\""},       // one quote, never the closing one
      {"entries", "tavelo[1][2]=val(\"5\");\n"},    // real entries, over and over
      {"answer-page", AnswerPage(testing::OwnGrid("own-givens200.txt", 0))},
  };
}

// A page of the site's form for a grid line, as the download tests serve it.
std::string AnswerPage(const std::string& grid) {
  std::string page = "<html><body>\n<script type=\"text/javascript\">\n";
  for (int i = 0; i < 256; ++i)
    page += "tavelo[" + std::to_string(i / 16) + "][" + std::to_string(i % 16) + "]=val(\"" +
            std::string(1, grid[i]) + "\");\n";
  return page + "</script>\n</body></html>\n";
}

std::string Page(const std::string& unit, std::size_t size) {
  std::string page;
  page.reserve(size);
  while (page.size() + unit.size() <= size) page += unit;
  return page;
}

// The former reader, kept here only to show what the change is worth.
std::optional<int> Position(std::string_view text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.front() == '-' || value > 15)
    return std::nullopt;
  return value;
}

std::size_t QuadraticRead(std::string_view t) {
  constexpr auto npos = std::string_view::npos;
  std::size_t count = 0;
  std::size_t p = t.find(kAnswerMarker);
  if (p == npos) return 0;
  for (; p + 21 < t.size(); ++p) {
    if (t.compare(p, kAnswerMarker.size(), kAnswerMarker) != 0) continue;
    const std::size_t rowStart = p + kAnswerMarker.size();
    const std::size_t rowEnd = t.find(']', rowStart + 1);
    if (rowEnd == npos) continue;
    const std::size_t open = t.find('[', rowEnd + 1);
    if (open == npos) continue;
    const std::size_t columnEnd = t.find(']', open + 2);
    if (columnEnd == npos) continue;
    const std::size_t quote = t.find('"', columnEnd + 6);
    if (quote == npos) continue;
    const std::size_t closing = t.find('"', quote + 2);
    if (closing == npos) continue;
    if (Position(t.substr(rowStart, rowEnd - rowStart)) &&
        Position(t.substr(open + 1, columnEnd - open - 1)))
      ++count;
  }
  return count;
}

void Register() {
  for (const Pattern& p : Patterns()) {
    const std::string page = Page(p.unit, kMaxAnswerBytes);
    benchmark::RegisterBenchmark((std::string("linear/") + p.name).c_str(),
                                 [page](benchmark::State& state) {
                                   for (auto _ : state)
                                     benchmark::DoNotOptimize(ReadGridAnswer(page));
                                   state.SetBytesProcessed(state.iterations() *
                                                           static_cast<int64_t>(page.size()));
                                 })
        ->Unit(benchmark::kMillisecond);
    const std::string small = Page(p.unit, 256 * 1024);
    benchmark::RegisterBenchmark((std::string("quadratic-256KiB/") + p.name).c_str(),
                                 [small](benchmark::State& state) {
                                   for (auto _ : state)
                                     benchmark::DoNotOptimize(QuadraticRead(small));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
