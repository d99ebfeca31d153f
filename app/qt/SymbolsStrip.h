#pragma once
#include <QWidget>
#include <array>
#include <initializer_list>
#include <vector>

#include "model/Program.h"

namespace tavelo::qt {

// How many of each of the 16 symbols the board still lacks, a symbol greyed once all 16 are
// placed. The window has no free pixels for it at its normal size: it shows only where the
// window has room beside its normal layout (under the left panel of a taller window), and
// otherwise only when the player calls it up.
class SymbolsStrip final : public QWidget {
 public:
  static constexpr int kHeight = 34;

  SymbolsStrip(const Program& program, QWidget* window);

  // A cell changed what it shows: the counts are taken again at the next paint (a generator
  // run rewrites cells thousands of times between two paints).
  void boardChanged();
  // The counts as the board stands.
  const std::array<int, 16>& counts();
  // Shows the strip where the window has room for it, hides it where it has none.
  void place();
  // Where the window has no room, the player may still call the strip up: over the top of the
  // decorative picture, while no panel covers the picture.
  void setCalledUpPlace(QWidget* picture, std::initializer_list<QWidget*> covers);
  void setCalledUp(bool on);
  bool calledUp() const { return calledUp_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const Program& program_;
  std::array<int, 16> counts_{};
  bool stale_ = true;
  bool calledUp_ = false;
  QWidget* picture_ = nullptr;
  std::vector<QWidget*> covers_;
};

}  // namespace tavelo::qt
