#pragma once
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Screen.h"

namespace tavelo {

// A cell view that only records what it is told.
class HeadlessCellView final : public CellView {
 public:
  const std::string& text() const override { return text_; }
  void setText(std::string_view text) override { text_.assign(text); }
  int fontSize() const override { return fontSize_; }
  void setFontSize(int size) override { fontSize_ = size; }
  Rgb textColor() const override { return textColor_; }
  void setTextColor(Rgb colour) override { textColor_ = colour; }
  Rgb background() const override { return background_; }
  void setBackground(Rgb colour) override { background_ = colour; }
  void setFocus() override { ++focusCount_; }
  void selectAll() override {
    ++selectAllCount_;
    allSelected_ = true;
  }
  void placeCaretAtEnd() override { allSelected_ = false; }
  void setLinkMarks(std::uint32_t on, std::uint32_t off) override { on_ = on, off_ = off; }
  std::uint32_t linksOn() const override { return on_; }
  std::uint32_t linksOff() const override { return off_; }

  int focusCount() const { return focusCount_; }
  int selectAllCount() const { return selectAllCount_; }
  // The last of selectAll and placeCaretAtEnd was selectAll.
  bool allSelected() const { return allSelected_; }

 private:
  std::string text_;
  int fontSize_ = 18;
  Rgb textColor_ = clBlack;
  Rgb background_ = clCream;
  int focusCount_ = 0;
  int selectAllCount_ = 0;
  bool allSelected_ = false;
  std::uint32_t on_ = 0, off_ = 0;
};

// The screen without a window: controls start in their design state, every box and dialog is
// recorded and answered from a script, and the pause of a shown step calls a hook (the
// command-line tool presses "Suite" there; tests can do anything a user could).
class HeadlessScreen final : public Screen {
 public:
  HeadlessScreen();

  CellView& cellView(int index) override { return cells_.at(index); }
  HeadlessCellView& cell(int index) { return cells_.at(index); }

  bool enabled(Ctl c) const override { return state(c).enabled; }
  void setEnabled(Ctl c, bool v) override { state(c).enabled = v; }
  bool visible(Ctl c) const override { return state(c).visible; }
  void setVisible(Ctl c, bool v) override { state(c).visible = v; }
  bool checked(Ctl c) const override { return state(c).checked; }
  void setChecked(Ctl c, bool v) override { state(c).checked = v; }
  int itemIndex(Ctl c) const override { return state(c).itemIndex; }
  void setItemIndex(Ctl c, int v) override { state(c).itemIndex = v; }
  std::string text(Ctl c) const override { return state(c).text; }
  void setText(Ctl c, std::string_view v) override { state(c).text.assign(v); }
  int width(Ctl c) const override { return state(c).width; }
  int height(Ctl c) const override { return state(c).height; }
  void setHeight(Ctl c, int v) override { state(c).height = v; }
  void setFocus(Ctl c) override { focused = c; }
  void setBusyCursor(Ctl c, bool busy) override { busyCursor[static_cast<int>(c)] = busy; }

  void appendLog(std::string_view line) override {
    log.emplace_back(line);
    if (onLog) onLog(line);
  }
  void clearLog() override { log.clear(); }

  void showMessage(std::string_view text) override;
  bool askYesNo(std::string_view text, std::string_view caption) override;
  std::optional<std::string> askOpenFileName(std::string_view filter) override;
  std::optional<std::string> askSaveFileName(std::string_view filter) override;
  std::optional<int> askChoice(std::string_view title, std::string_view prompt,
                               const std::vector<std::string>& items) override;
  bool printPage(const PrintPage& page, const std::string& pdfPath) override {
    printed.push_back(page);
    printedTo.push_back(pdfPath);
    return printAnswer;
  }
  std::string clipboardText() const override { return clipboard; }
  void setClipboard(std::string_view text, std::string_view preformatted) override {
    clipboard = text;
    clipboardPreformatted = preformatted;
  }
  void showHtmlPage(std::string_view file) override { htmlPages.emplace_back(file); }
  void showSheet(const Sheet& sheet) override { sheets.push_back(sheet); }

  // The headless shell's turn of its event loop: what the tests' drivers and the command line
  // run between two stretches of a long run, or at a solve's pause.
  void processEvents();

  // What the program showed.
  std::vector<std::string> log;       // the lines of Memo
  std::vector<std::string> messages;  // every message box and question, in order
  std::vector<std::string> htmlPages;  // the pages shown in the program's own viewer
  std::vector<Sheet> sheets;           // the sheets shown, in order
  std::optional<Ctl> focused;
  std::array<bool, kControlCount> busyCursor{};

  // The script. Unanswered questions get No, unanswered dialogs are cancelled.
  std::deque<bool> yesNoAnswers;
  std::deque<std::optional<std::string>> openAnswers;
  std::deque<std::optional<std::string>> saveAnswers;
  std::deque<std::optional<int>> choiceAnswers;
  // Every list offered by askChoice: its prompt, then its lines.
  std::vector<std::vector<std::string>> choices;
  std::string clipboard, clipboardPreformatted;
  // The pages printed, where to (empty: the printer), and what printPage answers.
  std::vector<PrintPage> printed;
  std::vector<std::string> printedTo;
  bool printAnswer = true;
  // Runs after every line appended to Memo.
  std::function<void(std::string_view line)> onLog;
  // Runs inside every message box, as a user acting while it is open would.
  std::function<void(std::string_view text)> onMessage;
  // Runs at every turn of processEvents.
  std::function<void()> onProcessEvents;
  // What the player does while a solve waits at a step: the headless drivers of the tests call
  // it at each pause before going on with a released solve (see SolveRun.h).
  std::function<void()> onWait;
  int processEventsCount = 0;

 private:
  ControlState& state(Ctl c) { return controls_.at(static_cast<int>(c)); }
  const ControlState& state(Ctl c) const { return controls_.at(static_cast<int>(c)); }

  std::array<HeadlessCellView, 256> cells_;
  std::array<ControlState, kControlCount> controls_;
};

}  // namespace tavelo
