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
  std::string entries;  // the player's symbols; a symbol on a given's cell must be that given
  // Candidates known to be gone (bit k for symbol number k, 1-16), as earlier deductions took
  // them away: a deduction stays true as correct symbols are added.
  std::array<std::uint32_t, kCells> removed{};
  // What the board shows of each open cell: the candidates or the player's pencil marks in its
  // small print (bits 1-16), or 0 for a cell that shows none. The player's hint starts from
  // them: a symbol a cell does not show is no candidate of its position.
  std::array<std::uint32_t, kCells> shown{};
};

// The next deduction of the cascade from the player's position.
struct Hint {
  enum class Kind {
    Step,      // a deduction: every field below is set
    Wrong,     // a player's symbol contradicts the solution ("Une de vos cases est fausse.")
    WrongMarks,  // the small print of open cells (`cells`) lacks the solution's symbol
    AgainstGiven,  // a symbol of the grid contradicts a given of the puzzle (`cells`)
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
  // The player's hint: the steps a player makes at a glance that come before this one (simple
  // elimination and isolated candidates), made first: the cells they solve, with their symbols,
  // and the candidates they take from cells that show theirs.
  std::vector<std::pair<int, char>> foldedPlaced;
  std::vector<std::pair<int, char>> foldedRemovals;
  bool foldedSimple = false, foldedIsolated = false;  // which of the two they are
  // The candidates of every open cell once they are made, where this step starts (bits 1-16).
  std::array<std::uint32_t, kCells> candidatesBefore{};
  // Kind::WrongMarks and Kind::AgainstGiven: the cells, in index order.
  std::vector<int> cells;
};

// What a hint says when it has no deduction to give.
inline constexpr const char* kHintWrong = "Une de vos cases est fausse.";
inline constexpr const char* kHintStuck =
    "Aucune technique ne s'applique ici : vérifiez la grille ou affichez la solution.";
inline constexpr const char* kHintSolved = "La grille est complète.";
inline constexpr const char* kHintUnsolvable = "Cette grille n'a pas de solution.";
// Kind::WrongMarks and Kind::AgainstGiven, and what the first press of a hint says of the steps
// it made at a glance ("8 cases évidentes remplies (élimination simple, candidats isolés)").
std::string WrongMarksText(const Hint& hint);
std::string AgainstGivenText(const Hint& hint, std::string_view givens, std::string_view grid);
std::string FoldedText(const Hint& hint);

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

// The player's hint, in the window and on the command line: the next step worth a hint from the
// position the player sees (the givens, the player's symbols, the small print the board shows,
// less the candidates known to be gone). The steps a player makes at a glance — simple elimination and
// isolated candidates — are not hints of their own while a step that needs more lies ahead: they
// are made first (Hint::folded…) and that step is the hint, from the cascade's ten or, where they
// are stuck, from the second ladder. Only when nothing but them is left do they come one at a
// time. Before any step: a symbol against a given, a wrong symbol, small print without the
// solution's symbol (when the solution is known). `uniqueness`: the grid is known to have one
// solution (the cascade's uniqueness rule and the ladder's uniqueness patterns are used).
Hint FindPlayerHint(const PlayerPosition& position, std::string_view solution, bool uniqueness);

// The cells of `grid` that differ from the solution, in index order: its symbols that are not
// givens of `givens`, and those that contradict a given.
std::vector<int> WrongCells(std::string_view givens, std::string_view grid,
                            std::string_view solution);
// The cells where `grid` holds a symbol other than the given of `givens`, in index order.
std::vector<int> CellsAgainstGivens(std::string_view givens, std::string_view grid);

}  // namespace tavelo
