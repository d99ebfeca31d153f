#include "CellWidget.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QTextOption>
#include <array>
#include <string_view>

#include "QtKeys.h"

namespace tavelo::qt {

long CellWidget::paintCount = 0;

namespace {

QColor ToQColor(Rgb rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The cell font at a design size in points, drawn at 96 pixels per inch. The two sizes the
// board uses are built once.
const QFont& CellFont(int points) {
  auto make = [](int pt) {
    QFont f(QStringLiteral("Microsoft Sans Serif"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(std::max(1, (pt * 96 + 36) / 72));
    return f;
  };
  static const QFont value = make(18);
  static const QFont candidate = make(6);
  if (points == 18) return value;
  if (points == 6) return candidate;
  static thread_local QFont other;
  other = make(points);
  return other;
}

const QColor kBorder(150, 140, 130);
const QColor kSelection(0, 0, 128);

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
  update();
}

void CellWidget::setFontSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  update();
}

void CellWidget::setTextColor(Rgb colour) {
  if (colour == textColor_) return;
  textColor_ = colour;
  update();
}

void CellWidget::setBackground(Rgb colour) {
  if (colour == background_) return;
  background_ = colour;
  update();
}

void CellWidget::setFocus() { QWidget::setFocus(Qt::OtherFocusReason); }

void CellWidget::selectAll() {
  caret_ = static_cast<int>(text_.size());
  if (allSelected_) return;
  allSelected_ = true;
  update();
}

void CellWidget::paintEvent(QPaintEvent*) {
  ++paintCount;
  QPainter painter(this);
  const QRect all = rect();
  painter.fillRect(all, ToQColor(background_));
  painter.setPen(kBorder);
  painter.drawRect(all.adjusted(0, 0, -1, -1));

  const QFont& font = CellFont(fontSize_);
  painter.setFont(font);
  const QRect inner = all.adjusted(2, 1, -2, -1);
  const QString text = QString::fromLatin1(text_.data(), static_cast<int>(text_.size()));
  const bool focused = hasFocus();
  QRect textRect;
  if (!text.isEmpty()) {
    // Candidates wrap at any character, as in a narrow edit; the whole text is centred.
    const int flags = Qt::AlignCenter | Qt::TextWrapAnywhere;
    textRect = painter.boundingRect(inner, flags, text);
    if (focused && allSelected_) {
      painter.fillRect(textRect, kSelection);
      painter.setPen(Qt::white);
    } else {
      painter.setPen(ToQColor(textColor_));
    }
    painter.drawText(inner, flags, text);
  }
  if (focused && !(allSelected_ && !text.isEmpty())) {
    // The caret, after the character it follows (on the text's last line).
    const QFontMetrics metrics(font);
    int x = inner.center().x();
    int top = inner.center().y() - metrics.height() / 2;
    if (!text.isEmpty()) {
      const int lineChars = std::max(1, inner.width() / std::max(1, metrics.horizontalAdvance(QLatin1Char('8'))));
      const int line = caret_ > 0 ? (caret_ - 1) / lineChars : 0;
      const int lineStart = line * lineChars;
      const QString lineText = text.mid(lineStart, lineChars);
      const int lineLeft = inner.center().x() - metrics.horizontalAdvance(lineText) / 2;
      x = lineLeft + metrics.horizontalAdvance(text.mid(lineStart, caret_ - lineStart));
      top = textRect.top() + line * metrics.lineSpacing();
    }
    painter.setPen(ToQColor(clBlack));
    painter.drawLine(x, top, x, top + metrics.height() - 1);
  }
}

void CellWidget::replaceText(std::string text, int caret) {
  allSelected_ = false;
  caret_ = caret;
  text_ = std::move(text);
  update();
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
        update();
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
  update();
}

void CellWidget::focusOutEvent(QFocusEvent*) {
  allSelected_ = false;
  update();
}

void CellWidget::mousePressEvent(QMouseEvent* event) {
  QWidget::setFocus(Qt::MouseFocusReason);
  if (allSelected_ || caret_ != static_cast<int>(text_.size())) {
    allSelected_ = false;
    caret_ = static_cast<int>(text_.size());
    update();
  }
  event->accept();
}

void CellWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  selectAll();
  event->accept();
}

}  // namespace tavelo::qt
