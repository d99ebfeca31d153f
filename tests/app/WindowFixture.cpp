#include "WindowFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/qt/Application.h"
#include "app/qt/Wiring.h"
#include "board/LongRun.h"
#include "files/GridFile.h"

namespace tavelo::qt::testing {

BoxAnswers::BoxAnswers() {
  timer_.setInterval(10);
  // The answer runs from a posted call, not from the timer's own slot: answering may open
  // another box (a dialog's warning, a handler's message) whose loop the timer must reach,
  // and Qt never fires a timer again while its slot is still running.
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    QMetaObject::invokeMethod(&timer_, [this] { poll(); }, Qt::QueuedConnection);
  });
  timer_.start();
}

BoxAnswers::~BoxAnswers() {
  timer_.stop();
}

void BoxAnswers::message(std::string text, std::function<void()> whileOpen) {
  expected_.push_back({Expected::Kind::Message, std::move(text), std::move(whileOpen), {}, {}});
}

void BoxAnswers::messageStartingWith(std::string prefix, std::function<void()> whileOpen) {
  expected_.push_back({Expected::Kind::Prefix, std::move(prefix), std::move(whileOpen), {}, {}});
}

void BoxAnswers::file(std::string path, std::function<void(QWidget*)> whileOpen) {
  expected_.push_back({Expected::Kind::File, std::move(path), {}, std::move(whileOpen), {}});
}

void BoxAnswers::dialog(std::function<void(QDialog*)> answer) {
  expected_.push_back({Expected::Kind::Dialog, {}, {}, {}, std::move(answer)});
}

namespace {
// Types the file's path into the dialog's name field and accepts, as a user would.
// (QFileDialog::selectFile leaves the field alone while it has the focus, which the dialog
// gets at some moment after it opens.)
void ChooseFile(QFileDialog& dialog, const QString& file) {
  if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
    name->setText(file);
  } else {
    dialog.selectFile(file);
  }
  QMetaObject::invokeMethod(&dialog, "accept");
}
}  // namespace

void BoxAnswers::poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return;
  // A file dialog that did not take its answer (a folder still loading) gets it again until
  // it goes.
  if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && modal->property("answered").toBool()) {
    const QString file = modal->property("fileAnswer").toString();
    if (!file.isEmpty()) {
      ChooseFile(*dialog, file);
    }
    return;
  }
  if (modal->property("answered").toBool()) return;
  modal->setProperty("answered", true);
  auto* box = qobject_cast<QMessageBox*>(modal);
  auto* dialog = qobject_cast<QFileDialog*>(modal);
  auto answerBox = [box] {
    QAbstractButton* b = box->button(QMessageBox::Ok);
    if (!b) b = box->button(QMessageBox::Yes);
    if (b) {
      b->click();
    } else {
      box->reject();
    }
  };
  if (box) texts_.push_back(box->text().toStdString());
  if (expected_.empty()) {
    if (box && acceptAny_) {
      answerBox();
      return;
    }
    ADD_FAILURE() << "a box nobody expected: "
                  << (box ? box->text().toStdString() : modal->metaObject()->className());
    if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
    return;
  }
  Expected e = std::move(expected_.front());
  expected_.pop_front();
  if (e.kind == Expected::Kind::Dialog) {
    auto* other = qobject_cast<QDialog*>(modal);
    if (!other || box || dialog) {
      ADD_FAILURE() << "a dialog was expected, not "
                    << (box ? box->text().toStdString() : modal->metaObject()->className());
      if (other) other->reject();
      return;
    }
    e.dialogAnswer(other);
    return;
  }
  if (e.kind == Expected::Kind::File) {
    if (!dialog) {
      ADD_FAILURE() << "a file dialog was expected, not "
                    << (box ? box->text().toStdString() : modal->metaObject()->className());
      if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
      return;
    }
    if (e.dialogWhileOpen) e.dialogWhileOpen(dialog);
    if (e.text.empty()) {
      dialog->reject();
    } else {
      dialog->setProperty("fileAnswer", QString::fromStdString(e.text));
      ChooseFile(*dialog, QString::fromStdString(e.text));
    }
    return;
  }
  if (!box) {
    ADD_FAILURE() << "a message was expected: " << e.text;
    if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
    return;
  }
  const std::string text = box->text().toStdString();
  if (e.kind == Expected::Kind::Message) {
    EXPECT_EQ(text, e.text);
  } else {
    EXPECT_EQ(text.substr(0, e.text.size()), e.text);
  }
  if (e.whileOpen) e.whileOpen();
  answerBox();
}

