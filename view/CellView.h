#pragma once
#include <string>
#include <string_view>

#include "Colours.h"

namespace tavelo {

// What the logic sees of one cell control of the board: its text, font size, colours and focus.
// The window paints it; the headless screen only records it.
class CellView {
 public:
  virtual ~CellView() = default;
  virtual const std::string& text() const = 0;
  virtual void setText(std::string_view text) = 0;
  virtual int fontSize() const = 0;
  virtual void setFontSize(int size) = 0;
  virtual Rgb textColor() const = 0;
  virtual void setTextColor(Rgb colour) = 0;
  virtual Rgb background() const = 0;
  virtual void setBackground(Rgb colour) = 0;
  virtual void setFocus() = 0;
  // The whole text selected (what is typed next replaces it), or the caret after it (what is
  // typed next is added to it).
  virtual void selectAll() = 0;
  virtual void placeCaretAtEnd() = 0;
};

}  // namespace tavelo
