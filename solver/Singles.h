#pragma once
// "Placer les évidences": every naked and hidden single of the position the player sees, at
// once.

#include <string_view>
#include <utility>
#include <vector>

#include "solver/Hint.h"

namespace tavelo {

struct Singles {
  enum class Kind {
    Found,          // `placed` holds them
    None,           // the position has none
    Complete,       // every cell holds a symbol
    Wrong,          // a player's symbol contradicts the solution
    WrongMarks,     // the small print of `cells` lacks the solution's symbol, or leaves them empty
    AgainstGiven,   // a symbol of the grid contradicts a given (`cells`)
    Contradiction,  // the position contradicts itself (its solution unknown): nothing is safe
  };
  Kind kind = Kind::None;
  // The cells solved, in index order, with their symbols.
  std::vector<std::pair<int, char>> placed;
  // How many of them are a cell's last candidate (naked), and how many are the last place of
  // a symbol in a unit without being the first (hidden).
  int naked = 0, hidden = 0;
  std::vector<int> cells;
};

// The singles of the position the player sees (the givens, their symbols, the small print the
// board shows, less `removed`), each found on that position alone: placing one does not lead
// to the next. `solution` is the grid's one solution when known (empty otherwise); the same
// errors as the hint's are looked for first, so that a single never rests on one.
Singles FindSingles(const PlayerPosition& position, std::string_view solution);

// What the line under the page control says of singles placed: "Évidences : 12 cases remplies
// (élimination simple : 7, candidats isolés : 5)".
std::string SinglesText(const Singles& singles);

// Said where the position contradicts itself.
inline constexpr const char* kSinglesContradiction =
    "Les cases de la grille se contredisent : aucune évidence n'est placée.";
// Said where there is none to place.
inline constexpr const char* kSinglesNone = "Évidences : aucune case évidente pour l'instant.";

}  // namespace tavelo
