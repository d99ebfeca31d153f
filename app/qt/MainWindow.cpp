#include "MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>
#include <stdexcept>

#include "CloseWatch.h"
#include "KeyQueue.h"
#include "SheetDialog.h"
#include "Theme.h"
#include "Widgets.h"
#include "WindowParts.h"
#include "board/Highlight.h"
#include "model/Modes.h"

namespace tavelo::qt {

namespace {
// The desktop's palette, as it was before the program set any of its own.
const QPalette& DesktopPalette() {
  static const QPalette palette = QApplication::palette();
  return palette;
}
}  // namespace

MainWindow::MainWindow(Platform& platform) : QWidget(nullptr) {
  InstallDesignFonts();
  desktopPalette_ = DesktopPalette();
  // The window is built in the light theme (a window before this one may have left the dark
  // one), then takes the desktop's.
  if (DarkTheme()) {
    SetDarkTheme(false);
    QApplication::setPalette(desktopPalette_);
  }
  build();
  background_ = std::make_unique<ThreadBackground>([this](std::function<void()> done) {
    QMetaObject::invokeMethod(
        this, [this, done = std::move(done)] { run([&done](Program&) { done(); }); },
        Qt::QueuedConnection);
  });
  reports_ = std::make_unique<ThreadBackground>([this](std::function<void()> done) {
    QMetaObject::invokeMethod(
        this, [this, done = std::move(done)] { run([&done](Program&) { done(); }); },
        Qt::QueuedConnection);
  });
  program_ = std::make_unique<Program>(*this, platform, *background_, *reports_);
  runner_.setProgram(*program_);
  layout_.setPreferences(&program_->prefs);
  applyDesignState();
  TakeModesFromControls(*program_);
  refreshBoardMarks();
  applyTheme(Preferences::Theme::System);
  closeWatch_ =
      std::make_unique<CloseWatch>(*this, [this] { runner_.closeRequestedUnderBox(); });
  keyQueue_ = std::make_unique<KeyQueue>(*this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
          [this] { applyTheme(theme_); });
#endif
}

MainWindow::~MainWindow() = default;

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // On screen where the desktop put it: what waited for that goes on.
  if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
    runWhatWaitedForTheScreen();
  // The board shows a selected cell once the player has gone to it: a click, a key, a tab into
  // the board. The focus the program gives a cell by itself (at start, after a load) marks
  // nothing, so that the board looks as it always did until the player picks a cell.
  if (!playerOnBoard_ && dynamic_cast<CellWidget*>(watched)) {
    const QEvent::Type type = event->type();
    bool picked = type == QEvent::KeyPress || type == QEvent::MouseButtonPress;
    if (type == QEvent::FocusIn) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      picked = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
               reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    }
    if (picked) playerOnBoard_ = true;
  }
  if (event->type() == QEvent::ShortcutOverride) {
    // Ctrl with a keypad digit goes to the cell ("Voir les"), before any shortcut of the
    // window takes it as the same digit of the main keyboard.
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & Qt::KeypadModifier) && (key->modifiers() & Qt::ControlModifier) &&
        key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) {
      event->accept();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) activateOnce();
  // The desktop's theme changed: the System theme follows it.
  if (event->type() == QEvent::ThemeChange && theme_ == Preferences::Theme::System)
    applyTheme(theme_);
  QWidget::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (QWindow* handle = windowHandle(); handle && !watchingExposure_) {
    handle->installEventFilter(this);
    watchingExposure_ = true;
  }
  // Without a window manager the window may never be activated: its set-up runs anyway.
  QTimer::singleShot(0, this, [this] { activateOnce(); });
}

void MainWindow::onEvent(Ctl c, std::function<void(Program&)> handler) {
  auto fire = [this, handler = std::move(handler)] {
    if (!settingFromLogic_) run(handler);
  };
  const Control& k = control(c);
  if (k.timer) {
    connect(k.timer, &QTimer::timeout, this, fire);
  } else if (k.group) {
    connect(k.group, &QButtonGroup::idToggled, this, [fire](int, bool on) {
      if (on) fire();
    });
  } else if (auto* radio = qobject_cast<QRadioButton*>(k.widget)) {
    connect(radio, &QRadioButton::toggled, this, [fire](bool on) {
      if (on) fire();
    });
  } else if (auto* button = qobject_cast<QAbstractButton*>(k.widget)) {
    connect(button, &QAbstractButton::clicked, this, fire);
  } else if (auto* combo = qobject_cast<QComboBox*>(k.widget)) {
    connect(combo, &QComboBox::activated, this, fire);
  } else if (auto* picture = dynamic_cast<Picture*>(k.widget)) {
    picture->onClick = fire;
  } else if (auto* label = dynamic_cast<ClickLabel*>(k.widget)) {
    label->onClick = fire;
  } else {
    throw std::logic_error(std::string("no event to wire on ") + ControlName(c));
  }
}

