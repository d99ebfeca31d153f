#pragma once
// explain --json read back as a reader of it would: every step's changes replayed from the
// puzzle, and every step's chains rebuilt from their trees (premise, links with why they hold,
// branches, nested proofs, conclusion) and judged (ChainCheck.h) on the position the step was
// found on, link by link, branch by branch. The sentences are measured on the way.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "solver/Ladder.h"
#include "solver/Position.h"
#include "solver/Step.h"
#include "tests/solver/ChainCheck.h"
#include "tests/support/JsonReader.h"

namespace tavelo::testing {

struct ExplainJsonReport {
  std::string fault;         // empty when every step holds
  int steps = 0, trees = 0;  // steps read, trees judged
  int links = 0;             // links judged, nested ones included
  int colourLinks = 0;       // of which the cells of colours
  int longest = 0;           // the longest sentence, in characters
  std::string longestTechnique;
};

namespace explainjson {

inline int Characters(const std::string& text) {
  int n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// "C12 L3" -> its cell, -1 when it is none.
inline int CellOf(const std::string& label) {
  int column = 0, row = 0;
  if (std::sscanf(label.c_str(), "C%d L%d", &column, &row) != 2) return -1;
  if (column < 1 || column > 16 || row < 1 || row > 16 ||
      CellLabel(CellIndex(row - 1, column - 1)) != label)
    return -1;
  return CellIndex(row - 1, column - 1);
}

// "L3", "C12", "R7" -> its unit, -1 when it is none.
inline int UnitOf(const std::string& label) {
  for (int u = 0; u < kUnitCount; ++u)
    if (UnitLabel(u) == label) return u;
  return -1;
}

inline bool ReasonOf(const std::string& why, LinkReason& out) {
  static const std::pair<const char*, LinkReason> kWhys[] = {
      {"assumed", LinkReason::Assumed},       {"same-cell", LinkReason::SameCell},
      {"same-unit", LinkReason::SameUnit},    {"last-candidate", LinkReason::OnlyInCell},
      {"last-place", LinkReason::OnlyInUnit}, {"locked", LinkReason::Locked},
      {"chained", LinkReason::Chained},       {"no-candidate", LinkReason::NoCandidate},
      {"no-place", LinkReason::NoPlace},      {"clash", LinkReason::Clash}};
  for (const auto& [name, reason] : kWhys)
    if (why == name) return out = reason, true;
  return false;
}

inline bool EndOf(const std::string& kind, ChainEnd& out) {
  static const std::pair<const char*, ChainEnd> kEnds[] = {
      {"either", ChainEnd::Either},
      {"colours", ChainEnd::Colours},
      {"result", ChainEnd::Result},
      {"common", ChainEnd::Common},
      {"contradiction", ChainEnd::Contradiction}};
  for (const auto& [name, end] : kEnds)
    if (kind == name) return out = end, true;
  return false;
}

inline bool ChangesOf(const Json& list, std::vector<Candidate>& out) {
  if (list.kind != Json::Kind::Array) return false;
  for (const Json& c : list.items) {
    const int cell = CellOf(c["cell"].text);
    const int symbol = c["symbol"].text.size() == 1 ? IndexOfSymbol(c["symbol"].text[0]) : 0;
    if (cell < 0 || symbol == 0) return false;
    out.push_back({cell, symbol});
  }
  return true;
}

inline std::string TreeOf(const Json& j, ChainTree& t, int& links);

inline std::string LinksOf(const Json& list, std::vector<Link>& out, ChainTree& t, int& links) {
  if (list.kind != Json::Kind::Array) return "links that are no list";
  for (const Json& j : list.items) {
    Link l;
    for (const Json& c : j["cells"].items) {
      const int cell = CellOf(c.text);
      if (cell < 0) return "a link's cell that is none: " + c.text;
      l.cells.push_back(cell);
    }
    const std::string& symbol = j["symbol"].text;
    l.symbol = symbol.size() == 1 ? IndexOfSymbol(symbol[0]) : 0;
    if (j["on"].kind != Json::Kind::Bool) return "a link without on";
    l.on = j["on"].boolean;
    if (!ReasonOf(j["why"].text, l.reason)) return "a link without why: " + j["why"].text;
    if (j.has("unit") && (l.unit = UnitOf(j["unit"].text)) < 0) return "a link's unit that is none";
    for (const Json& f : j["from"].items) l.from.push_back(static_cast<int>(f.number));
    if (j.has("proof")) {
      ChainTree inner;
      if (std::string f = TreeOf(j["proof"], inner, links); !f.empty()) return f;
      l.nested = static_cast<int>(t.nested.size());
      t.nested.push_back(std::move(inner));
    }
    ++links;
    out.push_back(std::move(l));
  }
  return {};
}

inline std::string TreeOf(const Json& j, ChainTree& t, int& links) {
  if (j.kind != Json::Kind::Object) return "a chain that is no object";
  int ignored = 0;
  // A tree of branches lists their cases as its premise: the branches count them.
  const bool branching = !j["branches"].items.empty();
  if (std::string f = LinksOf(j["premise"], t.premise, t, branching ? ignored : links); !f.empty())
    return f;
  if (std::string f = LinksOf(j["links"], t.links, t, links); !f.empty()) return f;
  if (j["branches"].kind != Json::Kind::Array) return "branches that are no list";
  for (const Json& b : j["branches"].items) {
    t.branches.emplace_back();
    if (std::string f = TreeOf(b, t.branches.back(), links); !f.empty()) return f;
  }
  if (!EndOf(j["conclusion"]["kind"].text, t.end)) return "a chain without its conclusion";
  return {};
}

}  // namespace explainjson

// Reads the output of `explain --json PUZZLE` and judges it.
inline ExplainJsonReport CheckExplainJson(const std::string& puzzle, const std::string& text) {
  using namespace explainjson;
  ExplainJsonReport r;
  const std::optional<Json> doc = ReadJson(text);
  if (!doc) return r.fault = "not one JSON document", r;
  Position p = Position::FromText(puzzle);
  for (const Json& j : (*doc)["steps"].items) {
    const std::string where =
        "step " + std::to_string(++r.steps) + " (" + j["technique"].text + "): ";
    Step s;
    s.technique = static_cast<Tech>(kTechCount);
    for (int t = 0; t < kTechCount; ++t)
      if (TechName(static_cast<Tech>(t)) == j["technique"].text) s.technique = static_cast<Tech>(t);
    if (s.technique == static_cast<Tech>(kTechCount))
      return r.fault = where + "an unknown technique", r;
    if (!ChangesOf(j["placed"], s.placements) || !ChangesOf(j["removed"], s.removals))
      return r.fault = where + "changes that are not read", r;
    const int length = Characters(j["sentence"].text);
    if (length > r.longest) r.longest = length, r.longestTechnique = j["technique"].text;
    if (j.has("chains")) {
      std::vector<ChainTree> trees;
      for (const Json& c : j["chains"].items) {
        trees.emplace_back();
        const int before = r.links;
        if (std::string f = TreeOf(c, trees.back(), r.links); !f.empty())
          return r.fault = where + f, r;
        if (trees.back().end == ChainEnd::Colours) r.colourLinks += r.links - before;
        // The step's own chains carry its changes; the judge compares them with the step's.
        std::vector<Candidate> placed, removed;
        if (!ChangesOf(c["conclusion"]["placed"], placed) ||
            !ChangesOf(c["conclusion"]["removed"], removed) || placed != s.placements ||
            removed != s.removals)
          return r.fault = where + "a conclusion that is not the step's changes", r;
      }
      if (std::string f = CheckTrees(p, s, trees); !f.empty()) return r.fault = where + f, r;
      r.trees += static_cast<int>(trees.size());
    }
    Apply(s, p);
  }
  if (p.text() != (*doc)["grid"].text) r.fault = "the steps do not lead to the grid given";
  return r;
}

}  // namespace tavelo::testing
