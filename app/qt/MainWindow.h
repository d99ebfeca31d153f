#pragma once
#include <QPointer>
#include <QTextBrowser>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BoardLayout.h"
#include "CellWidget.h"
#include "Dialogs.h"
#include "Running.h"
#include "Theme.h"
#include "ThreadBackground.h"
#include "app/shell/Shell.h"
#include "files/Autosave.h"
#include "files/Statistics.h"
#include "model/History.h"
#include "model/Program.h"
#include "view/Screen.h"

class QAction;
class QResizeEvent;
class QButtonGroup;
class QKeySequence;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTimer;

namespace tavelo::qt {

// The main window: every control of the design at its place, the 256 cells of the board, and
// the screen interface the program's logic talks through. The window only draws and forwards
// events; which handler answers which control is set in Wiring.cpp.
class CloseWatch;
class KeyQueue;

class MainWindow final : public QWidget, public Screen {
 public:
  // The window frame that the design's heights include (the title bar and the borders): the
  // design's 640 pixels high window has a client area 613 high.
  static constexpr int kFrameWidth = 8;
  static constexpr int kFrameHeight = 27;
  static constexpr int kClientWidth = 877;
  static constexpr int kClientHeight = 613;

  explicit MainWindow(Platform& platform = DefaultPlatform());
  ~MainWindow() override;

  // The widget's own members, which the screen interface's names would hide.
  using QWidget::height;
  using QWidget::setEnabled;
  using QWidget::setFocus;
  using QWidget::setVisible;
  using QWidget::width;

  Program& program() { return *program_; }
  ShellState& shell() { return shell_; }

  // The widget of a control (nullptr for the timers).
  QWidget* widget(Ctl control) const { return controls_[static_cast<int>(control)].widget; }
  QTimer* timer(Ctl control) const { return controls_[static_cast<int>(control)].timer; }
  CellWidget* cell(int index) const { return cells_[index]; }
  QTabWidget* menu() const { return menu_; }
  QWidget* hotSpot() const { return hotSpot_; }
  QPlainTextEdit* memo() const { return memo_; }

  // Tells the cells what the window shows over the logic's colours: the candidate layout of
  // the program's preferences, the selected cell and its marks (board/Highlight.h). Runs after
  // every handler, after every stretch of a long run and when a cell takes the focus; a cell
  // repaints only when its own marks change.
  void refreshBoardMarks();
  // The cell the board's marks centre on: the cell that had the keyboard focus last (-1: none).
  int selectedCell() const { return selectedCell_; }

  // Runs a handler of the program's logic. Handlers nest (a step waiting for "Suite" lets
  // every other event run); a close requested meanwhile waits until the outermost one returns.
  void run(const std::function<void(Program&)>& handler);
  bool handlerRunning() const { return runner_.running(); }

  // What the user's events of a control run; the event is the one the control's kind has:
  // a click for buttons and pictures, a new selection for radio buttons and radio groups, a
  // choice for combo boxes, a tick for the timers.
  void onEvent(Ctl control, std::function<void(Program&)> handler);
  // Key presses that type a character into an edit, before the edit takes it.
  void onKeyPress(Ctl control, std::function<void(Program&, char key)> handler);
  // Key releases in a control.
  void onKeyUp(Ctl control, std::function<void(Program&, int key, ShiftState shift)> handler);
  // The cells' key-down and key-up.
  void onCellClick(std::function<void(Program&, int cell)> handler);
  // The cells' typing: a change of the model alone, so not a handler's run (nothing follows it
  // until the key-up).
  void onCellTyped(std::function<void(Program&, int cell, std::string_view text)> handler);
  void onCellKeys(std::function<void(Program&, int cell, int key, ShiftState)> down,
                  std::function<void(Program&, int cell, int key, ShiftState)> up);
  // The user's switch to another tab of Menu.
  void onTabSwitch(std::function<void(Program&, int page)> handler);
  void onHotSpot(std::function<void(Program&, ShiftState)> handler);
  void onActivate(std::function<void(Program&, ShellState&)> handler);
  void onCloseQuery(std::function<bool(Program&)> handler);
  // An action with no control of its own: its keyboard shortcut, anywhere in the window but in
  // an edit that takes the same keys, and a line of the board's context menu (right click).
  QAction* addBoardAction(const QString& text, const QKeySequence& keys,
                          std::function<void(Program&)> handler);

