#pragma once

namespace tavelo {

// How the player likes the board: read from the settings file at start, changed in "Réglages".
// The logic reads them here, never from a widget.
struct Preferences {
  // Candidates and pencil marks drawn in fixed places of a 4 x 4 square (1 2 3 4 / 5 6 7 8 /
  // 9 A B C / D E F G); false: one run of text over three lines.
  bool candidateGrid = true;
  // Placing a symbol takes it out of the pencil marks of its row, column and region.
  bool autoClean = false;
  enum class Theme { System, Light, Dark };
  Theme theme = Theme::System;
  // The board's size, in percent of the normal size.
  int zoomPercent = 100;
  // "Techniques avancées": where the cascade's ten are stuck, the solve goes on with the second
  // ladder of techniques instead of a guess, and the reports give the rating.
  bool advancedTechniques = false;

  bool operator==(const Preferences&) const = default;
};

inline constexpr int kMinZoomPercent = 100;
inline constexpr int kMaxZoomPercent = 300;

}  // namespace tavelo
