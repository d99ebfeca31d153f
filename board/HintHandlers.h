#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "model/Program.h"
#include "solver/Hint.h"

namespace tavelo {

// "Indice" (Ctrl+I): the next deduction from the position the player sees (FindPlayerHint), in
// four presses: the unit tinted, the technique's name, the cells coloured as the step display
// colours them, then the sentence of the step-by-step log with the deduction made on the board.
// The steps a player makes at a glance that come before it are made in a press of their own
// before these, said and counted. A press on another position starts again at the first.
void IndiceClick(Program& p);

// A hint is on the board (its first three presses): the unit, the name or the cells shown.
bool HintShowing(const Program& p);
// Takes the hint being shown off the board: its colours, its line; the next press starts a
// new one.
void ForgetHint(Program& p);
// A new board: no hint is under way.
void ForgetHints(Program& p);

// "Vérifier" (Ctrl+K): marks every player's symbol that contradicts the solution, and says how
// many there are.
void VerifierClick(Program& p);

// The position the player sees, as the hint starts from it: the givens, their symbols and the
// small print of the board.
PlayerPosition PlayerSeenPosition(const Program& p);
// An open cell's small print narrowed to `left` (bits 1-16), as a hint narrows it: the player's
// pencil marks stay theirs.
void ShowLeftInSmallPrint(Program& p, int cell, std::uint32_t left);

// Fills the board with the solution, in a colour of its own.
void ShowSolution(Program& p);

// The exact solution count of the givens now on the board, worked out once per set of givens
// (a search that is too long is given up: the count is then unknown, -1).
// The givens as 256 characters, '0' for a cell without one.
std::string GivensText(const Program& p);
int KnownSolutionCount(Program& p);

// The same count for givens given as text (256 characters, '0' for an empty cell), with the
// same budget.
int GivensSolutionCount(const std::string& givens);

// Shows the count in the line under the page control when the grid has none or several
// solutions (and clears it otherwise). The givens are those of the puzzle, or with
// `boardValues` every symbol on the board (a grid being set up or built).
void ShowSolutionCount(Program& p, bool boardValues = false);
// The line the "Info grille" report gains.
std::string SolutionCountLine(int count);

// What the check and the hint say.
inline constexpr const char* kMsgNoError = "Aucune erreur pour l'instant.";
inline constexpr const char* kMsgOfferCheck = "Voulez-vous vérifier la grille ?";
inline constexpr const char* kMsgOfferSolution = "Afficher la solution ?";
inline constexpr const char* kMsgOneSolution =
    "Cette grille a pourtant une seule solution.\n\nAfficher la solution ?";

}  // namespace tavelo
