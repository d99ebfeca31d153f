/*
 * Moves grids between the board and outside text: the clipboard, files in other notations, export,
 * printing and PDF. Incoming text is parsed by ReadNotation into a NotationRead. LoadNotationRead
 * settles the alphabet and the collection choice through dialogs, then calls LoadGrid and
 * InfoClick. Outgoing grids come from CurrentGrid through WriteNotation. CurrentPage builds a
 * printed page, taking the givens from ThirdGrid and the values from WorkGrid.
 */
#include "GridTransfer.h"

#include <sys/stat.h>

#include <algorithm>

#include "FileHandlers.h"
#include "ReplaceFile.h"
#include "board/SolveHandlers.h"
#include "board/HintHandlers.h"
#include "board/AdvancedSolve.h"

namespace tavelo {

namespace {

// What the information run, on an engine of its own, says of the grid: the board stays as it
// is while the user chooses.
std::string LevelOf(const GridSymbols& cells, bool rated) {
  // The rating is added only when rated and the grid has exactly one solution; an empty rating
  // adds nothing.
  const std::string givens = CellsLine(cells);
  const int count = GivensSolutionCount(givens);
  std::string words = GradeWords(Grade(givens), count);
  if (rated && count == 1)
    if (const std::string rating = RatingWords(givens, true); !rating.empty()) words += " — " + rating;
  return words;
}

}  // namespace

std::string CollectionItem(int number, const GridSymbols& cells, bool rated) {
  // Non-zero cells are the givens, so an empty grid counts 0.
  const auto givens = std::count_if(cells.begin(), cells.end(), [](char c) { return c != 0; });
  return "n° " + std::to_string(number) + " — " + std::to_string(givens) +
         " chiffres donnés — " + LevelOf(cells, rated);
}

bool LoadNotationRead(Program& p, const NotationRead& read) {
  Screen& ui = p.screen;
  const std::vector<GridSymbols>* grids = &read.grids;
  // When two readings exist, answer 1 switches to read.other, the grids converted with the second
  // alphabet. Cancelling returns before the board is touched.
  if (read.ambiguous) {
    Notation other = read.notation;
    other.alphabet = read.otherAlphabet;
    const auto which = ui.askChoice(
        "Notation", "Ce texte peut se lire de deux façons. Dans quelle notation est-il écrit ?",
        {DescribeNotation(read.notation), DescribeNotation(other)});
    if (!which) return false;
    if (*which == 1) grids = &read.other;
  }
  std::size_t chosen = 0;
  // A single grid loads without a question. The busy cursor covers building the items, since each
  // one runs LevelOf on its own grid.
  if (grids->size() > 1) {
    std::vector<std::string> items;
    ui.setBusyCursor(Ctl::Fond, true);
    for (std::size_t i = 0; i < grids->size(); ++i)
      items.push_back(
          CollectionItem(static_cast<int>(i + 1), (*grids)[i], p.prefs.advancedTechniques));
    ui.setBusyCursor(Ctl::Fond, false);
    const auto which = ui.askChoice(
        "Choisir une grille",
        "Ce texte contient " + std::to_string(grids->size()) + " grilles. Laquelle charger ?", items);
    // An index outside the list is treated like a cancel.
    if (!which || *which < 0 || static_cast<std::size_t>(*which) >= grids->size()) return false;
    chosen = static_cast<std::size_t>(*which);
  }
  LoadGrid(p, (*grids)[chosen]);
  InfoClick(p);
  return true;
}

void CollerClick(Program& p) {
  const std::string text = p.screen.clipboardText();
  const NotationRead read = ReadNotation(text);
  // An empty clipboard gets its own message rather than the reader's error.
  if (read.grids.empty()) {
    p.screen.showMessage(text.empty() ? "Le presse-papiers ne contient aucun texte." : read.error);
    return;
  }
  LoadNotationRead(p, read);
}

void CopierClick(Program& p) {
  const GridSymbols cells = CurrentGrid(p);
  std::string line = WriteNotation(cells, Alphabet::Ours, Layout::Line);
  // WriteNotation's Line layout ends with '\n'; pop_back removes it.
  line.pop_back();  // the line alone, ready to paste into a field
  p.screen.setClipboard(line, WriteNotation(cells, Alphabet::Ours, Layout::Rows));
}

const std::vector<ExportChoice>& ExportChoices() {
  static const std::vector<ExportChoice> choices = {
      {"Symboles 1 à 9 et A à G, une ligne de 256", Alphabet::Ours, Layout::Line},
      {"Symboles 1 à 9 et A à G, 16 lignes de 16", Alphabet::Ours, Layout::Rows},
      {"Symboles 1 à 9 et A à G, encadrés", Alphabet::Ours, Layout::Framed},
      {"Hexadécimale (0 à 9 et A à F), une ligne de 256", Alphabet::Hex, Layout::Line},
      {"Hexadécimale (0 à 9 et A à F), 16 lignes de 16", Alphabet::Hex, Layout::Rows},
      {"Hexadécimale (0 à 9 et A à F), encadrée", Alphabet::Hex, Layout::Framed},
      {"Lettres A à P, une ligne de 256", Alphabet::Letters, Layout::Line},
      {"Lettres A à P, 16 lignes de 16", Alphabet::Letters, Layout::Rows},
      {"Nombres 1 à 16 séparés par des virgules, une ligne", Alphabet::Numbers, Layout::Line},
      {"Nombres 1 à 16, 16 lignes de 16", Alphabet::Numbers, Layout::Rows},
  };
  return choices;
}

void ExporterClick(Program& p) {
  std::vector<std::string> labels;
  for (const ExportChoice& c : ExportChoices()) labels.emplace_back(c.label);
  const auto which = p.screen.askChoice("Exporter", "Dans quelle notation exporter la grille ?", labels);
  // Only an index within the list picks a choice; anything else leaves silently before the file
  // dialog.
  if (!which || *which < 0 || static_cast<std::size_t>(*which) >= labels.size()) return;
  const auto path = p.screen.askSaveFileName(kExportFilter);
  if (!path) return;
  const ExportChoice& c = ExportChoices()[static_cast<std::size_t>(*which)];
  // The same umask read-and-restore as for grid files, so that an export gets the mode of an
  // ordinary document.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  std::string error;
  if (!ReplaceFile(*path, WriteNotation(CurrentGrid(p), c.alphabet, c.layout), 0666 & ~mask,
                   ModePolicy::KeepExisting, &error))
    p.screen.showMessage("La grille n'a pas pu être exportée dans\n" + *path + "\n\n(" + error + ")");
}

// A given cell never takes a value. Player values go only into non-given cells, and only with
// withValues.
PrintPage CurrentPage(const Program& p, bool withValues) {
  PrintPage page;
  int givens = 0;
  for (int i = 0; i < kCells; ++i) {
    page.givens[i] = p.grand.ThirdGrid[i].value;
    if (page.givens[i]) ++givens;
    else if (withValues) page.values[i] = p.grand.WorkGrid[i].value;
  }
  page.heading = "Tavelo — grille 16 × 16";
  page.caption = std::to_string(givens) + " chiffres donnés — " + LevelOf(page.givens, false);
  return page;
}

namespace {

// Nullopt when the user cancels the question.
std::optional<bool> AskWithValues(Program& p, const char* title) {
  // If no non-given cell holds a value, returns false (givens only) without asking.
  bool found = false;
  for (int i = 0; i < kCells; ++i)
    if (!p.grand.ThirdGrid[i].value && p.grand.WorkGrid[i].value) found = true;
  if (!found) return false;
  const auto which = p.screen.askChoice(title, "Que faut-il imprimer ?",
                                        {"Les chiffres donnés seuls", "La grille avec vos chiffres"});
  if (!which) return std::nullopt;
  // Answer 1 is "La grille avec vos chiffres".
  return *which == 1;
}

}  // namespace

void ImprimerClick(Program& p) {
  const auto withValues = AskWithValues(p, "Imprimer");
  if (!withValues) return;
  p.screen.printPage(CurrentPage(p, *withValues), "");
}

void ExporterPdfClick(Program& p) {
  const auto withValues = AskWithValues(p, "Exporter en PDF");
  if (!withValues) return;
  const auto name = p.screen.askSaveFileName(kPdfFilter);
  if (!name) return;
  std::string path = *name;
  // ".pdf" is added unless the name ends with it in lower case, so "grille.PDF" becomes
  // "grille.PDF.pdf".
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".pdf") != 0) path += ".pdf";
  // Here printPage gets a file path and its result is checked; ImprimerClick passes an empty path
  // and ignores the result.
  if (!p.screen.printPage(CurrentPage(p, *withValues), path))
    p.screen.showMessage("Le fichier PDF n'a pas pu être écrit :\n" + path);
}

}  // namespace tavelo
