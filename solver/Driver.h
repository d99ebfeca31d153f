#pragma once
#include <string>

#include "model/Program.h"
#include "solver/Techniques.h"

namespace tavelo {

// The cascade: the techniques of the table group by group, from the first group again after
// any progress, until the grid is complete (true) or nothing more is found or the search was
// stopped (false). Records TechniquesUsed and DifficultyLevel. A test may run it with a table
// of its own functions.
bool RunTechniques(Program& p, const TechniqueTable& table = kTechniques);

// "Résoudre" and "Départ": solve the grid now, guessing one cell when the cascade is stuck.
void GoClick(Program& p);

// "Info grille": a solve without shown steps that reports the techniques and the level and,
// when the cascade finishes the grid, leaves only the givens on the board.
void InfoClick(Program& p);

// The techniques-used report of the last cascade, ending with the level.
std::string SolveReport(const State& s);

// The messages of the driver.
inline constexpr const char* kMsgImpossible = "Pas possible !";
inline constexpr const char* kMsgGuessing =
    "Soit, il y a plusieurs solutions,\nSoit la grille est insoluble,\nSois je ne suis pas encore "
    "au point...\n\nJe vais tenter de jouer l'erreur...";
inline constexpr const char* kMsgBingo = "BINGO !\n\nAppréciation : Bof !";
inline constexpr const char* kMsgNoGuess =
    "Solutions multiples !\nOu je ne suis pas encore au point !\n\nDésolé =:o(";

}  // namespace tavelo
