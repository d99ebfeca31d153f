#include "board/StepHandlers.h"
#include "CellEntry.h"

#include <string>

#include "BoardView.h"
#include "Highlight.h"
#include "PencilMarks.h"
#include "model/GridOperations.h"
#include "model/Modes.h"
#include "board/SolveHandlers.h"
#include "board/HintHandlers.h"
#include "board/Givens.h"
#include "model/Names.h"
#include "model/PlayRecords.h"

namespace tavelo {

namespace {

void FocusCell(Program& p, int cell) {
  ViewOf(p, cell).setFocus();
  ViewOf(p, cell).selectAll();
}

bool IsArrow(int key) {
  return key >= Key::Left && key <= Key::Down;
}

// Keys that can change what a cell shows: the symbol keys the view accepts and the keys that
// erase. Anything else (arrows, Tab, modifiers, function keys, F2 among them) and any key typed
// with Ctrl or Alt leaves the text as it was, and its release is no entry: re-validating an
// unchanged text would make a given a play in the solving mode, make a value the cascade found
// a given on the Fabrication tab, or make a lone pencil mark a value.
bool KeyEntersText(int key, ShiftState shift) {
  if (shift.ctrl || shift.alt) return false;
  return key == Key::Backspace || key == Key::Delete ||
         (key >= Key::Digit0 && key <= Key::Digit9) || (key >= Key::A && key <= Key::G) ||
         (key >= Key::Numpad0 && key <= Key::Numpad9);
}

// An emptied cell (its text erased, or "0" typed) is an empty cell: no value, no given, and
// all its candidates open again.
void EmptyCell(Program& p, int cell) {
  ClearCell(p, cell);
  ShowText(p, cell, "");
}

std::string ClashMessage(int row, int column) {
  return "Attention !\n\nCe chiffre est déjà présent sur la " + RowName(row) + " en " + ColumnName(column);
}

// A clash in the row or column is shown by flashing the other cell while the message is open.
bool ReportClash(Program& p, int cell, char symbol) {
  Grid& g = Work(p);
  const Cell& c = g[cell];
  auto clearEntry = [&] {
    EmptyCell(p, cell);
    SetPrint(p, cell, Print::Value);
  };
  auto holds = [&](int other) {
    return other != cell && g[other].value == symbol && ShowsValuePrint(p, other);
  };
  for (int j = 0; j < 16; ++j) {
    const int other = CellIndex(c.row, j);
    if (!holds(other)) continue;
    SetShade(p, other, Shade::Cause);
    DrawBoard(p, false);
    p.screen.showMessage(ClashMessage(c.row, j));
    clearEntry();
    SetShade(p, other, Shade::Plain);
    return false;
  }
  for (int k = 0; k < 16; ++k) {
    const int other = CellIndex(k, c.column);
    if (!holds(other)) continue;
    SetShade(p, other, Shade::Cause);
    DrawBoard(p, false);
    p.screen.showMessage(ClashMessage(k, c.column));
    clearEntry();
    SetShade(p, other, Shade::Plain);
    return false;
  }
  DrawBoard(p, false);
  p.screen.showMessage(kMsgClashRegion);
  clearEntry();
  return false;
}

// A grid built by hand that the full cascade finishes is tried at the chosen level: either the
// level suffices and the grid is ready to play, or the board shows in large print what the
// level reaches and in small print the rest of the solution.
void TestAtLevel(Program& p) {
  State& s = p.state;
  s.AllTechniques = false;
  VoirClick(p);
  SolveToEnd(p);
  s.RefreshAfterEntry = true;
  if (s.GridComplete) {
    EnableCommand(p, Ctl::Ajustage, true);
    EnableSolveButtons(p);
    SetChoix(p, kChoixSolving);
  } else {
    std::array<bool, kCells> reached{};
    for (int i = 0; i < kCells; ++i) reached[i] = Work(p)[i].candidateCount == 1;
    s.RefreshAfterEntry = false;
    s.AllTechniques = true;
    VoirClick(p);
    SolveToEnd(p);
    DrawBoard(p, true);
    for (int i = 0; i < kCells; ++i) SetPrint(p, i, reached[i] ? Print::Value : Print::Small);
  }
  s.AllTechniques = true;
}

}  // namespace

void CellTyped(Program& p, int cell, std::string_view text) { TakeTypedText(p, cell, text); }

void CellClick(Program& p, int cell) {
  CellView& view = ViewOf(p, cell);
  if (PencilMarkMode(p)) {
    view.placeCaretAtEnd();
  } else {
    view.selectAll();
  }
}

void CellKeyDown(Program& p, int cell, int key, ShiftState shift) {
  Screen& ui = p.screen;
  if (key == Key::F2) {
    // The mode of the next symbols typed, and nothing else: a pencil mark never turns into a
    // value by itself, nor a value into a mark (the cell's own entry decides what it holds).
    SetPencilMarkMode(p, !PencilMarkMode(p));
  } else if (shift.ctrl && key >= Key::Numpad0 && key <= Key::Numpad9) {
    ui.setItemIndex(Ctl::CC, key - Key::Numpad0);
    CCChange(p);
  } else if (shift.shift && IsArrow(key)) {
    // Only the arrows move: a symbol typed with Shift (a capital, or a digit of the top row on
    // a French keyboard) is an ordinary entry.
    State& s = p.state;
    const int remembered = s.CurrentCell;
    switch (key) {
      case Key::Right:
        s.CurrentCell = cell + 1;
        break;
      case Key::Left:
        s.CurrentCell = cell - 1;
        break;
      case Key::Up:
        s.CurrentCell = cell - 16;
        break;
      case Key::Down:
        s.CurrentCell = cell + 16;
        break;
    }
    if (s.CurrentCell < 0 || s.CurrentCell > 255) s.CurrentCell = remembered;
    FocusCell(p, s.CurrentCell);
  } else if (!shift.shift && !shift.ctrl && !shift.alt && IsArrow(key)) {
    // A plain arrow moves across the board, stopping at its edges.
    p.state.CurrentCell = CellAfterArrow(cell, key);
    FocusCell(p, p.state.CurrentCell);
  }
}

void CellKeyUp(Program& p, int cell, int key, ShiftState shift) {
  if (key == Key::Unknown || key == Key::Shift) return;
  State& s = p.state;
  if (shift.shift && IsArrow(key)) {
    FocusCell(p, s.CurrentCell);
    return;
  }
  if (!KeyEntersText(key, shift)) return;
  Screen& ui = p.screen;
  Cell& c = Work(p)[cell];
  if (const char given = p.grand.ThirdGrid[cell].value;
      given && SolvingMode(p) && !s.FabricationShown) {
    // While playing, a clue is part of the puzzle: whatever the key typed over it, the cell
    // shows its given again, and neither "Refaire" nor a pencil mark can lose it.
    PlaceSymbol(c, given);
    ShowValue(p, cell, given, Ink::Given);
    return;
  }
  s.RefreshAfterEntry = true;
  const std::string t = TextOf(p, cell);
  // A symbol the check found wrong keeps its mark until the cell's next entry.
  if (LookOf(p, cell).shade == Shade::Wrong) SetShade(p, cell, Shade::Plain);

  if (t.size() >= 2) {
    // Several symbols: pencil marks, and the cell is open again.
    SetPrint(p, cell, Print::Small);
    TakeTypedMarks(p, cell);
    if (c.candidateCount == 1) {
      OpenCell(c);
    } else {
      c.value = 0;  // the candidates it had narrowed down to stay in use
    }
    if (s.FabricationShown) {
      ui.showMessage(kMsgOneSymbol);
      EmptyCell(p, cell);  // the given it may have held goes with its text
      SetPrint(p, cell, Print::Value);
      SolveToEnd(p);
      return;
    }
  } else {
    const char symbol = t.empty() ? '\0' : UpperSymbol(t[0]);
    if (IndexOfSymbol(symbol) == 0) {
      // The text erased, or "0": the cell is emptied in every mode (on the Fabrication tab
      // ValidateEntry then solves the grid again without the given).
      EmptyCell(p, cell);
    } else {
      if (PencilMarkMode(p)) {
        // A lone pencil mark: the cell keeps its value and count.
        SetPrint(p, cell, Print::Small);
        SetInk(p, cell, Ink::Player);
        TakeTypedMarks(p, cell);
        return;
      }
      if (p.grand.ThirdGrid[cell].value == symbol) {
        // The given typed again: it stays a given. Taken as a new entry it would turn into a
        // play in the solving mode.
        PlaceSymbol(c, symbol);
        ShowValue(p, cell, symbol, Ink::Given);
        return;
      }
      EnterSymbol(c, symbol);
      ShowValue(p, cell, symbol, SolvingMode(p) ? Ink::Player : Ink::Given);
      if (s.FabricationShown && p.grand.ThirdGrid[cell].value) SolveToEnd(p);
    }
  }

  if (SolvingMode(p) || s.FabricationShown) {
    ValidateEntry(p, cell);
    if (s.RefreshAfterEntry && s.FabricationShown) {
      DrawBoard(p, true);
    } else if (!s.FabricationShown) {
      DrawBoard(p, false);
    }
  }
  s.RefreshAfterEntry = true;
  CleanPencilMarksAfterEntry(p, cell);
  // A grid being set up or built says at once when it has no solution or several.
  if (!SolvingMode(p) || s.FabricationShown) ShowSolutionCount(p, true);
  if (IsGridComplete(p) && !s.FabricationShown) {
    const std::string kept = p.records ? p.records->gridFinished(p) : std::string();
    ui.showMessage(kept.empty() ? std::string(kMsgBravo) : kMsgBravo + ("\n\n" + kept));
  }
}

bool ValidateEntry(Program& p, int cell) {
  Screen& ui = p.screen;
  State& s = p.state;
  Cell& c = Work(p)[cell];
  const std::string t = TextOf(p, cell);

  if (t.empty() || t == "0" || (t.size() == 1 && IndexOfSymbol(UpperSymbol(t[0])) == 0)) {
    ShowText(p, cell, "");
    if (s.FabricationShown) {
      ClearCell(p, cell);
      SolveToEnd(p);
    }
    return false;
  }
  if (!s.StepDisplayOn) EnableSolveButtons(p);
  if (PencilMarkMode(p)) SetPrint(p, cell, Print::Small);
  if (SolvingMode(p) || t.size() > 1) {
    // Red: the player's while they type, the solver's while a run places it.
    if (!IsPlayedInk(LookOf(p, cell).ink)) SetInk(p, cell, Ink::Player);
  } else {
    SetInk(p, cell, Ink::Given);
  }
  if (t.size() != 1) return true;
  const char symbol = UpperSymbol(t[0]);

  SetPrint(p, cell, Print::Value);
  if (ConstructionMode(p) && !s.AdjustRunning && !s.BuildingGivens &&
      !c.candidateString.contains(symbol)) {
    ui.showMessage(kMsgNotCandidate);
    ShowCandidates(p, cell, c.candidateString.view());
    ClearCell(p, cell);
    ViewOf(p, cell).selectAll();
    return false;
  }

  if (!(IsGridConsistent(p) || s.AdjustRunning || s.BuildingGivens)) {
    if (s.GuessStage) return false;
    if (s.FabricationShown && !s.AdjustRunning && ShowsPlayed(p, cell)) {
      ui.showMessage(kMsgNotPossible);
      return false;
    }
    return ReportClash(p, cell, symbol);
  }

  // Placement.
  SetPrint(p, cell, PencilMarkMode(p) && SolvingMode(p) ? Print::Small : Print::Value);
  PlaceSymbol(c, symbol);
  if (ConstructionMode(p) && ShowsGiven(p, cell) && !s.QuietPlacement) {
    p.grand.ThirdGrid[cell].value = symbol;  // the symbol becomes a given
    if (s.FabricationShown) {
      SolveToEnd(p);
    } else {
      RunTechniquesToEnd(SolvingOf(p), CurrentLimit(p));
    }
    // The solve reports a clash it ran into through StopSearch: the board alone cannot show
    // a clash between cells whose views still show their candidates.
    if (!IsGridConsistent(p) || (s.FabricationShown && s.StopSearch)) {
      ClearCell(p, cell);
      ShowText(p, cell, "");
      s.StopSearch = true;
      return false;
    }
    if (s.FabricationShown && s.GridComplete && ConstructionLevel(p) < kLevelIV) TestAtLevel(p);
  } else if (!s.QuietPlacement) {
    p.grand.ThirdGrid[cell].value = 0;
  }
  CCChange(p);
  return true;
}

}  // namespace tavelo