  // Keys that act wherever the focus is in the window (Ctrl+Z...).
  void onShortcut(const QKeySequence& keys, std::function<void(Program&)> handler);
  // Keys and a click of the window's own, which run no handler of the logic (the zoom, the
  // settings, the way between the board and the tabs).
  void onWindowKey(const QKeySequence& keys, std::function<void()> action);
  void onWindowClick(QWidget* button, std::function<void()> action);

  // Opens a grid named on the command line, once the window is on screen.
  void openFromCommandLine(const std::string& path);
  std::function<void(Program&, const std::string&)> openGrid;
  // Without a grid named on the command line: the game saved last comes back, once the window
  // is on screen.
  void restoreAtStart();
  std::function<void(Program&)> restoreGame;

  // The steps the player can undo, and the game kept between runs.
  History& history() { return history_; }
  Autosave& autosave() { return autosave_; }
  // The player's records of finished grids.
  Records& records() { return records_; }
  // A link of the program's own page viewer to an outside address.
  std::function<void(Program&, const std::string&)> openOutsideLink;
  // The program's own page viewer, once it has been shown.
  QTextBrowser* pageViewer() const { return dialogs_.pageViewer(); }

  // Screen
  CellView& cellView(int index) override { return *cells_[index]; }
  bool enabled(Ctl control) const override;
  void setEnabled(Ctl control, bool enabled) override;
  bool visible(Ctl control) const override;
  void setVisible(Ctl control, bool visible) override;
  bool checked(Ctl control) const override;
  void setChecked(Ctl control, bool checked) override;
  int itemIndex(Ctl control) const override;
  void setItemIndex(Ctl control, int index) override;
  std::string text(Ctl control) const override;
  void setText(Ctl control, std::string_view text) override;
  int width(Ctl control) const override;
  int height(Ctl control) const override;
  void setHeight(Ctl control, int height) override;
  void setFocus(Ctl control) override;
  void setBusyCursor(Ctl control, bool busy) override;
  void appendLog(std::string_view line) override;
  void clearLog() override;
  void showMessage(std::string_view text) override;
  bool askYesNo(std::string_view text, std::string_view caption) override;
  std::optional<std::string> askOpenFileName(std::string_view filter) override;
  std::optional<std::string> askSaveFileName(std::string_view filter) override;
  std::optional<int> askChoice(std::string_view title, std::string_view prompt,
                               const std::vector<std::string>& items) override;
  bool printPage(const PrintPage& page, const std::string& pdfPath) override;
  std::string clipboardText() const override;
  void setClipboard(std::string_view text, std::string_view preformatted) override;
  void showHtmlPage(std::string_view file) override;
  void showSheet(const Sheet& sheet) override;
  std::optional<bool> editSettings(std::string_view reason) override;

  // "Réglages" (the small button at 180, 17 of the top strip, Ctrl+,): the settings dialog;
  // what it saves applies at once. True when saved.
  // Opened by a download without a site: `reason` above the fields, the site's field first.
  bool openSettings(std::string_view reason = {}, bool atSite = false);
  QWidget* settingsButton() const { return settingsButton_; }

  // The board's zoom, in percent of its normal size (kMinZoomPercent to kMaxZoomPercent, kept
  // in p.prefs.zoomPercent): the window takes the size that shows the board that large, as
  // far as the screen allows, the left panel keeping its own. A window resized or maximised
  // by the user scales the board to what it has room for.
  void setZoomPercent(int percent);
  // Ctrl+plus / Ctrl+minus: the next zoom step up or down; Ctrl+0: the normal size.
  void zoomStep(int direction);
  // The scale the board is drawn at: 1 at the normal size, a whole number of pixels a cell.
  double boardScale() const { return layout_.scale(); }
  // Where a rectangle of the board's side of the window (right of the left panel), given at
  // the normal size, lies at the current scale.
  QRect boardRect(const QRect& normal) const;
  // Takes these preferences into p.prefs and shows them: theme, zoom, the cells repainted.
  void applyPreferences(const Preferences& prefs);
  // The same for what differs from p.prefs alone: a preference left as it was does not undo
  // what the window did meanwhile (a size given by hand stays).
  void applyChangedPreferences(const Preferences& prefs);
  // The theme: Preferences::Theme::System follows the desktop's colour scheme.
  void applyTheme(Preferences::Theme theme);
  // Whether the desktop asks for dark colours.
  bool desktopIsDark() const;

