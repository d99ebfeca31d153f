#include "Widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "QtKeys.h"
#include "Theme.h"
#include "app/shell/Help.h"
#include "app/shell/JpegImage.h"
#include "board/BoardView.h"

namespace tavelo::qt {

namespace {
// A release outside the widget's rect counts for nothing, so a press dragged off before release is
// no click.
bool IsClick(const QWidget& w, const QMouseEvent& e) {
  return e.button() == Qt::LeftButton && w.rect().contains(e.position().toPoint());
}
}  // namespace

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (IsClick(*this, *event) && onClick) onClick();
  QLabel::mouseReleaseEvent(event);
}

QPixmap DataPicture(const char* name) {
  const std::string path = FindDataFile(std::string("pictures/") + name);
  if (path.empty()) return {};
  const std::string_view n(name);
  // Only a name ending exactly in ".jpg" goes through LoadJpeg; any other name goes to Qt's own
  // loader.
  if (n.size() > 4 && n.substr(n.size() - 4) == ".jpg") {
    const auto image = LoadJpeg(path);
    if (!image) return {};
    // The rows are read as packed RGB, three bytes a pixel with no padding.
    return QPixmap::fromImage(QImage(image->pixels.data(), image->width, image->height,
                                     3 * image->width, QImage::Format_RGB888));
  }
  return QPixmap(QString::fromStdString(path));
}

Picture::Picture(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  setCursor(Qt::PointingHandCursor);
  picture_ = DataPicture(kind == Kind::Decoration ? "Image3.jpg"
                         : kind == Kind::Thanks   ? "Image2.jpg"
                                                  : "SiteLogo.jpg");
}

void Picture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!picture_.isNull()) {
    p.drawPixmap(rect(), picture_);
    return;
  }
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  switch (kind_) {
    case Kind::Decoration: {
      // A board seen from afar: sixteen regions in warm tones, the title across them.
      const double cell = std::min(r.width(), r.height() - 40) / 4.0;
      const QPointF origin(r.center().x() - 2 * cell, r.top() + 20);
      for (int i = 0; i < 16; ++i) {
        const QRectF square(origin.x() + (i % 4) * cell + 2, origin.y() + (i / 4) * cell + 2,
                            cell - 4, cell - 4);
        // Green runs from 200 to 236 in steps of 12, and each row starts one shade later; square 5
        // (row 1) gives 200 + 12 × 2 = 224.
        const int shade = 200 + 12 * ((i + i / 4) % 4);
        p.fillRect(square, QColor(255, shade, 150 + (i % 3) * 20, 90));
      }
      QFont f(QStringLiteral("Times New Roman"));
      f.setPixelSize(34);
      f.setItalic(true);
      f.setBold(true);
      p.setFont(f);
      p.setPen(QColor(255, 240, 200));
      p.drawText(r, Qt::AlignCenter, QStringLiteral("Tavelo"));
      break;
    }
    case Kind::Thanks:
    case Kind::SiteLogo: {
      p.fillRect(r, QColor(255, 251, 240));
      p.setPen(QColor(128, 0, 0));
      p.drawRoundedRect(r, 4, 4);
      QFont f(QStringLiteral("Times New Roman"));
      f.setPixelSize(kind_ == Kind::SiteLogo ? 18 : 12);
      f.setItalic(true);
      p.setFont(f);
      p.drawText(r, Qt::AlignCenter,
                 kind_ == Kind::SiteLogo ? QStringLiteral("Grilles 16 × 16")
                                         : QStringLiteral("16 × 16\nmerci !"));
      break;
    }
  }
}

void Picture::mouseReleaseEvent(QMouseEvent* event) {
  if (IsClick(*this, *event) && onClick) onClick();
  QWidget::mouseReleaseEvent(event);
}

HotSpot::HotSpot(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_NoSystemBackground);
  resize(33, 33);
}

void HotSpot::mouseReleaseEvent(QMouseEvent* event) {
  // Any button, anywhere it was released over the square.
  if (rect().contains(event->position().toPoint()) && onMouseUp)
    onMouseUp(ShiftOf(event->modifiers()));
  // Accepted whatever the button or position, so the release does not travel to the parent.
  event->accept();
}

BoardLabels::BoardLabels(Axis axis, QWidget* parent) : QWidget(parent), axis_(axis) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BoardLabels::setCells(int first, int cellSize, int regionGap) {
  // A call with the same three values causes no repaint.
  if (first == first_ && cellSize == cellSize_ && regionGap == regionGap_) return;
  first_ = first;
  cellSize_ = cellSize;
  regionGap_ = regionGap;
  update();
}

void BoardLabels::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  p.setPen(Colours().labels);
  for (int i = 0; i < 16; ++i) {
    // Each full group of four cells before this one adds one region gap; with first 0, cells of 35
    // and a gap of 2, cell 5 starts at 175 + 2 = 177.
    const int start = first_ + cellSize_ * i + regionGap_ * (i / 4);
    if (axis_ == Axis::Columns) {
      p.drawText(QRect(start, 0, cellSize_, height()), Qt::AlignCenter,
                 QStringLiteral("C%1").arg(i + 1));
    } else {
      p.drawText(QRect(0, start, width(), cellSize_), Qt::AlignCenter,
                 QStringLiteral("L%1").arg(i + 1));
    }
  }
}

KeyFilter::KeyFilter(Event event, std::function<bool(int, char, ShiftState)> handler,
                     QObject* parent)
    : QObject(parent), event_(event), handler_(std::move(handler)) {
  parent->installEventFilter(this);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event_ == Event::CharacterPress && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Control characters such as Enter's carriage return pass too; empty text, as with a bare
    // modifier, and non-ASCII text reach the control untouched.
    if (text.size() == 1 && text[0].unicode() < 0x80 && text[0].unicode() != 0)
      return handler_(VirtualKey(*key), static_cast<char>(text[0].unicode()),
                      ShiftOf(key->modifiers()));
  } else if (event_ == Event::Release && event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Auto-repeat releases are skipped, so a held key reports a single release.
    if (!key->isAutoRepeat()) return handler_(VirtualKey(*key), 0, ShiftOf(key->modifiers()));
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tavelo::qt
