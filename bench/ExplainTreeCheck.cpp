// Reads what `tavelo-cli explain --json PUZZLE` wrote (standard input) as a reader of it would,
// replays its steps from the puzzle and judges every chain tree it holds, link by link and
// branch by branch (tests/solver/ExplainJsonCheck.h). One line on standard output:
//   ok STEPS TREES LINKS LONGEST TECHNIQUE      (LONGEST: the longest sentence, in characters)
// or "fault WHAT" and status 1. bench/explain-trees.sh runs it over the public corpus.
//
//   build/bench/tavelo-explain-tree-check PUZZLE < explain.json

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "tests/solver/ExplainJsonCheck.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PUZZLE < explain.json\n", argv[0]);
    return 2;
  }
  const std::string json((std::istreambuf_iterator<char>(std::cin)),
                         std::istreambuf_iterator<char>());
  const tavelo::testing::ExplainJsonReport r = tavelo::testing::CheckExplainJson(argv[1], json);
  if (!r.fault.empty()) {
    std::printf("fault %s\n", r.fault.c_str());
    return 1;
  }
  std::printf("ok %d %d %d %d %s\n", r.steps, r.trees, r.links, r.longest,
              r.longestTechnique.c_str());
  return 0;
}
