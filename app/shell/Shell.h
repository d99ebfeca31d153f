#pragma once
#include "Help.h"
#include "model/Program.h"
#include "view/Keys.h"

namespace tavelo {

// What the shell remembers between its events.
struct ShellState {
  bool activated = false;  // the first activation of the window has run its set-up
  TitleAnimation title;
};

// The window becomes active: the first time only, the solving tab is brought to the front.
// Later activations (the window regaining the focus after a box closed) repeat nothing.
void FormActivate(Program& p, ShellState& shell);

// The user asks to close the window: a step waiting for "Suite" is released and the rest of
// the running solve shows no step. Closing is always allowed.
bool FormCloseQuery(Program& p);

// The user is about to switch tabs: the solve under way ends, a hint shown and the board's
// colours go; the board's symbols and pencil marks stay.
void MenuChanging(Program& p);
// The user has switched tabs.
void MenuChange(Program& p);
// A user's switch to `page` of Menu, with its events in their order: MenuChanging, the page
// change (with the Fabrication tab's hide or show event), MenuChange. Nothing when the page is
// already the active one. Showing "Fabrication" puts the game aside; leaving it gives the game
// back when the givens are those it left (board/Fabrication.h).
void MenuUserSwitch(Program& p, int page);

// A mouse button released over the hot spot of the left panel: with Ctrl and Alt held, hides a
// busy label left on screen and enables the Fabrication tab again.
void DebloqueMouseUp(Program& p, ShiftState shift);

// The caption of the busy label while a grid is made.
inline constexpr const char* kAttenteCaption = "Veuillez patienter SVP...";

}  // namespace tavelo
