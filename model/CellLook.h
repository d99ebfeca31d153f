#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Grid.h"
#include "SymbolText.h"
#include "view/Colours.h"

namespace tavelo {

struct Program;

// How the board shows a cell besides its text. These are the facts the rules read: who put the
// symbol there, whether it is a value or small print, whether the small print is the player's
// pencil marks, and why the cell is tinted. Only PaintChange below turns them into a view's font
// size and colours, so that a change of colour or size is never a change of the game.

// The size of the text: a value, or small print (candidates, pencil marks, or the part of a
// solution a construction level did not reach).
enum class Print : std::uint8_t { Value, Small };

// Who wrote what the cell shows. A given is black; what the player, the solver and a hint place
// is red; the solution shown on request has a colour of its own. An empty cell keeps the ink
// of what will be typed into it: the player's while solving, a given's while setting up.
enum class Ink : std::uint8_t { Given, Player, Solver, Hint, Solution };

// Why the cell is tinted: not at all, a symbol highlighted by "Voir les", a cause or the target
// of a shown step (or of the generator's progress), the unit of a hint, a wrong symbol found by
// the check.
enum class Shade : std::uint8_t { Plain, Highlight, Cause, Target, HintUnit, Wrong };

struct CellLook {
  Print print = Print::Value;
  Ink ink = Ink::Given;
  Shade shade = Shade::Plain;
  // The player's pencil marks as they wrote them (typed, filled with "Remplir les candidats",
  // cleaned after an entry, opened from a game); empty when the small print is not theirs. The
  // cell shows them while its text is still these marks.
  SymbolText marks;

  friend bool operator==(const CellLook&, const CellLook&) = default;
};
using BoardLook = std::array<CellLook, kCells>;

// The links of a chain drawn on a cell's candidates: the symbols (bit k for symbol k, 1-16) the
// chain makes true and those it makes false.
struct LinkMarks {
  std::uint32_t on = 0, off = 0;
  friend bool operator==(const LinkMarks&, const LinkMarks&) = default;
};

// The renderer: what a view's font size and colours are for a look.
int PrintSize(Print print);
Rgb InkColour(Ink ink);
Rgb ShadeColour(Shade shade);
// Puts `look` on the cell, marks included, and makes its view show what changed (through
// PaintChange).
void Paint(Program& p, int cell, const CellLook& look);

// The cell's look, to read.
const CellLook& LookOf(const Program& p, int cell);

// Each changes one fact and repaints what it shows.
void SetPrint(Program& p, int cell, Print print);
void SetInk(Program& p, int cell, Ink ink);
void SetShade(Program& p, int cell, Shade shade);
// The one place that writes a view's size and colours, for a change of the cell's look; every
// such change comes through here, so the look the cell had is what its view shows and only
// what differs is written.
void PaintChange(Program& p, int cell, Print print, Ink ink, Shade shade);
// In model/Program.h, inline (the board is redrawn after each shown step): Repaint, the same
// where nothing changes most of the time; ShowValue, a symbol as a value in the ink of who
// placed it; ShowCandidates, the logic's candidates (or a solution's small print) in small red
// print.

// What the cell shows as text: its value, the player's pencil marks, the logic's candidates or
// a solution's small print. The board's facts are read here, never from a view.
const std::string& TextOf(const Program& p, int cell);
// The renderer for the text and the chain's links: the model takes the new text (links) and the
// view is written only where it shows something else.
void ShowText(Program& p, int cell, std::string_view text);
void ShowLinks(Program& p, int cell, LinkMarks links);
const LinkMarks& LinksOf(const Program& p, int cell);
using BoardLinks = std::array<LinkMarks, kCells>;
// Every chain link on the board, the step display's and the hint's alike: the cells not in
// `links` lose theirs.
void ShowChainLinks(Program& p, const BoardLinks& links);
inline void ClearChainLinks(Program& p) { ShowChainLinks(p, BoardLinks{}); }
// What the player typed into the cell: the view shows it already, the model takes it.
void TakeTypedText(Program& p, int cell, std::string_view text);

// The player's pencil marks: small red print, drawn by the window as the player's.
void ShowPencilMarks(Program& p, int cell, std::string_view marks);
// The text the player typed is now their pencil marks.
void TakeTypedMarks(Program& p, int cell);

// Facts read from the look (and the text for what the cell holds).
inline bool ShowsValuePrint(const Program& p, int cell) {
  return LookOf(p, cell).print == Print::Value;
}
inline bool ShowsSmallPrint(const Program& p, int cell) {
  return LookOf(p, cell).print == Print::Small;
}
// Placed by the player, the solver or a hint: not a given, not the solution shown.
inline bool IsPlayedInk(Ink ink) {
  return ink == Ink::Player || ink == Ink::Solver || ink == Ink::Hint;
}
inline bool ShowsPlayed(const Program& p, int cell) {
  return IsPlayedInk(LookOf(p, cell).ink);
}
inline bool ShowsGiven(const Program& p, int cell) {
  return LookOf(p, cell).ink == Ink::Given;
}
// The small print is the player's pencil marks: it is what they wrote, whether or not it
// happens to equal the cell's candidate list.
bool ShowsPencilMarks(const Program& p, int cell);

}  // namespace tavelo
