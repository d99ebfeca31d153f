/*
 * Turns a cell's look (print, ink, shade) into font sizes and colours, and keeps Program's
 * per-cell text, look and link arrays in step with the views. The setters all go through Repaint,
 * and PaintChange writes a view property only when the fact changed and the rendered value
 * differs, then stores the new facts. ShowText and ShowLinks likewise leave the view alone when
 * the model already holds the value, while the TakeTyped functions store what the view already
 * shows without writing to it.
 */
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
  // Reached only for a value outside the enumerators; the same fallback holds for ShadeColour
  // below.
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

void PaintChange(Program& p, int cell, Print print, Ink ink, Shade shade) {
  CellLook& shown = p.look[cell];
  if (shown.print != print) ViewOf(p, cell).setFontSize(PrintSize(print));
  // Player, Solver and Hint ink all render red, so switching from Player to Solver changes the
  // stored fact without calling setTextColor.
  if (shown.ink != ink && InkColour(shown.ink) != InkColour(ink))
    ViewOf(p, cell).setTextColor(InkColour(ink));
  if (shown.shade != shade && ShadeColour(shown.shade) != ShadeColour(shade))
    ViewOf(p, cell).setBackground(ShadeColour(shade));
  // The facts are stored even when no view property was written, so the next comparison starts
  // from the new look.
  shown.print = print;
  shown.ink = ink;
  shown.shade = shade;
}

void Paint(Program& p, int cell, const CellLook& look) {
  Repaint(p, cell, look.print, look.ink, look.shade);
  // Repaint does not take the marks, so they are stored after it.
  p.look[cell].marks = look.marks;
}

const CellLook& LookOf(const Program& p, int cell) {
  return p.look[cell];
}

void SetPrint(Program& p, int cell, Print print) {
  Repaint(p, cell, print, p.look[cell].ink, p.look[cell].shade);
}

void SetInk(Program& p, int cell, Ink ink) {
  Repaint(p, cell, p.look[cell].print, ink, p.look[cell].shade);
}

void SetShade(Program& p, int cell, Shade shade) {
  Repaint(p, cell, p.look[cell].print, p.look[cell].ink, shade);
}

const std::string& TextOf(const Program& p, int cell) {
  return p.text[cell];
}

void ShowText(Program& p, int cell, std::string_view text) {
  std::string& shown = p.text[cell];
  if (shown == text) return;
  shown.assign(text);
  ViewOf(p, cell).setText(text);
}

const LinkMarks& LinksOf(const Program& p, int cell) {
  return p.links[cell];
}

void ShowLinks(Program& p, int cell, LinkMarks links) {
  if (p.links[cell] == links) return;
  p.links[cell] = links;
  ViewOf(p, cell).setLinkMarks(links.on, links.off);
}

void ShowChainLinks(Program& p, const BoardLinks& links) {
  for (int i = 0; i < kCells; ++i) ShowLinks(p, i, links[i]);
}

void TakeTypedText(Program& p, int cell, std::string_view text) {
  p.text[cell].assign(text);
}

void ShowPencilMarks(Program& p, int cell, std::string_view marks) {
  // Forces small print and the player's ink while keeping the cell's current shade.
  Repaint(p, cell, Print::Small, Ink::Player, p.look[cell].shade);
  p.look[cell].marks = marks;
  ShowText(p, cell, marks);
}

void TakeTypedMarks(Program& p, int cell) {
  const std::string& text = p.text[cell];
  // Text longer than SymbolText's capacity leaves the marks empty, so ShowsPencilMarks is then
  // false for that cell.
  p.look[cell].marks = text.size() <= SymbolText::kCapacity ? SymbolText(text) : SymbolText();
}

bool ShowsPencilMarks(const Program& p, int cell) {
  const CellLook& look = p.look[cell];
  // All three must hold: once the text is typed over or replaced, the stored marks no longer match
  // it and the cell stops counting as pencil marks.
  return look.print == Print::Small && !look.marks.empty() && look.marks.view() == p.text[cell];
}

}  // namespace tavelo
