// The trees of a step's chains, read from its flat record. The rungs record a chain per branch,
// and a link proved by a chain of its own names it by its index; a chain no link names is a
// branch of the step (or its only chain), the others hang under the links they prove.

#include <algorithm>

#include "solver/Step.h"

namespace tavelo {

namespace {

bool IsContradiction(const Link& l) {
  return l.reason == LinkReason::NoCandidate || l.reason == LinkReason::NoPlace ||
         l.reason == LinkReason::Clash;
}

// Nested chains go no deeper than this: a record that named its own chains in a loop would
// otherwise never end.
constexpr int kDeepest = 16;

ChainTree TreeOf(const Step& step, std::size_t k, ChainEnd end, int depth) {
  ChainTree tree;
  tree.end = end;
  const std::vector<Link>& links = step.chains[k].links;
  std::size_t i = 0;
  while (i < links.size() && links[i].reason == LinkReason::Assumed)
    tree.premise.push_back(links[i++]);
  for (; i < links.size(); ++i) {
    Link link = links[i];
    if (link.nested >= 0) {
      if (link.nested < static_cast<int>(step.chains.size()) && depth < kDeepest) {
        tree.nested.push_back(TreeOf(step, static_cast<std::size_t>(link.nested),
                                     ChainEnd::Contradiction, depth + 1));
        link.nested = static_cast<int>(tree.nested.size()) - 1;
      } else {
        link.nested = -1;
      }
    }
    tree.links.push_back(std::move(link));
  }
  if (!tree.links.empty() && IsContradiction(tree.links.back())) tree.end = ChainEnd::Contradiction;
  return tree;
}

}  // namespace

std::vector<ChainTree> ChainTrees(const Step& step) {
  std::vector<bool> named(step.chains.size(), false);
  for (const Chain& c : step.chains)
    for (const Link& l : c.links)
      if (l.nested >= 0 && l.nested < static_cast<int>(named.size())) named[l.nested] = true;
  std::vector<std::size_t> top;
  for (std::size_t k = 0; k < step.chains.size(); ++k)
    if (!named[k] && !step.chains[k].links.empty()) top.push_back(k);
  std::vector<ChainTree> trees;
  if (top.empty()) return trees;
  const bool forcing = step.technique >= Tech::CellForcing;
  const bool colours =
      step.technique == Tech::SimpleColours || step.technique == Tech::MultiColours;
  if (!forcing || top.size() == 1) {
    const ChainEnd end = colours   ? ChainEnd::Colours
                         : forcing ? ChainEnd::Result
                                   : ChainEnd::Either;
    for (std::size_t k : top) trees.push_back(TreeOf(step, k, end, 0));
    return trees;
  }
  // Several branches: the cases they take, one by one, are the premise of the whole.
  ChainTree whole;
  whole.end = ChainEnd::Common;
  for (std::size_t k : top) {
    whole.branches.push_back(TreeOf(step, k, ChainEnd::Result, 0));
    const ChainTree& b = whole.branches.back();
    if (!b.premise.empty()) whole.premise.push_back(b.premise.front());
  }
  trees.push_back(std::move(whole));
  return trees;
}

TreeSize SizeOf(const ChainTree& tree) {
  TreeSize size;
  // A tree of branches supposes only what its branches do: its cases are counted there.
  if (tree.branches.empty()) size.links += static_cast<int>(tree.premise.size());
  size.links += static_cast<int>(tree.links.size());
  for (const ChainTree& b : tree.branches) {
    const TreeSize s = SizeOf(b);
    size.links += s.links;
    size.branches += 1 + s.branches;
    size.nested += s.nested;
  }
  for (const ChainTree& n : tree.nested) {
    const TreeSize s = SizeOf(n);
    size.links += s.links;
    size.branches += s.branches;
    size.nested += 1 + s.nested;
  }
  return size;
}

}  // namespace tavelo
