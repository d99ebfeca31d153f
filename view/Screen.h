#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CellView.h"
#include "Controls.h"
#include "Sheet.h"

namespace tavelo {

// A page to print: the givens, the values shown beside them (0 where none), a heading above
// the board and a small caption below.
struct PrintPage {
  std::array<char, 256> givens{};
  std::array<char, 256> values{};
  std::string heading;
  std::string caption;
};

// The narrow interface through which all logic touches the screen. The Qt window implements it
// with real widgets; HeadlessScreen implements it for the tests and the command-line tool.
//
// Setting a control from here never runs one of the program's handlers: where a user's click
// would raise an event, the logic calls the handler itself.
class Screen {
 public:
  virtual ~Screen() = default;

  // The 256 cell views of the board, by cell index.
  virtual CellView& cellView(int index) = 0;

  // Controls, by design name. Captions and edit texts are both "text"; the item index serves
  // radio groups, combo boxes, lists and the active page of the page control Menu.
  virtual bool enabled(Ctl control) const = 0;
  virtual void setEnabled(Ctl control, bool enabled) = 0;
  virtual bool visible(Ctl control) const = 0;
  virtual void setVisible(Ctl control, bool visible) = 0;
  virtual bool checked(Ctl control) const = 0;
  virtual void setChecked(Ctl control, bool checked) = 0;
  virtual int itemIndex(Ctl control) const = 0;
  virtual void setItemIndex(Ctl control, int index) = 0;
  virtual std::string text(Ctl control) const = 0;
  virtual void setText(Ctl control, std::string_view text) = 0;
  virtual int width(Ctl control) const = 0;
  virtual int height(Ctl control) const = 0;
  virtual void setHeight(Ctl control, int height) = 0;
  virtual void setFocus(Ctl control) = 0;
  virtual void setBusyCursor(Ctl control, bool busy) = 0;

  // The explanation log Memo.
  virtual void appendLog(std::string_view line) = 0;
  virtual void clearLog() = 0;

  // Modal boxes: a text with OK; a Yes/No question with the exclamation icon.
  virtual void showMessage(std::string_view text) = 0;
  virtual bool askYesNo(std::string_view text, std::string_view caption) = 0;

  // Open and save dialogs with a filter such as "Tavelo|*tvl16"; nullopt when cancelled.
  virtual std::optional<std::string> askOpenFileName(std::string_view filter) = 0;
  virtual std::optional<std::string> askSaveFileName(std::string_view filter) = 0;

  // A list to pick one line from, with OK and Cancel: the index chosen, nullopt when cancelled.
  virtual std::optional<int> askChoice(std::string_view title, std::string_view prompt,
                                       const std::vector<std::string>& items) = 0;
  // The clipboard: its text, and a text put on it (with, when not empty, a second flavour for
  // programs that take preformatted text).
  virtual std::string clipboardText() const = 0;
  virtual void setClipboard(std::string_view text, std::string_view preformatted) = 0;
  // Prints the page through the print dialog or, when pdfPath is not empty, straight into that
  // PDF file. False when the dialog was cancelled or the page could not be made.
  virtual bool printPage(const PrintPage& page, const std::string& pdfPath) = 0;
  // Shows a local HTML page (the user's guide) in a window of the program itself, with its
  // pictures and its links to its own parts and to the pages beside it: for a desktop that
  // cannot open it.
  virtual void showHtmlPage(std::string_view file) = 0;

  // A page of figures to read (the statistics), in a dialog of its own that the player closes.
  virtual void showSheet(const Sheet& sheet) = 0;

  // The program's settings to correct: a dialog opened at the download site's field, `reason`
  // said above it. True when the user saved them, false when cancelled; nullopt where there is
  // no such dialog (the headless screen), leaving the caller to explain in a message.
  virtual std::optional<bool> editSettings(std::string_view reason) {
    (void)reason;
    return std::nullopt;
  }
};

}  // namespace tavelo
