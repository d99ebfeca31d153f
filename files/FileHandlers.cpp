#include "FileHandlers.h"
#include "OutsideInput.h"

#include "board/HintHandlers.h"

#include "GameFile.h"
#include "GridTransfer.h"

#include "board/BoardView.h"
#include "board/Fabrication.h"
#include "model/GridOperations.h"
#include "board/SolveHandlers.h"
#include "board/StepHandlers.h"

namespace tavelo {

void LoadGrid(Program& p, const GridSymbols& cells) {
  EnableCommand(p, Ctl::Ajustage, true);
  EffaceClick(p);
  for (int i = 0; i < kCells; ++i) {
    if (const char symbol = cells[i]) {
      MakeGiven(p, i, symbol);
      SetInk(p, i, Ink::Given);
    } else {
      ClearCell(p, i);
      SetInk(p, i, Ink::Player);
    }
  }
  EnableSolveButtons(p);
  BringTabToFront(p, kTabResolution);
  ResetCandidates(p);
  EnableCommand(p, Ctl::Ajustage, true);
  DrawBoard(p, false);
  ShowSolutionCount(p);
  SetChoix(p, kChoixSolving);
}

void OpenGridFile(Program& p, const std::string& path) {
  constexpr std::string_view ext = ".tvl16";
  const bool gridFile =
      path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0;
  GameRead read;
  if (!gridFile) {
    // Any other file may hold a grid, or a collection, in any notation; one the notation
    // reader refuses may still be a grid file under another name.
    NotationRead notation;
    const ReadStatus status = ReadNotationFile(path, notation);
    if (status == ReadStatus::CannotOpen) {
      // The board stays as it was; the player learns why nothing happened.
      p.screen.showMessage("La grille n'a pas pu être ouverte :\n" + ShownOutsideText(path, 400) +
                           "\n\n" + notation.error);
      return;
    }
    if (status == ReadStatus::Ok) {
      LoadNotationRead(p, notation);
      return;
    }
    if (ReadGameFile(path, read) != ReadStatus::Ok) {
      p.screen.showMessage(notation.error);
      return;
    }
  } else {
    switch (ReadGameFile(path, read)) {
      case ReadStatus::CannotOpen:
        p.screen.showMessage("La grille n'a pas pu être ouverte :\n" +
                             ShownOutsideText(path, 400) + "\n\n" + read.grid.error);
        return;
      case ReadStatus::NotAGrid:
        p.screen.showMessage(read.grid.error);
        return;
      case ReadStatus::Ok:
        break;
    }
  }
  if (read.game) {
    // A game in progress comes back as it was left, without an information run that would
    // put the board back to its givens.
    RestoreGame(p, *read.game);
    return;
  }
  if (read.damagedSection) p.screen.showMessage(kMsgDamagedGame);
  LoadGrid(p, *read.grid.cells);
  InfoClick(p);
}

void OuvreClick(Program& p) {
  const auto path = p.screen.askOpenFileName(kOpenFilter);
  if (!path) return;
  OpenGridFile(p, *path);
}

GridSymbols CurrentGrid(const Program& p) {
  GridSymbols cells{};
  for (int i = 0; i < kCells; ++i) cells[i] = p.grand.WorkGrid[i].value;
  return cells;
}

void SauveClick(Program& p) {
  const auto name = p.screen.askSaveFileName(kGridFilter);
  if (!name) return;
  const std::string path = WithGridExtension(*name);
  std::string error;
  if (!WriteGameFile(path, CaptureGame(p), &error))
    p.screen.showMessage("La grille n'a pas pu être enregistrée dans\n" + path + "\n\n(" + error +
                         ")");
}

}  // namespace tavelo
