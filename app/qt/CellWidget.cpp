#include "CellWidget.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStaticText>
#include <algorithm>
#include <array>
#include <string_view>

#include "QtKeys.h"
#include "Theme.h"
#include "board/Highlight.h"

namespace tavelo::qt {

long CellWidget::paintCount = 0;

namespace {

// The cell font at a pixel size, and what painting needs of it. The board uses few sizes (the
// value and the small print at the cell's size, the candidates of the 4 x 4 square), each
// measured once.
struct CellFontMetrics {
  QFont font;
  int charWidth;
  int lineSpacing;
  int ascent;
  int capHeight;
};

CellFontMetrics Measure(int pixels) {
  QFont f(QStringLiteral("Microsoft Sans Serif"));
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPixelSize(std::max(1, pixels));
  const QFontMetrics metrics(f);
  return {f, std::max(1, metrics.horizontalAdvance(QLatin1Char('8'))),
          std::max(1, metrics.lineSpacing()), metrics.ascent(), metrics.capHeight()};
}

const CellFontMetrics& MetricsAt(int pixels) {
  static QHash<int, CellFontMetrics> measured;
  auto it = measured.constFind(pixels);
  if (it != measured.constEnd()) return *it;
  if (measured.size() > 64) measured.clear();
  return *measured.insert(pixels, Measure(pixels));
}

// A design size in points, drawn at 96 pixels per inch in a cell of the normal size, and in
// proportion in a larger one (the same pixels at the normal size).
int PixelsFor(int points, int cellHeight) {
  return std::max(1, (points * 96 * cellHeight + 36 * CellWidget::kSize) / (72 * CellWidget::kSize));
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


// One symbol of the 4 x 4 square, drawn once per size and colour: a board full of candidates
// draws thousands of them, and copying a small picture costs far less than drawing text.
// It is made at the screen's pixel ratio, so that it stays sharp on a dense screen.
const QPixmap& GlyphPicture(const CellFontMetrics& m, char symbol, const QColor& colour,
                            qreal ratio) {
  static QHash<quint64, QPixmap> cache;
  const int ratioKey = std::clamp(static_cast<int>(ratio * 4 + 0.5), 1, 31);
  const quint64 key = (static_cast<quint64>(colour.rgba()) << 32) |
                      (static_cast<quint64>(ratioKey) << 24) |
                      (static_cast<quint64>(m.font.pixelSize()) << 8) |
                      static_cast<unsigned char>(symbol);
  auto it = cache.constFind(key);
  if (it != cache.constEnd()) return *it;
  if (cache.size() > 1024) cache.clear();
  QPixmap picture(QSize(m.charWidth + 2, m.lineSpacing) * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setFont(m.font);
  painter.setPen(colour);
  painter.drawStaticText(QPoint(1, 0), StaticLine(m, std::string_view(&symbol, 1)));
  painter.end();
  return *cache.insert(key, picture);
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

void CellWidget::setCandidateGrid(bool grid) {
  if (grid == candidateGrid_) return;
  candidateGrid_ = grid;
  if (fontSize_ != ValueFontSize && !text_.empty()) requestPaint();
}

void CellWidget::setMarks(std::uint8_t marks) {
  if (marks == marks_) return;
  marks_ = marks;
  requestPaint();
}

void CellWidget::paintEvent(QPaintEvent*) {
  ++paintCount;
  repaintPending_ = false;
  QPainter painter(this);
  const QRect all = rect();
  const BoardPalette& palette = Palette();
  painter.fillRect(all, Shown(background_));
  // The window's marks lie over the logic's background, which stays visible through them.
  if (marks_ & kMarkHouse) painter.fillRect(all, palette.houseTint);
  if (marks_ & kMarkSameSymbol) painter.fillRect(all, palette.sameSymbol);
  if (marks_ & kMarkSymbolInMarks) painter.fillRect(all, palette.symbolInMarks);
  painter.setPen(palette.border);
  painter.drawRect(all.adjusted(0, 0, -1, -1));

  const bool focused = hasFocus();
  if (candidateGrid_ && fontSize_ != ValueFontSize) {
    paintCandidateGrid(painter, focused);
  } else {
    paintText(painter, focused);
  }
  if (marks_ & kMarkSelected) {
    const int w = std::max(2, (2 * all.height() + kSize / 2) / kSize);
    const QRect r = all.adjusted(1, 1, -1, -1);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), w), palette.selectedFrame);
    painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), palette.selectedFrame);
    painter.fillRect(QRect(r.left(), r.top(), w, r.height()), palette.selectedFrame);
    painter.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), palette.selectedFrame);
  }
}

