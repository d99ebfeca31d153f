// The board's side of the window: its layout at the zoom asked for or the size the user gave.
#include "BoardLayout.h"

#include "MainWindow.h"

#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "CellWidget.h"
#include "Widgets.h"
#include "WindowParts.h"
#include "model/Preferences.h"

namespace tavelo::qt {

BoardLayout::BoardLayout(MainWindow& window)
    : window_(window), clientHeight_(MainWindow::kClientHeight) {}

namespace {

// The board's side of the window at its normal size: right of the left panel, 615 x 613.
constexpr int kLeftPanelWidth = 262;
constexpr int kBoardSideWidth = MainWindow::kClientWidth - kLeftPanelWidth;
constexpr int kBoardSideHeight = MainWindow::kClientHeight;
// Where the board's frame lies at the normal size.
constexpr int kFondLeft = 283, kFondTop = 18;

// A length of the normal size at a scale, in whole pixels.
int Scaled(double length, double scale) {
  return static_cast<int>(std::floor(length * scale + 1e-9));
}

// The zoom steps of Ctrl+plus and Ctrl+minus.
constexpr int kZoomSteps[] = {100, 110, 125, 150, 175, 200, 250, 300};

}  // namespace

void BoardLayout::relayout() {
  const int panelHeight = clientHeight_ - memoHeight_;
  if (QWidget* panel1 = window_.widget(Ctl::Panel1)) panel1->setGeometry(0, 0, 262, panelHeight);
  if (QWidget* temps = window_.widget(Ctl::Temps)) temps->setGeometry(0, panelHeight - 25, 262, 25);
  window_.memo()->setVisible(window_.visible(Ctl::Memo) && memoHeight_ > 0);
  QWidget* techniques = window_.widget(Ctl::Techniques);
  techniques->setVisible(window_.visible(Ctl::Techniques) && techniques->height() > 0);

  // The design's size is the smallest; the zoom asks for more room on the board's side. (A
  // minimum above the present size would resize the window behind the zoom's back: it is set
  // in full once the window has its size.)
  const QSize minimum(MainWindow::kClientWidth, clientHeight_);
  window_.setMinimumSize(minimum.boundedTo(window_.size()));
  QSize client(MainWindow::kClientWidth, clientHeight_);
  if (window_.isMaximized() || window_.isFullScreen()) {
    client = window_.size();
  } else {
    const double zoom = zoomPercent_ / 100.0;
    QSize wanted(kLeftPanelWidth + Scaled(kBoardSideWidth, zoom),
                 Scaled(panelHeight, zoom) + memoHeight_);
    // A size the user gave the window stays, the log's height aside.
    if (userBoardSide_.isValid())
      wanted = QSize(userBoardSide_.width(), userBoardSide_.height() + memoHeight_);
    // As far as the screen allows, frame included; a screen smaller than the design (a virtual
    // one) does not bound it.
    const QScreen* s = window_.screen();
    const QSize frame = frameSize();
    if (s) {
      const QSize room = s->availableGeometry().size() - frame;
      if (room.width() >= MainWindow::kClientWidth && room.height() >= clientHeight_)
        wanted = wanted.boundedTo(room);
    }
    client = wanted.expandedTo(QSize(MainWindow::kClientWidth, clientHeight_));
    if (window_.size() != client) {
      // The platform may report it later, after other requests: each is known as the window's.
      if (requestedSizes_.size() > 16) requestedSizes_.erase(requestedSizes_.begin());
      requestedSizes_.push_back(client);
      const bool before = sizingFromZoom_;
      sizingFromZoom_ = true;
      window_.resize(client);
      sizingFromZoom_ = before;
    }
    // A window grown where it stands could reach past the screen's edge: it moves back in.
    if (s && window_.isVisible()) {
      const QRect avail = s->availableGeometry();
      const QSize outer = client + frame;
      const QPoint at = window_.frameGeometry().topLeft();
      const int x = std::max(avail.left(), std::min(at.x(), avail.right() + 1 - outer.width()));
      const int y = std::max(avail.top(), std::min(at.y(), avail.bottom() + 1 - outer.height()));
      if (QPoint(x, y) != at) window_.move(x, y);
    }
  }
  window_.setMinimumSize(minimum);
  layoutBoard(client);
}

void BoardLayout::layoutBoard(QSize client) {
  const int boardHeight = client.height() - memoHeight_;
  const int areaWidth = client.width() - kLeftPanelWidth;
  double s = std::min(areaWidth / double(kBoardSideWidth), boardHeight / double(kBoardSideHeight));
  s = std::clamp(s, 1.0, kMaxZoomPercent / 100.0);
  // A cell is a whole number of pixels, and everything else follows its scale.
  const int cellSize = Scaled(CellWidget::kSize, s);
  s = cellSize / double(CellWidget::kSize);
  scale_ = s;
  const int left = kLeftPanelWidth + (areaWidth - Scaled(kBoardSideWidth, s)) / 2;
  const int top = std::max(0, (boardHeight - Scaled(kBoardSideHeight, s)) / 2);

  const int margin = Scaled(3, s), gap = Scaled(2, s);
  const int fondSize = 2 * margin + 16 * cellSize + 3 * gap + 1;
  fondOrigin_ = QPoint(left + Scaled(kFondLeft - kLeftPanelWidth, s), top + Scaled(kFondTop, s));
  QWidget* fond = window_.widget(Ctl::Fond);
  fond->setGeometry(QRect(fondOrigin_, QSize(fondSize, fondSize)));
  for (int i = 0; i < kCells; ++i) {
    const int row = i / 16, column = i % 16;
    window_.cell(i)->setGeometry(margin + cellSize * column + gap * (column / 4),
                           margin + cellSize * row + gap * (row / 4), cellSize, cellSize);
  }

  // The labels: C1-C16 above and below, L1-L16 on either side, centred on their cells.
  const QRect f = fond->geometry();
  const int inset = Scaled(13, s), thickness = Scaled(12, s);
  const int rowsInset = Scaled(10, s), rowsWidth = Scaled(16, s);
  const QRect columnsTop(f.left() + inset, f.top() - Scaled(15, s), f.width() - 2 * inset,
                         thickness);
  const QRect columnsBottom(columnsTop.left(), f.bottom() + 1 + Scaled(4, s), columnsTop.width(),
                            thickness);
  const QRect rowsLeft(f.left() - Scaled(17, s), f.top() + rowsInset, rowsWidth,
                       f.height() - rowsInset - Scaled(3, s));
  const QRect rowsRight(f.right() + 1 + Scaled(4, s), rowsLeft.top(), rowsWidth,
                        rowsLeft.height());
  const QRect places[] = {columnsTop, columnsBottom, rowsLeft, rowsRight};
  QFont labelFont = DesignFont("Times New Roman", Scaled(9, s));
  for (int i = 0; i < 4; ++i) {
    auto* label = static_cast<BoardLabels*>(labels_[i]);
    label->setGeometry(places[i]);
    label->setFont(labelFont);
    const bool columns = i < 2;
    label->setCells((columns ? f.left() - places[i].left() : f.top() - places[i].top()) + margin,
                    cellSize, gap);
  }
  window_.memo()->setGeometry(0, boardHeight, client.width(), memoHeight_);
}

QRect BoardLayout::boardRect(const QRect& normal) const {
  return QRect(fondOrigin_.x() + Scaled(normal.x() - kFondLeft, scale_),
               fondOrigin_.y() + Scaled(normal.y() - kFondTop, scale_),
               Scaled(normal.width(), scale_), Scaled(normal.height(), scale_));
}


QSize BoardLayout::frameSize() const {
  // The window manager's frame once the window has one, else the design's allowance for it.
  const QSize real = window_.frameGeometry().size() - window_.geometry().size();
  return real.expandedTo(QSize(MainWindow::kFrameWidth, MainWindow::kFrameHeight));
}

void BoardLayout::setZoomPercent(int percent) {
  percent = std::clamp(percent, kMinZoomPercent, kMaxZoomPercent);
  zoomPercent_ = percent;
  userBoardSide_ = QSize();
  if (prefs_) prefs_->zoomPercent = percent;
  if (window_.isMaximized() || window_.isFullScreen()) window_.showNormal();
  relayout();
}

void BoardLayout::zoomStep(int direction) {
  int next = 100;
  if (direction > 0) {
    next = kZoomSteps[std::size(kZoomSteps) - 1];
    for (int step : kZoomSteps)
      if (step > zoomPercent_) {
        next = step;
        break;
      }
  } else if (direction < 0) {
    next = kZoomSteps[0];
    for (int step : kZoomSteps)
      if (step < zoomPercent_) next = step;
  }
  setZoomPercent(next);
}

void BoardLayout::resized(QResizeEvent* event) {
  layoutBoard(event->size());
  // The user gave the window another size: the zoom is what the board now shows. A maximised
  // window keeps the zoom it will come back to.
  if (const auto asked = std::find(requestedSizes_.begin(), requestedSizes_.end(), event->size());
      asked != requestedSizes_.end()) {
    requestedSizes_.erase(requestedSizes_.begin(), asked + 1);
    return;
  }
  if (sizingFromZoom_ || event->size() == event->oldSize() || !window_.isVisible() ||
      window_.isMaximized() || window_.isFullScreen() || !prefs_)
    return;
  userBoardSide_ = QSize(event->size().width(), event->size().height() - memoHeight_);
  const int percent =
      std::clamp(static_cast<int>(std::lround(scale_ * 100)), kMinZoomPercent, kMaxZoomPercent);
  if (percent == zoomPercent_) return;
  zoomPercent_ = percent;
  prefs_->zoomPercent = percent;
}


}  // namespace tavelo::qt