Repeatedly::Repeatedly(std::function<bool()> action, int intervalMs) : action_(std::move(action)) {
  timer_.setInterval(intervalMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (done_) return;
    if (action_()) {
      done_ = true;
      timer_.stop();
    }
  });
  timer_.start();
}

namespace {

// One application for the whole run, made before the first test and gone before the program's
// exit handlers (Qt's own statics must outlive it).
class QtEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    // The dialogs remember their folder in the settings: never in the user's own.
    // One folder per run: test programs run side by side, and a folder remembered by one of
    // them is gone once its test has ended.
    char pattern[] = "/tmp/tavelo-window-config-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    config_ = pattern;
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    // No desktop keyring, no download site: the tests reach nothing outside.
    setenv("TAVELO_SECRETS", "session", 1);
    unsetenv("TAVELO_SITE");
    app_ = std::make_unique<QApplication>(argc_, argv_);
    SetUpApplication(*app_);
  }
  void TearDown() override {
    app_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(config_, ignored);
  }

 private:
  std::string config_;
  int argc_ = 1;
  char name_[13] = "window_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

void WindowTest::SetUpTestSuite() {
  ASSERT_NE(QApplication::instance(), nullptr);
}

void WindowTest::SetUp() {
  char pattern[] = "/tmp/tavelo-window-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  tempDir_ = pattern;
  // The game in progress goes to this test's own folder, never to the user's.
  setenv("XDG_STATE_HOME", (tempDir_ + "/etat").c_str(), 1);
  window_ = std::make_unique<MainWindow>();
  Wire(*window_, online);
  window_->show();
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  QTest::qWait(20);
  ASSERT_TRUE(window_->shell().activated);
}

void WindowTest::TearDown() {
  QTest::qWait(20);  // whatever the test left queued runs before the window goes
  window_.reset();
  EXPECT_TRUE(boxes.allCame()) << "an expected box never came";
  std::filesystem::remove_all(tempDir_);
}

void WindowTest::click(Ctl c) {
  QWidget* widget = window_->widget(c);
  ASSERT_NE(widget, nullptr) << ControlName(c);
  ASSERT_TRUE(widget->isVisible()) << ControlName(c) << " is not on screen";
  ASSERT_TRUE(widget->isEnabled()) << ControlName(c) << " is disabled";
  QPoint where = widget->rect().center();
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    // A check box takes a click on its box or its caption only, and its caption may end well
    // before the middle of its place.
    QStyleOptionButton option;
    option.initFrom(box);
    where = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
  }
  QTest::mouseClick(widget, Qt::LeftButton, {}, where);
  settle();
}

bool WindowTest::solveOver(int timeoutMs) {
  return QTest::qWaitFor([&] { return !p().solve; }, timeoutMs);
}

bool WindowTest::longRunsOver(int timeoutMs) {
  return QTest::qWaitFor([&] { return !LongRunWaiting(p()); }, timeoutMs);
}

void WindowTest::typeInto(CellWidget& target, const QString& text) {
  target.setFocus();
  for (QChar ch : text) QTest::keyClick(&target, ch.toLatin1());
}

std::string WindowTest::writeGrid(const std::string& name, const std::string& line) {
  const GridRead read = ParseGridLine(line);
  const std::string path = tempDir_ + "/" + name;
  std::string error;
  EXPECT_TRUE(WriteGridFile(path, *read.cells, &error)) << error;
  return path;
}

void WindowTest::settle() {
  // What a click set going beside the event loop (the report of a grid opened) ends the way a
  // user waits for it; a report takes well under a minute.
  QElapsedTimer waited;
  waited.start();
  while (window_->reportsBusy() && waited.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void WindowTest::open(const std::string& path) {
  boxes.file(path);
  boxes.messageStartingWith("Méthodes utilisées");
  click(Ctl::Ouvre);
}

std::string WindowTest::grid() const {
  std::string g;
  for (const Cell& c : window_->program().grand.WorkGrid) g += c.value ? c.value : '0';
  return g;
}

}  // namespace tavelo::qt::testing
