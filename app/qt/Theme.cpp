#include "Theme.h"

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
};

bool dark = false;

}  // namespace

QColor Shown(Rgb logicColour) {
  return Plain(logicColour);
}

const BoardPalette& Palette() {
  return kLight;
}

bool DarkTheme() {
  return dark;
}

void SetDarkTheme(bool on) {
  dark = on;
}

}  // namespace tavelo::qt