void MainWindow::onKeyPress(Ctl c, std::function<void(Program&, char)> handler) {
  new KeyFilter(
      KeyFilter::Event::CharacterPress,
      [this, handler = std::move(handler)](int, char character, ShiftState) {
        if (!settingFromLogic_) run([&](Program& p) { handler(p, character); });
        return false;
      },
      widget(c));
}

void MainWindow::onKeyUp(Ctl c, std::function<void(Program&, int, ShiftState)> handler) {
  new KeyFilter(
      KeyFilter::Event::Release,
      [this, handler = std::move(handler)](int key, char, ShiftState shift) {
        if (!settingFromLogic_) run([&](Program& p) { handler(p, key, shift); });
        return false;
      },
      widget(c));
}

void MainWindow::onCellKeys(std::function<void(Program&, int, int, ShiftState)> down,
                            std::function<void(Program&, int, int, ShiftState)> up) {
  for (CellWidget* cell : cells_) {
    cell->onKeyDown = [this, down](int i, int key, ShiftState s) {
      run([&](Program& p) { down(p, i, key, s); });
    };
    cell->onKeyUp = [this, up](int i, int key, ShiftState s) {
      run([&](Program& p) { up(p, i, key, s); });
    };
  }
}

void MainWindow::onCellClick(std::function<void(Program&, int)> handler) {
  for (CellWidget* cell : cells_)
    cell->onClick = [this, handler](int i) { run([&](Program& p) { handler(p, i); }); };
}

void MainWindow::onCellTyped(std::function<void(Program&, int, std::string_view)> handler) {
  for (CellWidget* cell : cells_)
    cell->onTyped = [this, handler](int i, const std::string& text) { handler(*program_, i, text); };
}

void MainWindow::onTabSwitch(std::function<void(Program&, int)> handler) {
  tabSwitch_ = std::move(handler);
}

void MainWindow::onHotSpot(std::function<void(Program&, ShiftState)> handler) {
  static_cast<HotSpot*>(hotSpot_)->onMouseUp = [this, handler = std::move(handler)](ShiftState s) {
    run([&](Program& p) { handler(p, s); });
  };
}

void MainWindow::onShortcut(const QKeySequence& keys, std::function<void(Program&)> handler) {
  auto* shortcut = new QShortcut(keys, this);
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, [this, handler = std::move(handler)] {
    if (!settingFromLogic_) run(handler);
  });
}

void MainWindow::onWindowKey(const QKeySequence& keys, std::function<void()> action) {
  auto* shortcut = new QShortcut(keys, this);
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, [this, action = std::move(action)] {
    if (!settingFromLogic_) action();
  });
}

void MainWindow::onWindowClick(QWidget* button, std::function<void()> action) {
  connect(static_cast<QAbstractButton*>(button), &QAbstractButton::clicked, this,
          [this, action = std::move(action)] {
            if (!settingFromLogic_) action();
          });
}

void MainWindow::onActivate(std::function<void(Program&, ShellState&)> handler) {
  activate_ = std::move(handler);
}

void MainWindow::onCloseQuery(std::function<bool(Program&)> handler) {
  runner_.setCloseQuery(std::move(handler));
}

QAction* MainWindow::addBoardAction(const QString& text, const QKeySequence& keys,
                                    std::function<void(Program&)> handler) {
  auto* action = new QAction(text, this);
  action->setShortcut(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] { run(handler); });
  addAction(action);
  QWidget* board = control(Ctl::Fond).widget;
  board->addAction(action);
  board->setContextMenuPolicy(Qt::ActionsContextMenu);
  return action;
}

void MainWindow::activateOnce() {
  if (!activate_ || shell_.activated) return;
  run([&](Program& p) { activate_(p, shell_); });
}

void MainWindow::openFromCommandLine(const std::string& path) {
  whenOnScreen([this, path] {
    activateOnce();  // the first activation's set-up comes before the grid
    if (openGrid) run([&](Program& p) { openGrid(p, path); });
  });
}

void MainWindow::restoreAtStart() {
  whenOnScreen([this] {
    activateOnce();
    if (restoreGame) run(restoreGame);
  });
}

void MainWindow::whenOnScreen(std::function<void()> action) {
  // The desktop places a new window after it is shown; a box opened before that would be
  // centred on a window still at the screen's corner.
  if (const QWindow* handle = windowHandle(); handle && handle->isExposed()) {
    QTimer::singleShot(0, this, std::move(action));
    return;
  }
  // A desktop that starts the window hidden (or never says it shows it) does not hold the start
  // back for long.
  if (onScreen_.empty()) QTimer::singleShot(3000, this, [this] { runWhatWaitedForTheScreen(); });
  onScreen_.push_back(std::move(action));
}