void CellWidget::paintText(QPainter& painter, bool focused) {
  // The text is cut into lines of as many characters as the cell's width holds (the font has
  // a fixed pitch), each line centred, the block centred too. Drawing lines at points keeps the
  // text layout engine out of a repaint of the whole board.
  const BoardPalette& palette = Palette();
  const int h = height();
  const CellFontMetrics& m = MetricsAt(PixelsFor(fontSize_, h));
  painter.setFont(m.font);
  const int padX = (2 * h + kSize / 2) / kSize, padY = (h + kSize / 2) / kSize;
  const QRect inner = rect().adjusted(padX, padY, -padX, -padY);
  const int length = static_cast<int>(text_.size());
  const int perLine = std::max(1, inner.width() / m.charWidth);
  const int lines = std::max(1, (length + perLine - 1) / perLine);
  const int blockTop = inner.top() + (inner.height() - lines * m.lineSpacing) / 2;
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
  if ((linksOn_ | linksOff_) && !selected) {
    // A chain's candidates in white on their disc, over the run of text.
    for (int at = 0; at < length; ++at) {
      const char c = UpperSymbol(text_[at]);
      const std::uint32_t bit = 1u << IndexOfSymbol(c);
      if (!((linksOn_ | linksOff_) & bit)) continue;
      const int line = at / perLine, inLine = at % perLine;
      const int chars = std::min(perLine, length - line * perLine);
      const QPoint topLeft(lineLeft(chars) + inLine * m.charWidth, blockTop + line * m.lineSpacing);
      paintLinkDisc(painter, QRect(topLeft, QSize(m.charWidth, m.lineSpacing)), linksOn_ & bit);
      painter.setPen(palette.linkText);
      painter.drawStaticText(topLeft, StaticLine(m, std::string_view(&c, 1)));
    }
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

void CellWidget::paintCandidateGrid(QPainter& painter, bool focused) {
  // No caret: its place in a square would be no place in the text; the frame of the selected
  // cell shows where the keys go.
  // Each symbol in its own place of a 4 x 4 square (1 2 3 4 / 5 6 7 8 / 9 A B C / D E F G), so
  // that a missing one is a gap; lower-case pencil marks show as the symbols they stand for.
  const BoardPalette& palette = Palette();
  const QRect inner = rect().adjusted(1, 1, -1, -1);
  const int slotHeight = inner.height() / 4;
  const CellFontMetrics& m = MetricsAt((inner.height() * 5 + 8) / 16);  // 1.25 slot heights
  const bool selected = focused && allSelected_ && !text_.empty();
  if (selected) painter.fillRect(inner, palette.selection);
  QColor colour = Shown(textColor_);
  if (selected) {
    colour = palette.selectionText;
  } else if (marks_ & kMarkPencil) {
    colour = palette.pencilMark;
  }
  const qreal ratio = devicePixelRatioF();
  std::uint32_t drawn = 0;
  for (char typed : text_) {
    const char c = UpperSymbol(typed);
    const int k = IndexOfSymbol(c);
    if (!k || (drawn & (1u << k))) continue;
    drawn |= 1u << k;
    const int row = (k - 1) / 4, column = (k - 1) % 4;
    const int left = inner.left() + (inner.width() * column) / 4;
    const int right = inner.left() + (inner.width() * (column + 1)) / 4;
    const int top = inner.top() + (inner.height() * row) / 4;
    const int centreY2 = 2 * top + slotHeight;  // twice the slot's centre, kept in integers
    const int x = left + (right - left - m.charWidth + 1) / 2;
    const int y = (centreY2 - 2 * m.ascent + m.capHeight + 1) / 2;
    const std::uint32_t bit = 1u << k;
    if ((linksOn_ | linksOff_) & bit && !selected) {
      paintLinkDisc(painter, QRect(left, top, right - left, slotHeight), linksOn_ & bit);
      painter.drawPixmap(QPoint(x - 1, y), GlyphPicture(m, c, palette.linkText, ratio));
    } else {
      painter.drawPixmap(QPoint(x - 1, y), GlyphPicture(m, c, colour, ratio));
    }
  }
}

void CellWidget::paintLinkDisc(QPainter& painter, const QRect& place, bool on) {
  const BoardPalette& palette = Palette();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(on ? palette.linkOn : palette.linkOff);
  const int side = std::max(place.width(), place.height());
  QRect disc(0, 0, side, side);
  disc.moveCenter(place.center());
  painter.drawEllipse(disc.intersected(rect()));
  painter.restore();
}

void CellWidget::replaceText(std::string text, int caret) {
  allSelected_ = false;
  caret_ = caret;
  text_ = std::move(text);
  requestPaint();
  if (onTyped) onTyped(index_, text_);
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
  if (onFocusIn) onFocusIn(index_);
}

void CellWidget::focusOutEvent(QFocusEvent*) {
  allSelected_ = false;
  requestPaint();
}

void CellWidget::setLinkMarks(std::uint32_t on, std::uint32_t off) {
  if (on == linksOn_ && off == linksOff_) return;
  linksOn_ = on;
  linksOff_ = off;
  requestPaint();
}

void CellWidget::placeCaretAtEnd() {
  if (!allSelected_ && caret_ == static_cast<int>(text_.size())) return;
  allSelected_ = false;
  caret_ = static_cast<int>(text_.size());
  requestPaint();
}

void CellWidget::mousePressEvent(QMouseEvent* event) {
  QWidget::setFocus(Qt::MouseFocusReason);
  // Where the typing goes is the logic's to say (it knows the pencil-mark mode).
  if (onClick) {
    onClick(index_);
  } else {
    placeCaretAtEnd();
  }
  event->accept();
}

void CellWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  selectAll();
  event->accept();
}

}  // namespace tavelo::qt
