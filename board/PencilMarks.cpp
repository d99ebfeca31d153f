#include "PencilMarks.h"

#include "model/GridOperations.h"
#include "model/Modes.h"
#include "board/HintHandlers.h"

namespace tavelo {

namespace {

char UpperSymbol(char c) {
  return c >= 'a' && c <= 'g' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool RunUnderWay(const Program& p) {
  return p.solve || p.state.GeneratorRunning || p.state.AdjustRunning;
}

}  // namespace

bool ShowsSymbol(const CellView& view) {
  return ViewShowsValueSize(view) && view.text().size() == 1 &&
         IndexOfSymbol(UpperSymbol(view.text()[0])) != 0;
}

bool FillPencilMarks(Program& p) {
  if (RunUnderWay(p) || p.state.FabricationShown) return false;
  // The symbols each cell shows, read once: the views are what the player sees.
  std::array<std::uint32_t, kCells> shown{};
  for (int i = 0; i < kCells; ++i) {
    const CellView& view = ViewOf(p, i);
    if (ShowsSymbol(view)) shown[i] = SymbolBit(UpperSymbol(view.text()[0]));
  }
  for (int i = 0; i < kCells; ++i) {
    if (shown[i]) continue;
    std::uint32_t taken = 0;
    for (int peer : Work(p)[i].peers) taken |= shown[peer];
    std::string marks;
    for (char symbol : SymbolAlphabet)
      if (!(taken & SymbolBit(symbol))) marks += symbol;
    CellView& view = ViewOf(p, i);
    view.setText(marks);
    view.setTextColor(clRed);
    view.setFontSize(CandidateFontSize);
  }
  return true;
}

void CleanPencilMarksAfterEntry(Program& p, int cell) {
  if (!p.prefs.autoClean || p.state.FabricationShown) return;
  const CellView& placed = ViewOf(p, cell);
  if (!ShowsSymbol(placed)) return;
  const char symbol = UpperSymbol(placed.text()[0]);
  const char lower = symbol >= 'A' ? static_cast<char>(symbol - 'A' + 'a') : symbol;
  for (int peer : Work(p)[cell].peers) {
    CellView& view = ViewOf(p, peer);
    if (peer == cell || view.fontSize() != CandidateFontSize) continue;
    std::string marks = view.text();
    std::erase_if(marks, [&](char c) { return c == symbol || c == lower; });
    if (marks.size() != view.text().size()) view.setText(marks);
  }
}

std::array<int, 16> SymbolsLeft(Screen& screen) {
  std::array<int, 16> left;
  left.fill(16);
  for (int i = 0; i < kCells; ++i) {
    const CellView& view = screen.cellView(i);
    if (ShowsSymbol(view)) --left[IndexOfSymbol(UpperSymbol(view.text()[0])) - 1];
  }
  return left;
}

std::string CellName(int cell) {
  return "C" + std::to_string(cell % 16 + 1) + " L" + std::to_string(cell / 16 + 1);
}

std::string CellContentText(const CellView& view) {
  std::string text;
  if (ShowsSymbol(view)) {
    text = std::string(1, UpperSymbol(view.text()[0]));
    text += ViewShowsGiven(view) ? ", donnée" : ", jouée";
  } else {
    text = "vide";
    std::string marks;
    for (char c : view.text()) {
      if (!IndexOfSymbol(UpperSymbol(c))) continue;
      marks += ' ';
      marks += UpperSymbol(c);
    }
    if (!marks.empty()) text += ", candidats" + marks;
  }
  if (view.background() == clYellow) text += ", surlignée";
  if (view.background() == clWrongEntry) text += ", fausse";
  return text;
}

std::string CellSpokenText(int cell, const CellView& view) {
  return CellName(cell) + ", " + CellContentText(view);
}

}  // namespace tavelo
