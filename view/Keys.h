#pragma once

namespace tavelo {

// Key codes as the handlers compare them (the platform's virtual-key numbering); the window
// translates its own key events into these.
namespace Key {
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int S = 83;
inline constexpr int Numpad0 = 96;
inline constexpr int Numpad9 = 105;
inline constexpr int F2 = 113;
inline constexpr int Unknown = 255;
}  // namespace Key

// Modifier keys held during a key or mouse event.
struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

}  // namespace tavelo
