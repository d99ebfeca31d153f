// Which handler answers which control: the one place where the window meets the program's
// logic. Every handler lives in a Qt-free library; the window only forwards its events here.

#include "Wiring.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "CellAccessible.h"
#include "MainWindow.h"
#include "SymbolsStrip.h"
#include "Widgets.h"
#include "board/Clock.h"
#include "app/shell/Help.h"
#include "app/shell/Shell.h"
#include "app/shell/Undo.h"
#include "board/BoardView.h"
#include "board/CellEntry.h"
#include "board/Evidences.h"
#include "board/PencilMarks.h"
#include "files/FileHandlers.h"
#include "files/GridTransfer.h"
#include "files/SettingsForm.h"
#include "generator/ExactRun.h"
#include "board/Fabrication.h"
#include "generator/Generator.h"
#include "online/Batch.h"
#include "online/Download.h"
#include "online/Proxy.h"
#include "board/SolveHandlers.h"
#include "board/Givens.h"
#include "board/HintHandlers.h"
#include "board/StepHandlers.h"

namespace tavelo::qt {

namespace {

// Clicks on buttons, speed buttons, pictures and labels; a new selection in a radio group or
// of a radio button; a choice in a combo box (its change and its close-up); a timer's tick.
// A handler that changes the board is one step of the history, undone as a whole.
struct EventWire {
  Ctl control;
  void (*handler)(Program&);
  bool step = false;
};
constexpr EventWire kEvents[] = {
    // the solving tab
    {Ctl::Choix, ChoixClick},
    {Ctl::Candidat, CandidatClick},
    {Ctl::CC, CCChange},
    {Ctl::Direct, PaPClick},
    {Ctl::PaP, PaPClick},
    {Ctl::Go, [](Program& p) { GoClick(p); }, true},
    {Ctl::Refaire, RefaireClick, true},
    {Ctl::Info, [](Program& p) { InfoClick(p); }, true},
    {Ctl::Image2, Image2Click},
    // the Techniques panel
    {Ctl::Aller, [](Program& p) { GoClick(p); }, true},
    {Ctl::Suivant, SuivantClick},
    {Ctl::Button1, Button1Click},
    // the Fabrication tab
    {Ctl::NivFab, NivFabClick},
    {Ctl::NivExact, NivExactClick},
    {Ctl::Symetrie, SymetrieChange},
    {Ctl::Voir, VoirClick, true},
    {Ctl::Bcandidats, BcandidatsClick, true},
    {Ctl::Ajustage, [](Program& p) { AjustageClick(p); }, true},
    {Ctl::Auto, FabricationAutoClick, true},
    {Ctl::Arret, ArretClick},
    // the speed buttons, the link and the picture of the left panel
    {Ctl::Efface, EffaceClick, true},
    {Ctl::Ouvre, OuvreClick, true},
    {Ctl::Sauve, SauveClick},
    {Ctl::SpeedButton1, SpeedButton1Click},
    {Ctl::Label2, Label2Click},
    // the clock and the title animation
    {Ctl::Depart, DepartClick},
    {Ctl::Repos, ReposClick},
    {Ctl::Timer, TimerTimer},
    // hints and the check
    // the deduction a hint makes on its last press is a step of its own
    {Ctl::Indice, IndiceClick, true},
    {Ctl::IndiceTab, IndiceClick, true},
    {Ctl::Verifier, VerifierClick},
};

// The download tab and the proxy panel: clicks, and the character keys typed into an edit
// before the edit takes them. Their handlers work with the window's Online.
struct OnlineEventWire {
  Ctl control;
  void (*handler)(Program&, Online&);
  bool step = false;
};
constexpr OnlineEventWire kOnlineEvents[] = {
    {Ctl::SiteLogo, SiteLogoClick, true},
    {Ctl::Proxy, ProxyClick},
    {Ctl::OK, OKClick},
};

struct KeyPressWire {
  Ctl control;
  void (*handler)(Program&, Online&, int key);
  bool step = false;
};
constexpr KeyPressWire kKeyPresses[] = {
    {Ctl::Authent, AuthentKeyPress},
    {Ctl::PW, AuthentKeyPress},
    {Ctl::Pt, AuthentKeyPress},
    {Ctl::PS, AuthentKeyPress},
    {Ctl::UN, AuthentKeyPress},
    {Ctl::nbAppels, nbAppelsKeyPress, true},  // Enter starts the batch: a run of downloads
};

// The keys of undo and redo.
struct ShortcutWire {
  QKeyCombination keys;
  void (*handler)(Program&, History&);
};
const ShortcutWire kShortcuts[] = {
    {Qt::CTRL | Qt::Key_Z, AnnulerClick},
    {Qt::CTRL | Qt::Key_Y, RetablirClick},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, RetablirClick},
};

// Keys of the window's own, which run no handler of the logic: the zoom (Ctrl+plus, or Ctrl+=
// without the shift), the settings, and F6 between the board and the tabs.
struct WindowKeyWire {
  QKeyCombination keys;
  void (*action)(MainWindow&);
};
const WindowKeyWire kWindowKeys[] = {
    {Qt::CTRL | Qt::Key_Plus, [](MainWindow& w) { w.zoomStep(1); }},
    {Qt::CTRL | Qt::Key_Equal, [](MainWindow& w) { w.zoomStep(1); }},
    {Qt::CTRL | Qt::Key_Minus, [](MainWindow& w) { w.zoomStep(-1); }},
    {Qt::CTRL | Qt::Key_0, [](MainWindow& w) { w.zoomStep(0); }},
    {Qt::CTRL | Qt::Key_Comma, [](MainWindow& w) { w.openSettings(); }},
    {QKeyCombination(Qt::Key_F6), SwitchPane},
};

// Keys that press a control that never takes the focus (speed buttons, pictures), so that the
// whole window can be used from the keyboard.
struct ControlKeyWire {
  Ctl control;
  const char* keys;
};
constexpr ControlKeyWire kControlKeys[] = {
    {Ctl::Efface, "Ctrl+N"},   {Ctl::Ouvre, "Ctrl+O"},       {Ctl::Sauve, "Ctrl+S"},
    {Ctl::SpeedButton1, "F1"}, {Ctl::SiteLogo, "Ctrl+T"},    {Ctl::Depart, "Ctrl+D"},
    {Ctl::Image2, "Ctrl+Shift+D"}, {Ctl::Label2, "Ctrl+Shift+M"},
};

// A control pressed by its key, as a click would, when it can be clicked.
void Press(QWidget* widget) {
  if (!widget || !widget->isEnabled() || !widget->isVisible()) return;
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->click();
  } else if (auto* picture = dynamic_cast<Picture*>(widget)) {
    if (picture->onClick) picture->onClick();
  } else if (auto* label = dynamic_cast<ClickLabel*>(widget)) {
    if (label->onClick) label->onClick();
  }
}

