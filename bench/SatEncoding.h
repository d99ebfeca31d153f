#pragma once
// A 16 x 16 grid as clauses for a SAT solver, for the exact benchmark's comparison: variable
// 16 * cell + symbol + 1 says "the cell holds the symbol". Every cell holds at least one symbol
// and at most one; every unit holds every symbol at least once and at most once (the pairs
// written out); a given is a clause of one literal.

#include <string>
#include <vector>

namespace tavelo::bench {

inline int SatVariable(int cell, int symbol) { return 16 * cell + symbol + 1; }

inline int SatSymbolOf(char c) {
  if (c >= '1' && c <= '9') return c - '1';
  if (c >= 'A' && c <= 'G') return c - 'A' + 9;
  if (c >= 'a' && c <= 'g') return c - 'a' + 9;
  return -1;
}

// The clauses, each ended by a 0 as in the DIMACS format.
inline std::vector<int> SatClauses(const std::string& grid) {
  std::vector<int> out;
  auto unitCell = [](int kind, int u, int p) {
    if (kind == 0) return 16 * u + p;
    if (kind == 1) return 16 * p + u;
    return 16 * (4 * (u / 4) + p / 4) + 4 * (u % 4) + p % 4;
  };
  auto exactlyOne = [&](auto variableAt) {
    for (int a = 0; a < 16; ++a) out.push_back(variableAt(a));
    out.push_back(0);
    for (int a = 0; a < 16; ++a)
      for (int b = a + 1; b < 16; ++b) out.insert(out.end(), {-variableAt(a), -variableAt(b), 0});
  };
  for (int cell = 0; cell < 256; ++cell) exactlyOne([&](int k) { return SatVariable(cell, k); });
  for (int kind = 0; kind < 3; ++kind)
    for (int u = 0; u < 16; ++u)
      for (int k = 0; k < 16; ++k)
        exactlyOne([&](int p) { return SatVariable(unitCell(kind, u, p), k); });
  for (int cell = 0; cell < 256 && cell < static_cast<int>(grid.size()); ++cell)
    if (const int k = SatSymbolOf(grid[cell]); k >= 0) out.insert(out.end(), {SatVariable(cell, k), 0});
  return out;
}

// The clause that forbids a solution (256 symbols): some cell holds another symbol.
inline std::vector<int> SatBlockingClause(const std::string& solution) {
  std::vector<int> out;
  for (int cell = 0; cell < 256; ++cell) out.push_back(-SatVariable(cell, SatSymbolOf(solution[cell])));
  out.push_back(0);
  return out;
}

inline std::string SatDimacs(const std::vector<int>& clauses) {
  int count = 0;
  for (int l : clauses) count += l == 0;
  std::string text = "p cnf 4096 " + std::to_string(count) + "\n";
  for (int l : clauses) {
    text += std::to_string(l);
    text += l == 0 ? '\n' : ' ';
  }
  return text;
}

}  // namespace tavelo::bench
