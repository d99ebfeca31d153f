#include "CellWidget.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QStaticText>
#include <array>
#include <string_view>

#include "QtKeys.h"
#include "Theme.h"

namespace tavelo::qt {

long CellWidget::paintCount = 0;

namespace {

// The cell font at a design size in points, drawn at 96 pixels per inch, and what painting
// needs of it. The two sizes the board uses are measured once.
struct CellFontMetrics {
  QFont font;
  int charWidth;
  int lineSpacing;
  int ascent;
};

CellFontMetrics Measure(int points) {
  QFont f(QStringLiteral("Microsoft Sans Serif"));
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPixelSize(std::max(1, (points * 96 + 36) / 72));
  const QFontMetrics metrics(f);
  return {f, std::max(1, metrics.horizontalAdvance(QLatin1Char('8'))),
          std::max(1, metrics.lineSpacing()), metrics.ascent()};
}

const CellFontMetrics& MetricsFor(int points) {
  static const CellFontMetrics value = Measure(18);
  static const CellFontMetrics candidate = Measure(6);
  if (points == 18) return value;
  if (points == 6) return candidate;
  static CellFontMetrics other = Measure(points);
  if (other.font.pixelSize() != std::max(1, (points * 96 + 36) / 72)) other = Measure(points);
  return other;
}

// The lines the cells show, laid out once: the board shows few different ones (sixteen
// symbols, and the lines of candidate strings), and shaping text is most of a repaint's cost.
const QStaticText& StaticLine(const CellFontMetrics& m, std::string_view line) {
  static QHash<QByteArray, QStaticText> cache;
  QByteArray key = QByteArray::number(m.font.pixelSize()) + ':' +
                   QByteArray(line.data(), static_cast<qsizetype>(line.size()));
  auto it = cache.constFind(key);
  if (it != cache.constEnd()) return *it;
  if (cache.size() > 4096) cache.clear();
  QStaticText text(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
  text.setTextFormat(Qt::PlainText);
  text.setPerformanceHint(QStaticText::AggressiveCaching);
  text.prepare(QTransform(), m.font);
  return *cache.insert(key, text);
}


}  // namespace

bool IsCellCharacter(char c) {
  return std::string_view("123456789ABCDEFGabcdefg0").find(c) != std::string_view::npos;
}

CellWidget::CellWidget(int index, QWidget* parent) : QWidget(parent), index_(index) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::ArrowCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the cell paints all of itself: nothing behind it
  setAttribute(Qt::WA_InputMethodEnabled, false);
  resize(kSize, kSize);
}

void CellWidget::setText(std::string_view text) {
  if (text.size() > kMaxLength) text = text.substr(0, kMaxLength);
  if (text == text_) return;
  text_.assign(text);
  caret_ = static_cast<int>(text_.size());
  allSelected_ = false;
  requestPaint();
}

void CellWidget::setFontSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  requestPaint();
}

void CellWidget::setTextColor(Rgb colour) {
  if (colour == textColor_) return;
  textColor_ = colour;
  requestPaint();
}

void CellWidget::setBackground(Rgb colour) {
  if (colour == background_) return;
  background_ = colour;
  requestPaint();
}

void CellWidget::setFocus() {
  QWidget::setFocus(Qt::OtherFocusReason);
}

void CellWidget::selectAll() {
  caret_ = static_cast<int>(text_.size());
  if (allSelected_) return;
  allSelected_ = true;
  requestPaint();
}

void CellWidget::requestPaint() {
  if (onShownChange) onShownChange(*this);
  if (repaintPending_) return;
  repaintPending_ = true;
  update();
}