void MainWindow::runWhatWaitedForTheScreen() {
  for (auto& action : std::exchange(onScreen_, {}))
    QTimer::singleShot(0, this, std::move(action));
}

// The board's layout and zoom, and the marks painted over the logic's colours.

QRect MainWindow::boardRect(const QRect& normal) const { return layout_.boardRect(normal); }
void MainWindow::setZoomPercent(int percent) { layout_.setZoomPercent(percent); }

void MainWindow::zoomStep(int direction) {
  layout_.zoomStep(direction);
  if (preferencesChanged) run(preferencesChanged);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layout_.resized(event);
}

void MainWindow::applyPreferences(const Preferences& prefs) {
  program_->prefs = prefs;
  setChecked(Ctl::Avancees, prefs.advancedTechniques);
  applyTheme(prefs.theme);
  setZoomPercent(prefs.zoomPercent);
  // The candidates' layout is painted by the cells.
  for (CellWidget* cell : cells_) cell->update();
}

void MainWindow::applyChangedPreferences(const Preferences& prefs) {
  const Preferences before = program_->prefs;
  program_->prefs = prefs;
  program_->prefs.zoomPercent = before.zoomPercent;  // the zoom's own setter takes it
  if (prefs.advancedTechniques != before.advancedTechniques)
    setChecked(Ctl::Avancees, prefs.advancedTechniques);
  if (prefs.theme != before.theme) applyTheme(prefs.theme);
  if (prefs.zoomPercent != before.zoomPercent) setZoomPercent(prefs.zoomPercent);
  if (prefs.candidateGrid != before.candidateGrid)
    for (CellWidget* cell : cells_) cell->update();
}

void MainWindow::afterHandler() {
  refreshBoardMarks();
  if (keyQueue_ && !runner_.running()) keyQueue_->deliver();
}

void MainWindow::refreshBoardMarks() {
  if (!program_) return;  // the cells are built before the program
  // The window's focus cell, even while the window is not the active one.
  if (auto* focused = dynamic_cast<CellWidget*>(focusWidget())) selectedCell_ = focused->index();
  const bool grid = program_->prefs.candidateGrid;
  const BoardMarks marks = ComputeBoardMarks(*program_, playerOnBoard_ ? selectedCell_ : -1);
  for (int i = 0; i < kCells; ++i) {
    cells_[i]->setCandidateGrid(grid);
    cells_[i]->setMarks(marks[i]);
  }
}

// The running of handlers, and the stretches of a long run.

void MainWindow::run(const std::function<void(Program&)>& handler) { runner_.run(handler); }

void MainWindow::closeEvent(QCloseEvent* event) {
  if (runner_.closeAsked()) {
    event->accept();
  } else {
    event->ignore();
  }
}

// The dialogs of the screen interface.

void MainWindow::showMessage(std::string_view text) { dialogs_.showMessage(text); }
bool MainWindow::askYesNo(std::string_view text, std::string_view caption) {
  return dialogs_.askYesNo(text, caption);
}
std::optional<std::string> MainWindow::askOpenFileName(std::string_view filter) {
  return dialogs_.askFileName(filter, false);
}
std::optional<std::string> MainWindow::askSaveFileName(std::string_view filter) {
  return dialogs_.askFileName(filter, true);
}
std::optional<int> MainWindow::askChoice(std::string_view title, std::string_view prompt,
                                         const std::vector<std::string>& items) {
  return dialogs_.askChoice(title, prompt, items);
}
bool MainWindow::printPage(const PrintPage& page, const std::string& pdfPath) {
  return dialogs_.printPage(page, pdfPath);
}
std::string MainWindow::clipboardText() const { return dialogs_.clipboardText(); }
void MainWindow::setClipboard(std::string_view text, std::string_view preformatted) {
  dialogs_.setClipboard(text, preformatted);
}
void MainWindow::showHtmlPage(std::string_view file) { dialogs_.showHtmlPage(file); }
void MainWindow::showSheet(const Sheet& sheet) {
  if (closing()) return;  // the player asked to close: no dialog holds the window open
  ShowSheetDialog(*this, sheet);
}

std::optional<bool> MainWindow::editSettings(std::string_view reason) {
  if (closing()) return false;
  return openSettings(reason, true);
}

bool MainWindow::openSettings(std::string_view reason, bool atSite) {
  const Preferences before = program_->prefs;
  const std::optional<Preferences> saved = dialogs_.editSettings(before, reason, atSite);
  if (!saved) return false;
  applyChangedPreferences(*saved);
  if (preferencesChanged && program_->prefs != before) preferencesChanged(*program_);
  return true;
}

}  // namespace tavelo::qt
