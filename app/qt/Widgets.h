#pragma once
#include <QLabel>
#include <QPixmap>
#include <QObject>
#include <QWidget>
#include <functional>

#include "view/Keys.h"

namespace tavelo::qt {

// A label that answers a click (the link "KWZ").
class ClickLabel final : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> onClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A picture that answers a click: the program's picture of that kind from its data folder, or,
// should it be missing, a drawn stand-in in the design's place and size.
class Picture final : public QWidget {
 public:
  enum class Kind { Decoration, Thanks, SiteLogo };
  Picture(Kind kind, QWidget* parent);
  std::function<void()> onClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Kind kind_;
  QPixmap picture_;
};

// A picture of the program's data folder (pictures/NAME): JPEG through libjpeg, PNG through
// Qt. Null when it cannot be found or read.
QPixmap DataPicture(const char* name);

// The invisible square of the left panel that takes the recovery gesture.
class HotSpot final : public QWidget {
 public:
  explicit HotSpot(QWidget* parent);
  std::function<void(ShiftState)> onMouseUp;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The column headers C1 to C16 above and below the board, or the row headers L1 to L16 beside
// it, each centred on its column or row.
class BoardLabels final : public QWidget {
 public:
  enum class Axis { Columns, Rows };
  BoardLabels(Axis axis, QWidget* parent);
  // Where the first cell's edge lies, in this widget's coordinates, the cells' size and the
  // gap between two regions: the board as it is drawn at its present scale.
  void setCells(int first, int cellSize, int regionGap);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Axis axis_;
  int first_ = 0;
  int cellSize_ = 35;
  int regionGap_ = 2;
};

// Hands the key events of a control to a handler: key presses that type a character (before
// the control sees them), or key releases.
class KeyFilter final : public QObject {
 public:
  enum class Event { CharacterPress, Release };
  KeyFilter(Event event, std::function<bool(int key, char character, ShiftState)> handler,
            QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Event event_;
  // Returns true when the key is to be swallowed.
  std::function<bool(int, char, ShiftState)> handler_;
};

}  // namespace tavelo::qt
