#pragma once
#include <cstdint>

namespace tavelo {

// Colours of the board, as 0xRRGGBB.
using Rgb = std::uint32_t;

inline constexpr Rgb clCream = 0xFFFBF0;   // normal background of cells, log and panels
inline constexpr Rgb clAqua = 0x00FFFF;    // the cell a shown step changes
inline constexpr Rgb clYellow = 0xFFFF00;  // the cells that justify a step, and highlights
inline constexpr Rgb clRed = 0xFF0000;     // candidates and symbols that are not givens
inline constexpr Rgb clBlack = 0x000000;   // givens
inline constexpr Rgb clMaroon = 0x800000;  // the board's frame and the labels around it
inline constexpr Rgb clHintUnit = 0xD8F0D0;    // the unit a hint points at
inline constexpr Rgb clWrongEntry = 0xFF9090;  // a symbol the check found wrong
inline constexpr Rgb clSolution = 0x0050C0;    // the solution's symbols, shown on request

}  // namespace tavelo
