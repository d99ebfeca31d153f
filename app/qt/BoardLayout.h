#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <vector>

class QResizeEvent;
class QWidget;

namespace tavelo {
struct Preferences;
}

namespace tavelo::qt {

class MainWindow;

// The board's side of the window: the window's size from the zoom asked for, as far as the
// screen allows, or the zoom from the size the user gave it; the board, its frame and its
// labels scaled as one block, a whole number of pixels a cell, the left panel keeping its size
// and the log under everything.
class BoardLayout {
 public:
  explicit BoardLayout(MainWindow& window);

  // The labels around the board, placed with it: above, below, left, right.
  void setLabels(const std::array<QWidget*, 4>& labels) { labels_ = labels; }
  // Where the zoom is kept (none while the program is being made).
  void setPreferences(Preferences* prefs) { prefs_ = prefs; }

  // The design's heights: the client area, and the log under it (0: no log).
  int clientHeight() const { return clientHeight_; }
  void setClientHeight(int height) { clientHeight_ = height; }
  int memoHeight() const { return memoHeight_; }
  void setMemoHeight(int height) { memoHeight_ = height; }

  // The window's size and the place of everything for the present heights and zoom.
  void relayout();
  // Places the board, its frame and its labels for a window of this client size.
  void layoutBoard(QSize client);
  // See MainWindow::boardRect and MainWindow::setZoomPercent.
  QRect boardRect(const QRect& normal) const;
  double scale() const { return scale_; }
  void setZoomPercent(int percent);
  // The next zoom step up or down (0: the normal size).
  void zoomStep(int direction);
  // The window took a new size.
  void resized(QResizeEvent* event);

 private:
  // What the window's frame adds to its client area.
  QSize frameSize() const;

  MainWindow& window_;
  Preferences* prefs_ = nullptr;
  int clientHeight_;
  int memoHeight_ = 0;
  // The zoom (see setZoomPercent) and the scale the board is drawn at.
  int zoomPercent_ = 100;
  double scale_ = 1.0;
  QPoint fondOrigin_{283, 18};  // the board's frame, at the current scale
  bool sizingFromZoom_ = false;  // a resize asked by the zoom, not by the user
  std::vector<QSize> requestedSizes_;  // sizes the window asked for, not yet reported
  QSize userBoardSide_;  // the size the user gave the window, the log left out
  std::array<QWidget*, 4> labels_{};  // above, below, left, right of the board
};

}  // namespace tavelo::qt
