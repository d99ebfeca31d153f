#pragma once
// The real window on Qt's offscreen platform, with a helper that answers its modal boxes and
// dialogs as a user would.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/qt/MainWindow.h"
#include "online/Online.h"
#include "tests/support/TestProgram.h"

namespace tavelo::qt::testing {

// Answers every modal box and dialog the moment it opens, from a timer armed before the action
// that opens it. Boxes are answered in the order given; a box nobody expected fails the test
// and is closed at once, so that nothing ever waits for a user who is not there.
class BoxAnswers {
 public:
  // What to do with the box: `box` is the open QMessageBox or QFileDialog.
  using Action = std::function<void(QWidget* box)>;

  BoxAnswers();
  ~BoxAnswers();

  // A message box whose text is `text` (or starts with `prefix`), answered with OK, or with
  // Yes / No for a question. `whileOpen` runs before the answer.
  void message(std::string text, std::function<void()> whileOpen = {});
  void messageStartingWith(std::string prefix, std::function<void()> whileOpen = {});
  // A file dialog: the file is chosen and the dialog accepted (or cancelled when empty).
  void file(std::string path, std::function<void(QWidget* dialog)> whileOpen = {});
  // Another dialog (a chooser, the print dialog): `answer` closes it, accepting or rejecting.
  void dialog(std::function<void(QDialog* dialog)> answer);
  // Any number of boxes of any text, answered with OK (a run whose end is not the point).
  void acceptAny() { acceptAny_ = true; }

  // The texts of the message boxes answered so far.
  const std::vector<std::string>& texts() const { return texts_; }
  // True when every expected box came.
  bool allCame() const { return expected_.empty(); }

 private:
  struct Expected {
    enum class Kind { Message, Prefix, File, Dialog } kind;
    std::string text;
    std::function<void()> whileOpen;
    std::function<void(QWidget*)> dialogWhileOpen;
    std::function<void(QDialog*)> dialogAnswer;
  };
  void poll();

  QTimer timer_;
  std::deque<Expected> expected_;
  std::vector<std::string> texts_;
  bool acceptAny_ = false;
};

// Runs `action` every few milliseconds, from inside whatever event loop is running (a step
// waiting for "Suite", a box), until it returns true.
class Repeatedly {
 public:
  explicit Repeatedly(std::function<bool()> action, int intervalMs = 5);
  bool done() const { return done_; }

 private:
  QTimer timer_;
  std::function<bool()> action_;
  bool done_ = false;
};

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  MainWindow& w() { return *window_; }
  Program& p() { return window_->program(); }
  CellWidget& cell(int index) { return *window_->cell(index); }
  CellWidget& cell(int row, int column) { return *window_->cell(16 * row + column); }
  template <typename W>
  W* control(Ctl c) {
    auto* widget = qobject_cast<W*>(window_->widget(c));
    if (!widget)
      throw std::runtime_error(std::string("no widget of that kind for ") + ControlName(c));
    return widget;
  }
  // A user's click on the control (on a check box, on its box, where a click ticks it).
  void click(Ctl c);
  // Lets the window run until no solve waits at a step any more (it ended, or was abandoned):
  // a solve step by step goes on in the window's event loop after the click that started it.
  bool solveOver(int timeoutMs = 20000);
  // Lets the window run until no long run (the generator's, a download's) is under way: such a
  // run goes on in stretches from the window's event loop after the click that started it.
  bool longRunsOver(int timeoutMs = 120000);
  // Types text into a cell as the keyboard does, one key after another.
  void typeInto(CellWidget& cell, const QString& text);
  // Loads a grid as "Charger une grille" does after its dialog, answering the report.
  void open(const std::string& path);
  // Waits for the reports still being worked out beside the event loop, and shown.
  void settle();
  std::string grid() const;
  // A temporary folder for the files of one test.
  std::string tempDir() const { return tempDir_; }
  std::string writeGrid(const std::string& name, const std::string& line);

  BoxAnswers boxes;
  Online online;  // the secret store is the session's only (see the environment)
  std::unique_ptr<MainWindow> window_;

 private:
  std::string tempDir_;
};

}  // namespace tavelo::qt::testing