// How often the game in progress goes to the state folder, when it changed.
constexpr int kAutosaveIntervalMs = 3000;

// Key releases.
struct KeyUpWire {
  Ctl control;
  void (*handler)(Program&, int, ShiftState);
};
constexpr KeyUpWire kKeyUps[] = {
    {Ctl::Niveau, NiveauKeyUp},
};

}  // namespace

void Wire(MainWindow& window, Online& online) {
  History& history = window.history();
  // A handler as the window runs it: inside a step of the history when it is one.
  auto asStep = [&history](bool step, std::function<void(Program&)> handler)
      -> std::function<void(Program&)> {
    if (!step) return handler;
    return [&history, handler = std::move(handler)](Program& p) {
      RunAsStep(p, history, [&] { handler(p); });
    };
  };
  for (const EventWire& w : kEvents) window.onEvent(w.control, asStep(w.step, w.handler));
  // A preference of the solving tab, kept at once.
  window.onEvent(Ctl::Avancees, [&window](Program& p) {
    AvanceesClick(p);
    if (window.preferencesChanged) window.preferencesChanged(p);
  });
  for (const OnlineEventWire& w : kOnlineEvents)
    window.onEvent(w.control,
                   asStep(w.step, [&online, h = w.handler](Program& p) { h(p, online); }));
  for (const KeyPressWire& w : kKeyPresses) {
    window.onKeyPress(w.control, [&online, &history, h = w.handler, step = w.step](Program& p,
                                                                                  char key) {
      if (step) {
        RunAsStep(p, history, [&] { h(p, online, static_cast<unsigned char>(key)); });
      } else {
        h(p, online, static_cast<unsigned char>(key));
      }
    });
  }
  for (const KeyUpWire& w : kKeyUps) window.onKeyUp(w.control, w.handler);
  window.onCellKeys(
      [&history](Program& p, int cell, int key, ShiftState shift) {
        EntryKeyDown(p, history);
        CellKeyDown(p, cell, key, shift);
      },
      [&history](Program& p, int cell, int key, ShiftState shift) {
        CellKeyUp(p, cell, key, shift);
        EntryKeyUp(p, history);
      });
  window.onCellClick(CellClick);
  window.onCellTyped(CellTyped);
  // A tab switch may put the game aside or give it back: a step too.
  window.onTabSwitch([&history](Program& p, int page) {
    RunAsStep(p, history, [&] { MenuUserSwitch(p, page); });
  });
  window.onHotSpot(DebloqueMouseUp);
  window.onEvent(Ctl::Timer1, [&window](Program& p) { Timer1Timer(p, window.shell().title); });
  window.onEvent(Ctl::Image3, [&window](Program& p) { Image3Click(p, window.shell().title); });

  window.onEvent(Ctl::Annuler, [&history](Program& p) { AnnulerClick(p, history); });
  window.onEvent(Ctl::Retablir, [&history](Program& p) { RetablirClick(p, history); });
  for (const ShortcutWire& w : kShortcuts)
    window.onShortcut(QKeySequence(w.keys), [&history, h = w.handler](Program& p) { h(p, history); });

  window.onActivate([&online, &window](Program& p, ShellState& shell) {
    if (shell.activated) return;
    FormActivate(p, shell);
    // The picture of the download tab names the site it downloads from.
    window.widget(Ctl::SiteLogo)
        ->setToolTip(QString::fromStdString(
            "Si vous êtes sur le web,\nvous pouvez récupérer directement les grilles de " +
            DownloadSiteName(CurrentSettings(online))));
  });
  // The grid named on the command line is where the run starts: nothing before it to undo, and
  // the game saved before stays until the player changes the board.
  window.openGrid = OpenGridFile;

  // The game in progress: back at start, kept after changes and on closing.
  Autosave& autosave = window.autosave();
  window.restoreGame = [&autosave, &history](Program& p) {
    autosave.restoreAtStart(p);
    EnableUndoButtons(p, history);
  };
  // The preferences the window changes by itself (the zoom's keys, a window resized) are kept
  // for the next run: at once for a key, on closing for the rest.
  auto savedPrefs = std::make_shared<Preferences>(window.program().prefs);
  window.preferencesChanged = [savedPrefs](Program& p) {
    std::string error;
    if (!SavePreferencesIfChanged(p.prefs, *savedPrefs, &error))
      std::fprintf(stderr, "tavelo: %s\n", error.c_str());
  };
  // The player's records: the help taken on the grid on the board, the grids finished.
  Records& records = window.records();
  window.program().records = &records;
  window.onCloseQuery([&autosave, &history, &window, &records](Program& p) {
    const bool close = FormCloseQuery(p);
    autosave.atClose(p, history.changes());
    records.tick(p);
    if (close && window.preferencesChanged) window.preferencesChanged(p);
    return close;
  });
  auto* timer = new QTimer(&window);
  timer->setInterval(kAutosaveIntervalMs);
  QObject::connect(timer, &QTimer::timeout, &window, [&window, &autosave, &history, &records] {
    // Never under a handler (one showing a box): the board may be half-way through a change.
    if (window.handlerRunning()) return;
    autosave.tick(window.program(), history.changes(), history.running());
    records.tick(window.program());
  });
  timer->start();
  // Grids in and out beyond the grid files: no control on the window, keys and the board's
  // context menu.
  window.addBoardAction(QStringLiteral("Coller"), QKeySequence::Paste, CollerClick);
  window.addBoardAction(QStringLiteral("Copier"), QKeySequence::Copy, CopierClick);
  window.addBoardAction(QStringLiteral("Exporter…"), QKeySequence(Qt::CTRL | Qt::Key_E),
                        ExporterClick);
  window.addBoardAction(QStringLiteral("Imprimer…"), QKeySequence::Print, ImprimerClick);
  window.addBoardAction(QStringLiteral("Exporter en PDF…"),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), ExporterPdfClick);
  // The player's pencil marks filled in with the candidates the board leaves: one step, and
  // nothing while a run (a step waiting for "Suite") is going on.
  window.addBoardAction(QStringLiteral("Remplir les candidats"), QKeySequence(Qt::CTRL | Qt::Key_R),
                        [&history](Program& p) {
                          if (history.running()) return;
                          RunAsStep(p, history, [&] { FillPencilMarks(p); });
                        });
  // Every single of the board placed at once: one step, and nothing while a run is going on.
  window.addBoardAction(QStringLiteral("Placer les évidences"),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), [&history](Program& p) {
                          if (history.running()) return;
                          RunAsStep(p, history, [&] { EvidencesClick(p); });
                        });
  // The player's records, in a dialog of their own.
  window.addBoardAction(QStringLiteral("Statistiques"),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                        [&records](Program& p) { records.StatistiquesClick(p); });
  window.openOutsideLink = OpenOutsideAddress;

  // What the board still lacks, and what a screen reader finds, both following every cell.
  auto* strip = new SymbolsStrip(window.program(), &window);
  strip->setObjectName(QStringLiteral("symbolsLeft"));
  for (int i = 0; i < kCells; ++i)
    window.cell(i)->onShownChange = [strip](CellWidget& cell) {
      strip->boardChanged();
      CellShownChanged(cell);
    };
  // At the normal size the window has no room for the strip: the player calls it up over the
  // decorative picture, off by default so that the window stays as designed.
  strip->setCalledUpPlace(window.widget(Ctl::Image3),
                          {window.widget(Ctl::Techniques), window.widget(Ctl::ChampProxy)});
  auto called = std::make_shared<QAction*>(nullptr);
  *called = window.addBoardAction(QStringLiteral("Symboles restants"),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
                                  [strip, called](Program&) { strip->setCalledUp((*called)->isChecked()); });
  (*called)->setCheckable(true);

  // The window's own keys, and the keys that press a control.
  for (const WindowKeyWire& w : kWindowKeys)
    window.onWindowKey(QKeySequence(w.keys), [&window, a = w.action] { a(window); });
  window.onWindowClick(window.settingsButton(), [&window] { window.openSettings(); });
  for (const ControlKeyWire& k : kControlKeys) {
    QWidget* target = window.widget(k.control);
    if (!target) continue;
    window.onWindowKey(QKeySequence(QString::fromLatin1(k.keys)), [target] { Press(target); });
  }
  // "Vérifier" has no room of its own: its hidden button is pressed by its key.
  window.onWindowKey(QKeySequence(QStringLiteral("Ctrl+K")), [&window] {
    static_cast<QAbstractButton*>(window.widget(Ctl::Verifier))->click();
  });
  // The small "Indice" button of the top strip takes its key as a button does.
  static_cast<QAbstractButton*>(window.widget(Ctl::Indice))
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
  MakeAccessible(window);
}

}  // namespace tavelo::qt
