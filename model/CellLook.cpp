#include "CellLook.h"

#include "Program.h"

namespace tavelo {

int PrintSize(Print print) {
  return print == Print::Value ? ValueFontSize : CandidateFontSize;
}

Rgb InkColour(Ink ink) {
  switch (ink) {
    case Ink::Given:
      return clBlack;
    case Ink::Player:
    case Ink::Solver:
    case Ink::Hint:
      return clRed;
    case Ink::Solution:
      return clSolution;
  }
  return clBlack;
}

Rgb ShadeColour(Shade shade) {
  switch (shade) {
    case Shade::Plain:
      return clCream;
    case Shade::Highlight:
    case Shade::Cause:
      return clYellow;
    case Shade::Target:
      return clAqua;
    case Shade::HintUnit:
      return clHintUnit;
    case Shade::Wrong:
      return clWrongEntry;
  }
  return clCream;
}

void Paint(Program& p, int cell, const CellLook& look) {
  p.look[cell] = look;
  CellView& view = ViewOf(p, cell);
  if (const int size = PrintSize(look.print); view.fontSize() != size) view.setFontSize(size);
  if (const Rgb ink = InkColour(look.ink); view.textColor() != ink) view.setTextColor(ink);
  if (const Rgb shade = ShadeColour(look.shade); view.background() != shade)
    view.setBackground(shade);
}

const CellLook& LookOf(const Program& p, int cell) {
  return p.look[cell];
}

void SetPrint(Program& p, int cell, Print print) {
  CellLook look = p.look[cell];
  look.print = print;
  Paint(p, cell, look);
}

void SetInk(Program& p, int cell, Ink ink) {
  CellLook look = p.look[cell];
  look.ink = ink;
  Paint(p, cell, look);
}

void SetShade(Program& p, int cell, Shade shade) {
  CellLook look = p.look[cell];
  look.shade = shade;
  Paint(p, cell, look);
}

void ForgetMarks(Program& p, int cell) {
  p.look[cell].marks = SymbolText();
}

void ShowValue(Program& p, int cell, char symbol, Ink ink) {
  CellLook look = p.look[cell];
  look.print = Print::Value;
  look.ink = ink;
  look.marks = SymbolText();
  Paint(p, cell, look);
  ViewOf(p, cell).setText(std::string_view(&symbol, 1));
}

void ShowCandidates(Program& p, int cell, std::string_view text) {
  CellLook look = p.look[cell];
  look.print = Print::Small;
  look.ink = Ink::Solver;
  look.marks = SymbolText();
  Paint(p, cell, look);
  ViewOf(p, cell).setText(text);
}

void ShowPencilMarks(Program& p, int cell, std::string_view marks) {
  CellLook look = p.look[cell];
  look.print = Print::Small;
  look.ink = Ink::Player;
  look.marks = marks;
  Paint(p, cell, look);
  ViewOf(p, cell).setText(marks);
}

void TakeTypedMarks(Program& p, int cell) {
  const std::string& text = ViewOf(p, cell).text();
  p.look[cell].marks = text.size() <= SymbolText::kCapacity ? SymbolText(text) : SymbolText();
}

bool ShowsPencilMarks(const Program& p, int cell) {
  const CellLook& look = p.look[cell];
  return look.print == Print::Small && !look.marks.empty() &&
         look.marks.view() == p.grand.WorkGrid[cell].view->text();
}

}  // namespace tavelo
