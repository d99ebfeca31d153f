#pragma once
#include <string>
#include <vector>

#include "files/Notation.h"
#include "model/Program.h"

namespace tavelo {

// Grids in and out in every notation of files/Notation.h: the file dialog's other files, the
// clipboard and the export.

// Loads what a text or a file held, as "Charger une grille" loads a grid file: when the rules
// chose between two readings, asks which; from a collection, asks which grid (its number, its
// givens and its level); then the grid and its information run. Returns false, the board
// untouched, when the user cancels.
bool LoadNotationRead(Program& p, const NotationRead& read);

// The line a collection's chooser shows for a grid: "n° 3 — 96 chiffres donnés — niveau 2",
// then, when `rated` and it has one solution, " — cote 3.4".
std::string CollectionItem(int number, const GridSymbols& cells, bool rated = false);

// "Coller" (Ctrl+V): the grid of the clipboard's text, in any notation, as a file would load.
void CollerClick(Program& p);
// "Copier" (Ctrl+C): the board's values as one line of 256 of our symbols ("0" for an empty
// cell), and as 16 lines of 16 for programs that take preformatted text.
void CopierClick(Program& p);
// "Exporter": the board's values in a notation the user chooses, into a text file.
void ExporterClick(Program& p);

// Ctrl+P: the board as a puzzle page through the print dialog; "Exporter en PDF": the same page
// into a PDF file. With values found beside the givens, asks whether to print them too.
void ImprimerClick(Program& p);
void ExporterPdfClick(Program& p);
// The page: the givens, the player's values when `withValues`, a heading and a caption
// (givens and level).
PrintPage CurrentPage(const Program& p, bool withValues);

// The notations "Exporter" offers, in its list's order.
struct ExportChoice {
  const char* label;
  Alphabet alphabet;
  Layout layout;
};
const std::vector<ExportChoice>& ExportChoices();

inline constexpr std::string_view kPdfFilter = "PDF|*.pdf";
inline constexpr std::string_view kExportFilter = "Texte|*.txt|Tous les fichiers|*";

}  // namespace tavelo