  // The preferences were changed by the window itself (a zoom key, the window resized): the
  // program keeps them (see Wiring.cpp).
  std::function<void(Program&)> preferencesChanged;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // After each handler: the board's marks; once none runs any more, the keys kept meanwhile.
  void afterHandler();
  // Runs the action from the event loop once the window is on screen, where the desktop placed
  // it (the boxes of the start open over it).
  void whenOnScreen(std::function<void()> action);
  void runWhatWaitedForTheScreen();
  // The player asked to close the window while a handler runs: boxes are no longer shown.
  bool closing() { return runner_.closing(); }
  struct Control {
    QWidget* widget = nullptr;
    QTimer* timer = nullptr;
    QButtonGroup* group = nullptr;  // the radio groups Choix and NivFab
    QLabel* caption = nullptr;      // the caption of a panel (Temps)
    bool visible = true;            // the design's Visible, whatever the parent shows
  };
  Control& control(Ctl c) { return controls_[static_cast<int>(c)]; }
  const Control& control(Ctl c) const { return controls_[static_cast<int>(c)]; }

  void build();
  void buildLeftPanel();
  void buildResolutionTab(QWidget* page);
  void buildFabricationTab(QWidget* page);
  void buildDownloadTab(QWidget* page);
  void buildTechniques(QWidget* parent);
  void buildProxyPanel(QWidget* parent);
  void buildBoard();
  void applyDesignState();
  void activateOnce();
  void updateDepartGlyph();

  std::array<Control, kControlCount> controls_{};
  std::array<CellWidget*, kCells> cells_{};
  QTabWidget* menu_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QWidget* hotSpot_ = nullptr;
  int menuPage_ = 0;
  BoardLayout layout_{*this};
  // The theme: the widgets painted in the window's own colours, and the desktop's palette.
  QFrame* themedPanel(QWidget* parent, QColor WindowColours::*colour, const QRect& geometry);
  std::vector<std::pair<QWidget*, QColor WindowColours::*>> themed_;
  QWidget* settingsButton_ = nullptr;
  QWidget* link_ = nullptr;
  QWidget* notice_ = nullptr;
  QWidget* waiting_ = nullptr;
  QPalette desktopPalette_;
  Preferences::Theme theme_ = Preferences::Theme::System;

  int selectedCell_ = -1;
  bool playerOnBoard_ = false;  // the player has picked a cell (see eventFilter)
  std::vector<std::function<void()>> onScreen_;  // what waits for the window to be on screen
  bool watchingExposure_ = false;
  bool settingFromLogic_ = false;  // a control set by the logic raises no event
  std::function<void(Program&, int)> tabSwitch_;
  std::function<void(Program&, ShellState&)> activate_;

  ShellState shell_;
  History history_;
  Autosave autosave_;
  Records records_;
  // The solution count runs there, beside the event loop.
  std::unique_ptr<ThreadBackground> background_;
  std::unique_ptr<ThreadBackground> reports_;

 public:
  // An "Info grille" report is still being worked out beside the event loop, or on its way.
  bool reportsBusy() const { return reports_ && reports_->busy(); }

 private:
  std::unique_ptr<Program> program_;
  std::unique_ptr<CloseWatch> closeWatch_;
  // The keys typed for the board while a box is up over it, handed on once no handler runs.
  std::unique_ptr<KeyQueue> keyQueue_;
  HandlerRunner runner_{*this, [this] { afterHandler(); }};
  WindowDialogs dialogs_{*this, [this] { return closing(); }, [this](const std::string& address) {
    if (openOutsideLink) run([&](Program& p) { openOutsideLink(p, address); });
  }};
};

}  // namespace tavelo::qt
