/*
 * Draws, for each of the 16 symbols, how many are still to place, as a strip under the left panel
 * or across a picture when called up. counts() recomputes from the program only after
 * boardChanged() has marked the figures stale, and it keeps the accessible description in step.
 * place() chooses the strip's position and visibility again whenever the window resizes or a
 * watched widget shows or hides.
 */
#include "SymbolsStrip.h"

#include <QEvent>
#include <QPainter>

#include "Theme.h"
#include "board/PencilMarks.h"
#include "model/Grid.h"

namespace tavelo::qt {

namespace {

constexpr int kPanelWidth = 262;  // the left panel, which keeps its size at every zoom
const QColor kGrey(0xA0, 0xA0, 0xA0);  // a symbol whose 16 are all placed

}  // namespace

SymbolsStrip::SymbolsStrip(const Program& program, QWidget* window)
    : QWidget(window), program_(program) {
  setAccessibleName(QStringLiteral("Symboles restants"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  hide();
  // Filtering the window's events lets the strip follow its resizes without the window having to
  // call it.
  window->installEventFilter(this);
  place();
}

void SymbolsStrip::boardChanged() {
  // Only the first change after a read schedules a repaint; a hidden strip recomputes at its next
  // paint.
  if (stale_) return;
  stale_ = true;
  if (isVisible()) update();
}

const std::array<int, 16>& SymbolsStrip::counts() {
  if (stale_) {
    stale_ = false;
    // The description holds one "symbol : count" pair per symbol, separated by commas, with no
    // comma after the sixteenth.
    counts_ = SymbolsLeft(program_);
    QString spoken;
    for (int k = 0; k < 16; ++k)
      spoken += QStringLiteral("%1 : %2%3").arg(QLatin1Char(SymbolAlphabet[k])).arg(counts_[k])
                    .arg(k < 15 ? QStringLiteral(", ") : QString());
    if (spoken != accessibleDescription()) setAccessibleDescription(spoken);
  }
  return counts_;
}

void SymbolsStrip::place() {
  // Under the left panel, above the log when it shows: the room a window taller than its
  // normal size leaves there.
  QWidget* window = parentWidget();
  int top = 0, bottom = window->height();
  // Among the visible direct children left of the panel's edge, one that starts at the current top
  // (within a pixel) pushes top down to its bottom, and any other lowers bottom to its own top.
  // For example, panels at 0–199 and 200–399 with the log at 600 leave top 400 and bottom 600.
  for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child == this || child->isWindow() || !child->isVisibleTo(window)) continue;
    const QRect r = child->geometry();
    if (r.left() >= kPanelWidth) continue;
    if (r.top() <= top + 1) top = std::max(top, r.bottom() + 1);
    else bottom = std::min(bottom, r.top());
  }
  const bool room = bottom - top >= kHeight;
  if (room) {
    // The strip is centred in the free room: with 200 pixels free, it sits (200 − kHeight) / 2
    // below top.
    setGeometry(0, top + (bottom - top - kHeight) / 2, kPanelWidth, kHeight);
  } else if (calledUp_ && picture_ && picture_->isVisibleTo(window)) {
    bool covered = false;
    for (QWidget* cover : covers_) covered = covered || cover->isVisibleTo(window);
    if (!covered) {
      const QRect area(picture_->mapTo(window, QPoint(0, 0)), picture_->size());
      setGeometry(area.left(), area.top(), area.width(), kHeight);
      setVisible(true);
      raise();
      return;
    }
  }
  setVisible(room);
  if (room) raise();
}

void SymbolsStrip::setCalledUpPlace(QWidget* picture, std::initializer_list<QWidget*> covers) {
  picture_ = picture;
  covers_.assign(covers);
  for (QWidget* cover : covers_) cover->installEventFilter(this);
  place();
}

void SymbolsStrip::setCalledUp(bool on) {
  calledUp_ = on;
  place();
}

bool SymbolsStrip::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A resize of the window, or a show or hide of any other watched widget, places the strip again;
  // the event then goes on as usual.
  if ((watched == parentWidget() && type == QEvent::Resize) ||
      (watched != parentWidget() && (type == QEvent::Show || type == QEvent::Hide)))
    place();
  return QWidget::eventFilter(watched, event);
}

void SymbolsStrip::paintEvent(QPaintEvent*) {
  const std::array<int, 16>& left = counts();
  QPainter painter(this);
  painter.fillRect(rect(), Shown(clMaroon));
  // Three pixels of margin on each side: at the panel's 262 pixels, each cell is (262 − 6) / 16 =
  // 16 pixels wide, and the cells grow when the strip lies across a wider picture.
  const int cellWidth = (width() - 6) / 16;
  QFont symbolFont = font();
  symbolFont.setBold(true);
  symbolFont.setPixelSize(14);
  QFont countFont = font();
  countFont.setPixelSize(10);
  for (int k = 0; k < 16; ++k) {
    // One pixel less than the cell width leaves a maroon line between cells.
    const QRect box(3 + k * cellWidth, 2, cellWidth - 1, height() - 4);
    const bool done = left[k] == 0;
    painter.fillRect(box, Shown(clCream));
    painter.setPen(done ? kGrey : Shown(clBlack));
    painter.setFont(symbolFont);
    // The symbol fills the upper half of its box and the count the lower half.
    painter.drawText(box.adjusted(0, 1, 0, -box.height() / 2 + 1), Qt::AlignCenter,
                     QString(QLatin1Char(SymbolAlphabet[k])));
    painter.setPen(done ? kGrey : Shown(clRed));
    painter.setFont(countFont);
    painter.drawText(box.adjusted(0, box.height() / 2, 0, 0), Qt::AlignCenter,
                     QString::number(left[k]));
  }
}

}  // namespace tavelo::qt
