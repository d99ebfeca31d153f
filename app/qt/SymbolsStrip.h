#pragma once
#include <QWidget>
#include <array>

#include "view/Screen.h"

namespace tavelo::qt {

// How many of each of the 16 symbols the board still lacks, a symbol greyed once all 16 are
// placed. The window has no free pixels for it at its normal size: it shows only where the
// window has room beside its normal layout (under the left panel of a taller window), and
// stays hidden otherwise.
class SymbolsStrip final : public QWidget {
 public:
  static constexpr int kHeight = 34;

  SymbolsStrip(Screen& screen, QWidget* window);

  // A cell changed what it shows: the counts are taken again at the next paint (a generator
  // run rewrites cells thousands of times between two paints).
  void boardChanged();
  // The counts as the board stands.
  const std::array<int, 16>& counts();
  // Shows the strip where the window has room for it, hides it where it has none.
  void place();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Screen& screen_;
  std::array<int, 16> counts_{};
  bool stale_ = true;
};

}  // namespace tavelo::qt
