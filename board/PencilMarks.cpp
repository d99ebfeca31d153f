/*
 * Reads the board as the player sees it, from each cell's shown text rather than from the grid's
 * values, to fill pencil marks, clean them after an entry, count the symbols still missing and
 * build screen-reader text. ShowsSymbol is the shared test for a placed value: value print of
 * exactly one recognised symbol, in either case. FillPencilMarks and SymbolsLeft both rely on it,
 * so a cell holding anything else counts as open.
 */
#include "PencilMarks.h"

#include "model/GridOperations.h"
#include "model/Modes.h"
#include "board/HintHandlers.h"

namespace tavelo {

namespace {

bool RunUnderWay(const Program& p) {
  return p.solve || p.state.GeneratorRunning || p.state.AdjustRunning;
}

}  // namespace

bool ShowsSymbol(const Program& p, int cell) {
  const std::string& text = TextOf(p, cell);
  return ShowsValuePrint(p, cell) && text.size() == 1 && IndexOfSymbol(UpperSymbol(text[0])) != 0;
}

bool FillPencilMarks(Program& p) {
  // Refused while a run could rewrite the board or on the Fabrication tab; false tells the caller
  // nothing changed.
  if (RunUnderWay(p) || p.state.FabricationShown) return false;
  // The symbols each cell shows, read once: what the player sees.
  std::array<std::uint32_t, kCells> shown{};
  for (int i = 0; i < kCells; ++i)
    if (ShowsSymbol(p, i)) shown[i] = SymbolBit(UpperSymbol(TextOf(p, i)[0]));
  for (int i = 0; i < kCells; ++i) {
    if (shown[i]) continue;
    std::uint32_t taken = 0;
    // shown[i] is zero here, so a peer list that holds i itself adds nothing.
    for (int peer : Work(p)[i].peers) taken |= shown[peer];
    std::string marks;
    for (char symbol : SymbolAlphabet)
      if (!(taken & SymbolBit(symbol))) marks += symbol;
    ShowPencilMarks(p, i, marks);
  }
  return true;
}

void CleanPencilMarksAfterEntry(Program& p, int cell) {
  if (!p.prefs.autoClean || p.state.FabricationShown) return;
  if (!ShowsSymbol(p, cell)) return;
  const char symbol = UpperSymbol(TextOf(p, cell)[0]);
  // Small print may hold a letter in either case: 'C' also removes 'c', while digits have no lower
  // case and stay as they are.
  const char lower = symbol >= 'A' ? static_cast<char>(symbol - 'A' + 'a') : symbol;
  for (int peer : Work(p)[cell].peers) {
    if (peer == cell || !ShowsSmallPrint(p, peer)) continue;
    std::string marks = TextOf(p, peer);
    std::erase_if(marks, [&](char c) { return c == symbol || c == lower; });
    // An unchanged length means the symbol was not there, so the peer is left untouched.
    if (marks.size() == TextOf(p, peer).size()) continue;
    // The player's marks stay the player's once cleaned.
    const bool players = ShowsPencilMarks(p, peer);
    ShowText(p, peer, marks);
    if (players) TakeTypedMarks(p, peer);
  }
}

std::array<int, 16> SymbolsLeft(const Program& p) {
  std::array<int, 16> left;
  left.fill(16);
  for (int i = 0; i < kCells; ++i)
    if (ShowsSymbol(p, i))
      --left[IndexOfSymbol(UpperSymbol(TextOf(p, i)[0])) - 1];
  return left;
}

std::string CellName(int cell) {
  // Cell 37 gives 37 % 16 + 1 = 6 and 37 / 16 + 1 = 3, so "C6 L3".
  return "C" + std::to_string(cell % 16 + 1) + " L" + std::to_string(cell / 16 + 1);
}

std::string CellContentText(const Program& p, int cell) {
  const std::string& shown = TextOf(p, cell);
  std::string text;
  if (ShowsSymbol(p, cell)) {
    text = std::string(1, UpperSymbol(shown[0]));
    text += ShowsGiven(p, cell) ? ", donnée" : ", jouée";
  } else {
    text = "vide";
    std::string marks;
    for (char c : shown) {
      if (!IndexOfSymbol(UpperSymbol(c))) continue;
      marks += ' ';
      marks += UpperSymbol(c);
    }
    if (!marks.empty()) text += ", candidats" + marks;
  }
  const Shade shade = LookOf(p, cell).shade;
  // A cell tinted as a hint's cause is also read out as highlighted.
  if (shade == Shade::Highlight || shade == Shade::Cause) text += ", surlignée";
  if (shade == Shade::Wrong) text += ", fausse";
  return text;
}

std::string CellSpokenText(const Program& p, int cell) {
  return CellName(cell) + ", " + CellContentText(p, cell);
}

}  // namespace tavelo
