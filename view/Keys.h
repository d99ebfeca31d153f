#pragma once

namespace tavelo {

// Key codes as the handlers compare them (the platform's virtual-key numbering); the window
// translates its own key events into these.
namespace Key {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Ctrl = 17;
inline constexpr int Alt = 18;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48;  // '0' to '9': 48 to 57
inline constexpr int Digit9 = 57;
inline constexpr int A = 65;  // 'A' to 'Z': 65 to 90
inline constexpr int G = 71;
inline constexpr int S = 83;
inline constexpr int Z = 90;
inline constexpr int Numpad0 = 96;
inline constexpr int Numpad9 = 105;
inline constexpr int F1 = 112;  // F1 to F12: 112 to 123
inline constexpr int F2 = 113;
inline constexpr int F12 = 123;
inline constexpr int Unknown = 255;
}  // namespace Key

// Modifier keys held during a key or mouse event.
struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

}  // namespace tavelo
