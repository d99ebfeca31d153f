#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Grid.h"
#include "model/Names.h"
#include "model/State.h"
#include "solver/Step.h"

namespace tavelo {

// The player's position as the hint and the check see it. Each string holds 256 characters, a
// symbol or '0' (any non-symbol) for an empty cell.
struct PlayerPosition {
  std::string givens;   // the puzzle
  std::string entries;  // the player's symbols (cells that are not givens)
  // Candidates that earlier hints took away (bit k for symbol number k, 1-16): trusted, unlike
  // the player's pencil marks, since a deduction stays true as correct symbols are added.
  std::array<std::uint32_t, kCells> removed{};
};

// The next deduction of the cascade from the player's position.
struct Hint {
  enum class Kind {
    Step,      // a deduction: every field below is set
    Wrong,     // a player's symbol contradicts the solution ("Une de vos cases est fausse.")
    Stuck,     // no technique applies to the position
    Solved,    // nothing left to find
    Unsolvable,  // the puzzle itself has no solution
  };
  Kind kind = Kind::Stuck;
  int technique = -1;          // index of TechniquesUsed
  std::string techniqueName;   // as the techniques-used report names it
  std::string line;            // the sentence of the step-by-step log
  UnitKind unitKind = UnitKind::Row;
  int unit = 0;                // 0-15 within its kind
  std::vector<int> causes;     // cells the step display colours yellow
  std::vector<int> targets;    // cells it colours aqua
  std::vector<std::pair<int, char>> placed;   // cells the deduction solves, with their symbol
  std::vector<std::pair<int, char>> removals; // candidates it takes away from cells left open
  // The candidates of every open cell after the deduction (bits 1-16).
  std::array<std::uint32_t, kCells> candidatesAfter{};
  // Past the cascade's ten (technique -1): whether the step is about one unit, and when it is
  // not, what the first press points at; the links of its chains on their candidates, true
  // (on) or false (off), and the cells the chains pass through.
  bool hasUnit = true;
  std::string lookAt;
  std::vector<std::pair<int, char>> linksOn, linksOff;
  std::vector<int> chainCells;
  // The candidates (bits 1-16) of the open cells the chains pass through, before the step: a
  // link is drawn on its candidate, which the cell must show.
  std::vector<std::pair<int, std::uint32_t>> chainCandidates;
  // The technique's own record of the deduction, as it found it.
  Step step;
};

// What a hint says when it has no deduction to give.
inline constexpr const char* kHintWrong = "Une de vos cases est fausse.";
inline constexpr const char* kHintStuck =
    "Aucune technique ne s'applique ici : vérifiez la grille ou affichez la solution.";
inline constexpr const char* kHintSolved = "La grille est complète.";
inline constexpr const char* kHintUnsolvable = "Cette grille n'a pas de solution.";

// The report's name of a technique ("Candidats isolés"…), by index of TechniquesUsed.
std::string_view TechniqueName(int technique);

// Finds the next deduction the cascade would make on a copy of the position (the givens, the
// player's symbols and the candidates they and `removed` leave), in the cascade's order, with
// the sentence the step-by-step log writes. Simple elimination is grouped: its removals are the
// candidates the position leaves, and it is a hint only when it solves a cell. `solution` is
// the grid's one solution when known (empty otherwise): a player's symbol that differs from it
// gives Kind::Wrong. Without `uniqueness` the cascade leaves its uniqueness rule out (a grid
// not known to have a single solution).
Hint FindHint(const PlayerPosition& position, std::string_view solution, bool uniqueness = true);

// The cells of `grid` (its symbols that are not givens of `givens`) that differ from the
// solution, in index order.
std::vector<int> WrongCells(std::string_view givens, std::string_view grid,
                            std::string_view solution);

}  // namespace tavelo
