#pragma once
// A hypothesis followed through a position: a candidate supposed on (or off), and everything it
// forces, breadth first, each fact with the facts it follows from. The forcing chains read their
// chains of implications from it.
//   on:  the cell's last candidate, or the unit's last place for the symbol;
//   off: a peer or the same cell holds what an earlier fact put there; in the extended form also
//        a unit whose places for the symbol all lie where it crosses another.
// It stops at a contradiction: a cell without candidates, a unit without a place for a missing
// symbol, or a candidate both on and off.

#include <cstdint>
#include <span>
#include <vector>

#include "solver/Position.h"
#include "solver/Step.h"

namespace tavelo::ladder {

class Propagation {
 public:
  struct Fact {
    std::int16_t cell;
    std::int8_t symbol;  // 0 for a cell without candidates
    bool on;
    LinkReason why;
    std::int8_t unit;
    std::uint8_t depth;  // implications from the hypothesis, at most 255
    std::int32_t firstParent;
    std::int16_t parentCount;
    std::int32_t tag;  // for an injected fact, the caller's
  };

  // `locked`: the extended form, with locked candidates among the implications.
  Propagation(const Position& base, bool locked);

  // Follows the hypotheses (all at depth 0) to the end; false at a contradiction.
  bool run(std::span<const std::pair<Candidate, bool>> hypotheses) {
    start(hypotheses);
    return resume();
  }
  bool run(Candidate c, bool on) {
    const std::pair<Candidate, bool> h{c, on};
    return run(std::span(&h, 1));
  }
  // The same in two parts, so that facts proved elsewhere can join the run between them.
  void start(std::span<const std::pair<Candidate, bool>> hypotheses);
  bool resume();
  // A fact proved outside the run (by a nested chain), from the run's facts `parents`; `tag`
  // lets the caller find its proof again. The new fact, or -1 when the run knows it already.
  int inject(Candidate c, bool on, std::span<const int> parents, int tag);

  const std::vector<Fact>& facts() const { return facts_; }
  // The fact making the candidate on or off, or -1.
  int factOf(int cell, int symbol, bool on) const {
    return (on ? factOn_ : factOff_)[cell * 16 + symbol - 1];
  }
  int contradiction() const { return contradiction_; }
  std::span<const int> parentsOf(int fact) const {
    const Fact& f = facts_[fact];
    return {parents_.data() + f.firstParent, static_cast<std::size_t>(f.parentCount)};
  }
  // The facts the given one needs, itself last, as the links of a chain.
  Chain chainTo(int fact) const;
  // The position the hypotheses lead to (as far as they went).
  const Position& reached() const { return q_; }

 private:
  int add(int cell, int symbol, bool on, LinkReason why, int unit, std::span<const int> parents);
  void addOff(int cell, int symbol, LinkReason why, int unit, std::span<const int> parents);
  void addOn(int cell, int symbol, LinkReason why, int unit, std::span<const int> parents);
  void contradict(int cell, int symbol, LinkReason why, int unit, std::span<const int> parents);
  void process(int fact);
  // The off facts of the places of `symbol` in `unit` the base had and the run took away.
  void lostPlaces(int unit, int symbol, int except, std::vector<int>& out) const;

  const Position& base_;
  const bool locked_;
  Position q_;
  std::vector<Fact> facts_;
  std::vector<int> parents_;
  std::vector<int> factOn_, factOff_;
  int contradiction_ = -1;
  int depth_ = 0;
  std::size_t next_ = 0;  // the next fact to process
  std::vector<int> scratch_;
};

}  // namespace tavelo::ladder
