#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "view/CellView.h"
#include "view/Keys.h"

class QPainter;

namespace tavelo::qt {

// One cell of the board: a small edit drawn by hand. It keeps what it shows as plain fields and
// repaints only when one of them really changes, so that rewriting the whole board costs a few
// milliseconds. It accepts the symbols, "0" and their lower-case letters, up to 16 characters,
// and hands every key to the entry handlers: the key-down before the text is edited, the
// key-up after it, as an edit control does.
class CellWidget final : public QWidget, public CellView {
 public:
  static constexpr int kMaxLength = 16;
  static constexpr int kSize = 35;

  CellWidget(int index, QWidget* parent);

  int index() const { return index_; }

  // CellView
  const std::string& text() const override { return text_; }
  void setText(std::string_view text) override;
  int fontSize() const override { return fontSize_; }
  void setFontSize(int size) override;
  Rgb textColor() const override { return textColor_; }
  void setTextColor(Rgb colour) override;
  Rgb background() const override { return background_; }
  void setBackground(Rgb colour) override;
  void setFocus() override;
  void selectAll() override;
  void placeCaretAtEnd() override;
  void setLinkMarks(std::uint32_t on, std::uint32_t off) override;
  std::uint32_t linksOn() const override { return linksOn_; }
  std::uint32_t linksOff() const override { return linksOff_; }

  bool allSelected() const { return allSelected_; }
  int caret() const { return caret_; }

  // How the window shows the cell beyond what the logic set, told by the window when it
  // changes: small print in a 4 x 4 square (or one run of text), and the cell's marks around
  // the selected one (board/Highlight.h: CellMark bits).
  void setCandidateGrid(bool grid);
  bool candidateGrid() const { return candidateGrid_; }
  void setMarks(std::uint8_t marks);
  std::uint8_t marks() const { return marks_; }

  // The cell took the keyboard focus; it was clicked (after taking the focus).
  std::function<void(int cell)> onFocusIn;
  std::function<void(int cell)> onClick;

  // The player's typing changed the text (the board's model takes it from here).
  std::function<void(int cell, const std::string& text)> onTyped;

  // The entry handlers, with the cell index, the key code and the modifiers.
  std::function<void(int cell, int key, ShiftState shift)> onKeyDown;
  std::function<void(int cell, int key, ShiftState shift)> onKeyUp;

  // Anything the cell shows changed (its text, colours, focus): the symbols strip and the
  // screen reader follow it.
  std::function<void(CellWidget&)> onShownChange;

  // How many times the cell was painted (for the benchmark and the tests).
  static long paintCount;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void paintLinkDisc(QPainter& painter, const QRect& place, bool on);
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The text editing an edit control does with the key; false when the key is none of its.
  bool edit(QKeyEvent& event);
  void replaceText(std::string text, int caret);
  void paintText(QPainter& painter, bool focused);
  void paintCandidateGrid(QPainter& painter, bool focused);

  int index_;
  std::string text_;
  int fontSize_ = 18;
  Rgb textColor_ = clBlack;
  Rgb background_ = clCream;
  int caret_ = 0;
  bool allSelected_ = false;
  bool candidateGrid_ = true;
  std::uint8_t marks_ = 0;
  std::uint32_t linksOn_ = 0, linksOff_ = 0;
  // A repaint is asked for and has not come yet: asking again would only make Qt merge the
  // same rectangle into its dirty region once more (the generator rewrites a cell many times
  // in one stretch).
  bool repaintPending_ = false;
  void requestPaint();
};

// Whether a typed character may go into a cell.
bool IsCellCharacter(char c);

}  // namespace tavelo::qt
