#pragma once
#include <Qt>

#include "view/Keys.h"

class QKeyEvent;

namespace tavelo::qt {

// The key code the handlers compare for a Qt key event: digits of the keypad are told from
// those of the main block, keys the handlers never look at give Key::Unknown.
int VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
int VirtualKey(const QKeyEvent& event);

ShiftState ShiftOf(Qt::KeyboardModifiers modifiers);

}  // namespace tavelo::qt