void CellWidget::paintEvent(QPaintEvent*) {
  ++paintCount;
  repaintPending_ = false;
  QPainter painter(this);
  const QRect all = rect();
  const BoardPalette& palette = Palette();
  painter.fillRect(all, Shown(background_));
  painter.setPen(palette.border);
  painter.drawRect(all.adjusted(0, 0, -1, -1));

  // The text is cut into lines of as many characters as the cell's width holds (the font has
  // a fixed pitch), each line centred, the block centred too. Drawing lines at points keeps the
  // text layout engine out of a repaint of the whole board.
  const CellFontMetrics& m = MetricsFor(fontSize_);
  painter.setFont(m.font);
  const QRect inner = all.adjusted(2, 1, -2, -1);
  const int length = static_cast<int>(text_.size());
  const int perLine = std::max(1, inner.width() / m.charWidth);
  const int lines = std::max(1, (length + perLine - 1) / perLine);
  const int blockTop = inner.top() + (inner.height() - lines * m.lineSpacing) / 2;
  const bool focused = hasFocus();
  const bool selected = focused && allSelected_ && length > 0;
  auto lineLeft = [&](int chars) {
    return inner.left() + (inner.width() - chars * m.charWidth) / 2;
  };
  if (selected) {
    const int widest = std::min(length, perLine);
    painter.fillRect(QRect(lineLeft(widest), blockTop, widest * m.charWidth, lines * m.lineSpacing),
                     palette.selection);
  }
  painter.setPen(selected ? palette.selectionText : Shown(textColor_));
  for (int line = 0; line * perLine < length; ++line) {
    const int first = line * perLine;
    const int chars = std::min(perLine, length - first);
    painter.drawStaticText(QPoint(lineLeft(chars), blockTop + line * m.lineSpacing),
                           StaticLine(m, std::string_view(text_).substr(first, chars)));
  }
  if (focused && !selected) {
    // The caret after the character it follows.
    const int line = caret_ > 0 ? (caret_ - 1) / perLine : 0;
    const int inLine = caret_ - line * perLine;
    const int chars = length == 0 ? 0 : std::min(perLine, length - line * perLine);
    const int x = lineLeft(chars) + inLine * m.charWidth;
    const int top = blockTop + line * m.lineSpacing;
    painter.setPen(palette.caret);
    painter.drawLine(x, top, x, top + m.lineSpacing - 1);
  }
}

void CellWidget::replaceText(std::string text, int caret) {
  allSelected_ = false;
  caret_ = caret;
  text_ = std::move(text);
  requestPaint();
}

bool CellWidget::edit(QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  if (mods & (Qt::ControlModifier | Qt::AltModifier)) return false;
  const int length = static_cast<int>(text_.size());
  switch (event.key()) {
    case Qt::Key_Backspace:
      if (allSelected_) {
        replaceText({}, 0);
      } else if (caret_ > 0) {
        std::string t = text_;
        t.erase(caret_ - 1, 1);
        replaceText(std::move(t), caret_ - 1);
      }
      return true;
    case Qt::Key_Delete:
      if (allSelected_) {
        replaceText({}, 0);
      } else if (caret_ < length) {
        std::string t = text_;
        t.erase(caret_, 1);
        replaceText(std::move(t), caret_);
      }
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: {
      int caret = caret_;
      if (event.key() == Qt::Key_Left) caret = std::max(0, caret - 1);
      if (event.key() == Qt::Key_Right) caret = std::min(length, caret + 1);
      if (event.key() == Qt::Key_Home) caret = 0;
      if (event.key() == Qt::Key_End) caret = length;
      if (caret != caret_ || allSelected_) {
        caret_ = caret;
        allSelected_ = false;
        requestPaint();
      }
      return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
      return true;
    default:
      break;
  }
  const QString typed = event.text();
  if (typed.size() != 1 || typed[0].unicode() > 0x7F) return false;
  const char c = static_cast<char>(typed[0].unicode());
  if (!IsCellCharacter(c)) return true;  // an edit that refuses the character: nothing typed
  if (allSelected_) {
    replaceText(std::string(1, c), 1);
  } else if (length < kMaxLength) {
    std::string t = text_;
    t.insert(static_cast<std::size_t>(caret_), 1, c);
    replaceText(std::move(t), caret_ + 1);
  }
  return true;
}

void CellWidget::keyPressEvent(QKeyEvent* event) {
  if (onKeyDown) onKeyDown(index_, VirtualKey(*event), ShiftOf(event->modifiers()));
  // The key still reaches the edit, even when the handler moved the focus elsewhere.
  if (!edit(*event)) QWidget::keyPressEvent(event);
}

void CellWidget::keyReleaseEvent(QKeyEvent* event) {
  // A held key repeats its key-down only, as an edit control sees it.
  if (event->isAutoRepeat()) return;
  if (onKeyUp) onKeyUp(index_, VirtualKey(*event), ShiftOf(event->modifiers()));
}

void CellWidget::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
    allSelected_ = true;
    caret_ = static_cast<int>(text_.size());
  }
  requestPaint();
}

void CellWidget::focusOutEvent(QFocusEvent*) {
  allSelected_ = false;
  requestPaint();
}

void CellWidget::mousePressEvent(QMouseEvent* event) {
  QWidget::setFocus(Qt::MouseFocusReason);
  if (allSelected_ || caret_ != static_cast<int>(text_.size())) {
    allSelected_ = false;
    caret_ = static_cast<int>(text_.size());
    requestPaint();
  }
  event->accept();
}

void CellWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  selectAll();
  event->accept();
}

}  // namespace tavelo::qt
