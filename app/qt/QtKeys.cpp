/*
 * Translates Qt key codes and modifier flags into the program's own key codes and shift state.
 * Runs of digits, letters and function keys are mapped by their offset from the run's first key,
 * and the other keys are mapped one by one; the event overload only unpacks its event.
 */
#include "QtKeys.h"

#include <QKeyEvent>

namespace tavelo::qt {

int VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    const int digit = qtKey - Qt::Key_0;
    // Qt gives a keypad digit the same key code as a main-block one, and only the keypad modifier
    // tells them apart: Qt::Key_7 with KeypadModifier gives Numpad0 + 7, and without it Digit0 +
    // 7.
    return (modifiers & Qt::KeypadModifier) ? Key::Numpad0 + digit : Key::Digit0 + digit;
  }
  // By offset: Qt::Key_C is two past Qt::Key_A, so it gives Key::A + 2.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return Key::A + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return Key::F1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace:
      return Key::Backspace;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab, so it maps to Tab here, and ShiftOf reports the shift
    // separately.
    case Qt::Key_Backtab:
      return Key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Key::Enter;
    case Qt::Key_Shift:
      return Key::Shift;
    case Qt::Key_Control:
      return Key::Ctrl;
    case Qt::Key_Alt:
    // AltGr is counted as Alt.
    case Qt::Key_AltGr:
      return Key::Alt;
    case Qt::Key_Escape:
      return Key::Escape;
    case Qt::Key_Space:
      return Key::Space;
    case Qt::Key_PageUp:
      return Key::PageUp;
    case Qt::Key_PageDown:
      return Key::PageDown;
    case Qt::Key_End:
      return Key::End;
    case Qt::Key_Home:
      return Key::Home;
    case Qt::Key_Left:
      return Key::Left;
    case Qt::Key_Up:
      return Key::Up;
    case Qt::Key_Right:
      return Key::Right;
    case Qt::Key_Down:
      return Key::Down;
    case Qt::Key_Insert:
      return Key::Insert;
    case Qt::Key_Delete:
      return Key::Delete;
    default:
      return Key::Unknown;
  }
}

int VirtualKey(const QKeyEvent& event) {
  return VirtualKey(event.key(), event.modifiers());
}

ShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
  // Only these three modifiers are read; the keypad and any other flags are dropped.
  return ShiftState{.shift = (modifiers & Qt::ShiftModifier) != 0,
                    .ctrl = (modifiers & Qt::ControlModifier) != 0,
                    .alt = (modifiers & Qt::AltModifier) != 0};
}

}  // namespace tavelo::qt
