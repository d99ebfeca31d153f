#include "Theme.h"

#include <cmath>

#include "board/HintHandlers.h"

namespace tavelo::qt {

namespace {

QColor Plain(Rgb rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

const BoardPalette kLight{
    QColor(150, 140, 130),  // border
    QColor(0, 0, 128),      // selection
    QColor(Qt::white),      // selectionText
    QColor(Qt::black),      // caret
    QColor(0, 90, 200),     // selectedFrame
    QColor(0, 90, 200, 28), // houseTint
    QColor(0, 150, 60, 70), // sameSymbol
    QColor(0, 150, 60, 30), // symbolInMarks
    QColor(0, 90, 200),     // pencilMark
    QColor(0, 125, 50),     // linkOn
    QColor(195, 45, 35),    // linkOff
    QColor(Qt::white),      // linkText
};

// Dark: light marks on dark cells, the tints strong enough to be seen on them.
const BoardPalette kDark{
    QColor(95, 90, 85),          // border
    QColor(50, 95, 190),         // selection
    QColor(Qt::white),           // selectionText
    QColor(235, 235, 235),       // caret
    QColor(110, 170, 255),       // selectedFrame
    QColor(110, 170, 255, 34),   // houseTint
    QColor(40, 160, 90, 60),     // sameSymbol
    QColor(40, 160, 90, 30),     // symbolInMarks
    QColor(135, 185, 255),       // pencilMark
    QColor(0, 125, 50),          // linkOn
    QColor(195, 45, 35),         // linkOff
    QColor(Qt::white),           // linkText
};

const WindowColours kLightWindow{
    QColor(255, 190, 125),  // form
    QColor(221, 219, 213),  // strip
    QColor(128, 0, 0),      // frame
    QColor(255, 251, 240),  // panel
    QColor(255, 251, 240),  // log
    QColor(Qt::black),      // logText
    QColor(128, 0, 0),      // labels
    QColor(0, 0, 255),      // link
    QColor(128, 0, 0),      // notice
    QColor(255, 0, 0),      // waiting
};

// The same parts in the dark theme: the warm tones kept, darkened; the texts light.
const WindowColours kDarkWindow{
    QColor(58, 40, 28),     // form
    QColor(52, 52, 55),     // strip
    QColor(74, 24, 24),     // frame
    QColor(40, 40, 42),     // panel
    QColor(30, 30, 30),     // log
    QColor(228, 228, 228),  // logText
    QColor(255, 196, 160),  // labels
    QColor(140, 180, 255),  // link
    QColor(255, 170, 150),  // notice
    QColor(255, 125, 115),  // waiting
};

// The logic's colours in the dark theme, each keeping its meaning: a cell's background stays
// the quiet one or the one that stands out, a given stays the strongest text.
struct DarkPair {
  Rgb logic;
  QColor shown;
};
const DarkPair kDarkColours[] = {
    {clCream, QColor(36, 36, 38)},      // cells
    {clBlack, QColor(240, 240, 240)},   // givens
    {clRed, QColor(255, 165, 155)},     // the player's symbols, candidates
    {clSolution, QColor(150, 195, 255)},// symbols the hint or the check shows
    {clAqua, QColor(0, 62, 74)},        // the cell a step changes
    {clYellow, QColor(64, 54, 0)},      // the cells that justify a step, "Voir les"
    {clHintUnit, QColor(24, 62, 36)},   // the unit of a hint
    {clWrongEntry, QColor(96, 28, 34)},// a wrong symbol found by the check
    {clMaroon, QColor(74, 24, 24)},     // the board's frame
};

bool dark = false;

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
  return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}

}  // namespace

QColor Shown(Rgb logicColour) {
  if (!dark) return Plain(logicColour);
  for (const DarkPair& pair : kDarkColours)
    if (pair.logic == logicColour) return pair.shown;
  // A colour with no pair of its own: its lightness turned over, its hue kept.
  QColor c = Plain(logicColour).toHsl();
  return QColor::fromHsl(c.hslHue(), c.hslSaturation(), 255 - c.lightness()).toRgb();
}

const BoardPalette& Palette() {
  return dark ? kDark : kLight;
}

const WindowColours& Colours() {
  return dark ? kDarkWindow : kLightWindow;
}

QPalette DarkControlsPalette() {
  QPalette p;
  const QColor window(45, 45, 48), text(232, 232, 232), base(30, 30, 32), button(60, 60, 64);
  const QColor disabled(140, 140, 140);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, disabled);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, button);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, QColor(255, 120, 120));
  p.setColor(QPalette::Light, QColor(90, 90, 95));
  p.setColor(QPalette::Midlight, QColor(75, 75, 80));
  p.setColor(QPalette::Mid, QColor(50, 50, 54));
  p.setColor(QPalette::Dark, QColor(25, 25, 27));
  p.setColor(QPalette::Shadow, QColor(10, 10, 10));
  p.setColor(QPalette::Highlight, QColor(55, 110, 200));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, QColor(140, 180, 255));
  p.setColor(QPalette::LinkVisited, QColor(190, 160, 255));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabled);
  return p;
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool DarkTheme() {
  return dark;
}

void SetDarkTheme(bool on) {
  dark = on;
}

}  // namespace tavelo::qt
