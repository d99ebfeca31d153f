#pragma once
#include <cstdint>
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
  // The links of a chain drawn on the cell's candidates: the symbols (bit k for symbol k, 1-16)
  // the chain makes true and those it makes false; both 0 to draw none.
  virtual void setLinkMarks(std::uint32_t on, std::uint32_t off) = 0;
  virtual std::uint32_t linksOn() const = 0;
  virtual std::uint32_t linksOff() const = 0;
};

}  // namespace tavelo
