#include "MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QListWidget>
#include <QMimeData>
#include <QVBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QResizeEvent>
#include <QScreen>
#include <QStyleHints>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "CloseWatch.h"
#include "SettingsDialog.h"
#include "Theme.h"
#include "Widgets.h"
#include "app/print/PuzzlePage.h"
#include "app/shell/Help.h"
#include "board/BoardView.h"
#include "board/Highlight.h"
#include "generator/ExactRun.h"
#include "solver/Techniques.h"

namespace tavelo::qt {

namespace {

QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string S(const QString& s) {
  return s.toStdString();
}



// The design names its fonts after faces that Linux lacks: they are mapped once to the
// metric-compatible Liberation faces, with DejaVu behind them.
void InstallDesignFonts() {
  static const bool done = [] {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(
        QStringLiteral("Microsoft Sans Serif"),
        {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    QFont::insertSubstitutions(
        QStringLiteral("Times New Roman"),
        {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("Courier"), {QStringLiteral("Liberation Mono"),
                                                           QStringLiteral("DejaVu Sans Mono")});
    return true;
  }();
  (void)done;
}

QFont DesignFont(const char* family, int pixels, bool bold = false) {
  QFont f{QString::fromLatin1(family)};
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

QFrame* Panel(QWidget* parent, const QColor& colour, const QRect& geometry) {
  auto* panel = new QFrame(parent);
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, colour);
  panel->setPalette(pal);
  panel->setGeometry(geometry);
  return panel;
}

template <typename W>
W* Place(W* widget, const QRect& geometry) {
  widget->setGeometry(geometry);
  return widget;
}

// The tabs of the page control are 82 pixels wide, whatever their captions.
class FixedTabBar final : public QTabBar {
 public:
  using QTabBar::QTabBar;

 protected:
  QSize tabSizeHint(int index) const override {
    return QSize(82, QTabBar::tabSizeHint(index).height());
  }
};

class MenuTabs final : public QTabWidget {
 public:
  explicit MenuTabs(QWidget* parent) : QTabWidget(parent) {
    auto* bar = new FixedTabBar(this);
    bar->setExpanding(false);
    bar->setUsesScrollButtons(false);
    setTabBar(bar);
  }
};

// Controls whose page of Menu is the page index.
int PageOf(Ctl c) {
  switch (c) {
    case Ctl::Resolution:
      return kTabResolution;
    case Ctl::TabFab:
      return kTabFabrication;
    case Ctl::TabSheet3:
      return kTabDownload;
    default:
      return -1;
  }
}

// Sets a control from the program's logic: the control's own signals are blocked, and the
// window's guard keeps any other event it would cause from running a handler.
class FromLogic {
 public:
  explicit FromLogic(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
  ~FromLogic() { flag_ = previous_; }
  FromLogic(const FromLogic&) = delete;
  FromLogic& operator=(const FromLogic&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

}  // namespace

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
  program_ = std::make_unique<Program>(*this, platform, *background_);
  applyDesignState();
  refreshBoardMarks();
  applyTheme(Preferences::Theme::System);
  closeWatch_ = std::make_unique<CloseWatch>(*this, [this] { closeRequestedUnderBox(); });
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
          [this] { applyTheme(theme_); });
#endif
}

MainWindow::~MainWindow() = default;

// ---------------------------------------------------------------------------------------------
// Building the window from its design.

void MainWindow::build() {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(DesignFont("MS Sans Serif", 11));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Colours().form);
  setPalette(pal);
  control(Ctl::Form).widget = this;
  themed_.push_back({this, &WindowColours::form});

  // The labels around the board, placed with it (layoutBoard).
  labels_ = {new BoardLabels(BoardLabels::Axis::Columns, this),
             new BoardLabels(BoardLabels::Axis::Columns, this),
             new BoardLabels(BoardLabels::Axis::Rows, this),
             new BoardLabels(BoardLabels::Axis::Rows, this)};

  buildBoard();
  buildLeftPanel();

  memo_ = new QPlainTextEdit(this);
  memo_->setReadOnly(true);
  memo_->setFont(DesignFont("Courier", 13));
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  {
    QPalette mp = memo_->palette();
    mp.setColor(QPalette::Base, Colours().log);
    memo_->setPalette(mp);
  }
  control(Ctl::Memo).widget = memo_;

  auto* clock = new QTimer(this);
  clock->setInterval(1000);
  control(Ctl::Timer).timer = clock;
  auto* title = new QTimer(this);
  title->setInterval(50);
  control(Ctl::Timer1).timer = title;

  // The zoom's keys: Ctrl+plus (or Ctrl+= without the shift), Ctrl+minus, Ctrl+0.
  const struct {
    QKeyCombination keys;
    int direction;
  } zoomKeys[] = {{Qt::CTRL | Qt::Key_Plus, 1},
                  {Qt::CTRL | Qt::Key_Equal, 1},
                  {Qt::CTRL | Qt::Key_Minus, -1},
                  {Qt::CTRL | Qt::Key_0, 0}};
  for (const auto& z : zoomKeys) {
    auto* shortcut = new QShortcut(QKeySequence(z.keys), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, d = z.direction] {
      if (!settingFromLogic_) zoomStep(d);
    });
  }

  // Hints show at once and stay six seconds (the style answers the delay, see main.cpp).
  for (QWidget* w : findChildren<QWidget*>())
    if (!w->toolTip().isEmpty()) w->setToolTipDuration(6000);

  relayout();
}

void MainWindow::buildBoard() {
  QFrame* fond = themedPanel(this, &WindowColours::frame, QRect(283, 18, 573, 573));
  control(Ctl::Fond).widget = fond;
  for (int i = 0; i < kCells; ++i) {
    auto* cell = new CellWidget(i, fond);
    cell->move(CellViewLeft(i % 16), CellViewTop(i / 16));
    cell->setToolTip(Q(CellHint(i)));
    cell->onFocusIn = [this](int index) {
      selectedCell_ = index;
      refreshBoardMarks();
    };
    cell->installEventFilter(this);  // Ctrl + keypad 0 is "Voir les", not the zoom's Ctrl+0
    cells_[i] = cell;
  }
}

void MainWindow::buildLeftPanel() {
  QFrame* panel1 = themedPanel(this, &WindowColours::frame, QRect(0, 0, 262, kClientHeight));
  control(Ctl::Panel1).widget = panel1;

  // The strip of speed buttons.
  QFrame* panel2 = themedPanel(panel1, &WindowColours::strip, QRect(0, 0, 262, 33));
  auto speed = [&](Ctl c, const char* glyph, QStyle::StandardPixmap icon, const char* hint,
                   int left) {
    auto* b = new QToolButton(panel2);
    b->setGeometry(left, 0, 33, 33);
    const QPixmap own = DataPicture(glyph);
    b->setIcon(own.isNull() ? style()->standardIcon(icon) : QIcon(own));
    b->setIconSize(QSize(22, 22));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);  // speed buttons never take the focus
    b->setToolTip(QString::fromUtf8(hint));
    control(c).widget = b;
  };
  speed(Ctl::Efface, "nouvelle-grille.png", QStyle::SP_FileIcon, "Nouvelle grille", 0);
  speed(Ctl::Ouvre, "ouvrir.png", QStyle::SP_DialogOpenButton, "Charger une grille", 40);
  speed(Ctl::Sauve, "enregistrer.png", QStyle::SP_DialogSaveButton,
        "Enregistrer l'état de la grille", 80);
  speed(Ctl::SpeedButton1, "aide.png", QStyle::SP_MessageBoxQuestion, "Mode d'emploi", 120);
  // "Annuler" and "Rétablir": two small buttons in the strip's free space, its top half.
  auto small = [&](Ctl c, const char* glyph, QStyle::StandardPixmap icon, const char* hint,
                   int left) {
    auto* b = new QToolButton(panel2);
    b->setGeometry(left, 0, 22, 16);
    const QPixmap own = DataPicture(glyph);
    b->setIcon(own.isNull() ? style()->standardIcon(icon) : QIcon(own));
    b->setIconSize(QSize(14, 14));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(QString::fromUtf8(hint));
    control(c).widget = b;
  };
  small(Ctl::Annuler, "annuler.png", QStyle::SP_ArrowBack, "Annuler (Ctrl+Z)", 157);
  small(Ctl::Retablir, "retablir.png", QStyle::SP_ArrowForward, "Rétablir (Ctrl+Y)", 180);
  {
    // "Indice": a small button in the strip's free space, under the undo and redo buttons.
    auto* b = new QToolButton(panel2);
    b->setGeometry(157, 17, 22, 16);
    const QPixmap own = DataPicture("indice.png");
    if (own.isNull()) b->setText(QStringLiteral("?"));
    else b->setIcon(QIcon(own));
    b->setIconSize(QSize(14, 14));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    b->setToolTip(QStringLiteral("Indice (Ctrl+I)"));
    control(Ctl::Indice).widget = b;
  }
  {
    // "Réglages": beside "Indice", under "Rétablir", in the strip's last free corner.
    auto* b = new QToolButton(panel2);
    b->setObjectName(QStringLiteral("reglages"));
    b->setGeometry(180, 17, 22, 16);
    const QPixmap own = DataPicture("reglages.png");
    if (own.isNull()) b->setText(QString::fromUtf8("⚙"));
    else b->setIcon(QIcon(own));
    b->setIconSize(QSize(14, 14));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(QString::fromUtf8("Réglages (Ctrl+,)"));
    b->setAccessibleName(QString::fromUtf8("Réglages"));
    connect(b, &QToolButton::clicked, this, [this] {
      if (!settingFromLogic_) openSettings();
    });
    auto* keys = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), this);
    keys->setContext(Qt::WindowShortcut);
    connect(keys, &QShortcut::activated, this, [this] {
      if (!settingFromLogic_) openSettings();
    });
    settingsButton_ = b;
  }
  auto* kwz = new ClickLabel(QStringLiteral("KWZ"), panel2);
  kwz->setGeometry(205, 6, 50, 20);
  kwz->setFont(DesignFont("MS Sans Serif", 13, true));
  {
    QFont f = kwz->font();
    f.setItalic(true);
    kwz->setFont(f);
    QPalette lp = kwz->palette();
    lp.setColor(QPalette::WindowText, QColor(0, 0, 255));
    kwz->setPalette(lp);
  }
  kwz->setCursor(Qt::PointingHandCursor);
  kwz->setToolTip(QString::fromUtf8("Si vous voulez m'envoyer un petit mot..."));
  control(Ctl::Label2).widget = kwz;
  link_ = kwz;

  // The page control on its cream panel.
  QFrame* panel3 = themedPanel(panel1, &WindowColours::panel, QRect(8, 40, 249, 201));
  menu_ = new MenuTabs(panel3);
  menu_->setGeometry(1, 2, 247, 198);
  control(Ctl::Menu).widget = menu_;
  auto page = [&](Ctl c, const QString& caption) {
    auto* w = new QWidget;
    w->setAutoFillBackground(true);
    QPalette pp = w->palette();
    pp.setColor(QPalette::Window, Colours().panel);
    w->setPalette(pp);
    themed_.push_back({w, &WindowColours::panel});
    menu_->addTab(w, caption);
    control(c).widget = w;
    return w;
  };
  buildResolutionTab(page(Ctl::Resolution, QString::fromUtf8("Résolution")));
  buildFabricationTab(page(Ctl::TabFab, QStringLiteral("Fabrication")));
  buildDownloadTab(page(Ctl::TabSheet3, QStringLiteral("En ligne")));
  connect(menu_, &QTabWidget::currentChanged, this, [this](int index) {
    if (settingFromLogic_ || index == menuPage_) return;
    if (!tabSwitch_) {
      menuPage_ = index;
      return;
    }
    // The logic runs the change in its order, from the page still in front.
    const int target = index;
    {
      QSignalBlocker block(menu_);
      menu_->setCurrentIndex(menuPage_);
    }
    run([&](Program& p) { tabSwitch_(p, target); });
  });

  // The picture, then the hot spot over it, then the panels that cover both when shown.
  auto* image3 = new Picture(Picture::Kind::Decoration, panel1);
  image3->setGeometry(8, 248, 249, 337);
  image3->setToolTip(QStringLiteral("Coooool..."));
  control(Ctl::Image3).widget = image3;
  auto* hot = new HotSpot(panel1);
  hot->move(208, 328);
  hotSpot_ = hot;

  buildTechniques(panel1);
  buildProxyPanel(panel1);

  // The line of the hint and of the solution count, over the foot of the picture while it
  // has something to say.
  auto* indication = new QLabel(panel1);
  indication->setGeometry(10, 520, 245, 44);
  indication->setWordWrap(true);
  indication->setAlignment(Qt::AlignCenter);
  indication->setAutoFillBackground(true);
  indication->setFont(DesignFont("MS Sans Serif", 11, true));
  {
    QPalette ip = indication->palette();
    ip.setColor(QPalette::Window, Colours().panel);
    ip.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    indication->setPalette(ip);
  }
  control(Ctl::Indication).widget = indication;
  notice_ = indication;

  auto* attente = new QLabel(panel1);
  attente->setGeometry(4, 568, 261, 17);
  attente->setAlignment(Qt::AlignCenter);
  attente->setFont(DesignFont("MS Sans Serif", 16, true));
  {
    QPalette ap = attente->palette();
    ap.setColor(QPalette::WindowText, QColor(255, 0, 0));
    attente->setPalette(ap);
  }
  control(Ctl::Attente).widget = attente;
  waiting_ = attente;

  // Stops a search for an exact-level grid: shown only while one runs, above Attente, over
  // the picture (the tabs are disabled meanwhile).
  control(Ctl::Arret).widget =
      Place(new QPushButton(QString::fromUtf8("Arrêter"), panel1), QRect(88, 540, 86, 24));

  // The clock's strip.
  QFrame* temps = themedPanel(panel1, &WindowColours::strip, QRect(0, kClientHeight - 25, 262, 25));
  control(Ctl::Temps).widget = temps;
  auto* caption = new QLabel(temps);
  caption->setGeometry(0, 0, 262, 25);
  caption->setAlignment(Qt::AlignCenter);
  caption->setFont(DesignFont("MS Sans Serif", 13, true));
  control(Ctl::Temps).caption = caption;
  auto* depart = new QToolButton(temps);
  depart->setGeometry(6, 2, 21, 21);
  depart->setAutoRaise(true);
  depart->setFocusPolicy(Qt::NoFocus);
  depart->setCursor(Qt::PointingHandCursor);
  control(Ctl::Depart).widget = depart;
  updateDepartGlyph();
  auto* repos = new QCheckBox(QStringLiteral("Pause"), temps);
  repos->setGeometry(196, 4, 60, 17);
  control(Ctl::Repos).widget = repos;
}

void MainWindow::buildResolutionTab(QWidget* page) {
  auto* choix = Place(new QGroupBox(page), QRect(4, 1, 152, 56));
  auto* group = new QButtonGroup(choix);
  const char* items[] = {"Mise en place de la grille", "Résolution", " "};
  for (int i = 0; i < 3; ++i) {
    auto* r =
        Place(new QRadioButton(QString::fromUtf8(items[i]), choix), QRect(6, 3 + 17 * i, 144, 17));
    group->addButton(r, i);
  }
  control(Ctl::Choix).widget = choix;
  control(Ctl::Choix).group = group;

  auto* image2 = Place(new Picture(Picture::Kind::Thanks, page), QRect(162, 5, 74, 50));
  image2->setToolTip(Q(Image2Hint()));
  control(Ctl::Image2).widget = image2;

  control(Ctl::Candidat).widget = Place(
      new QCheckBox(QStringLiteral("Permet candidat seul (F2)"), page), QRect(6, 59, 180, 17));
  auto* indice = Place(new QPushButton(QStringLiteral("Indice"), page), QRect(190, 59, 46, 17));
  indice->setToolTip(QStringLiteral("Indice (Ctrl+I)"));
  control(Ctl::IndiceTab).widget = indice;
  // "Vérifier" has no room of its own: its button stays hidden, Ctrl+K presses it.
  auto* verifier = new QPushButton(QString::fromUtf8("Vérifier"), page);
  verifier->hide();
  control(Ctl::Verifier).widget = verifier;
  auto* check = new QShortcut(QKeySequence(QStringLiteral("Ctrl+K")), this);
  connect(check, &QShortcut::activated, verifier, &QPushButton::click);

  Place(new QLabel(QStringLiteral("Voir les"), page), QRect(6, 81, 40, 17));
  auto* cc = Place(new QComboBox(page), QRect(46, 79, 44, 20));
  for (int k = 0; k <= 16; ++k) cc->addItem(Q(SymbolOf(k)));
  cc->setMaxVisibleItems(17);
  cc->setFont(DesignFont("MS Sans Serif", 11, true));
  control(Ctl::CC).widget = cc;
  auto* note = Place(new QLabel(QStringLiteral("( 0 pour effacer   le surlignage )"), page),
                     QRect(96, 76, 140, 26));
  note->setWordWrap(true);

  auto* solution =
      Place(new QGroupBox(QString::fromUtf8("Solution et étude"), page), QRect(4, 100, 233, 68));
  control(Ctl::Solution).widget = solution;
  control(Ctl::Direct).widget = Place(
      new QRadioButton(QString::fromUtf8("Résolution directe"), solution), QRect(6, 20, 134, 17));
  control(Ctl::PaP).widget = Place(
      new QRadioButton(QString::fromUtf8("Résolution pas à pas"), solution), QRect(6, 42, 134, 17));
  control(Ctl::Go).widget =
      Place(new QPushButton(QString::fromUtf8("Résoudre"), solution), QRect(146, 14, 80, 17));
  control(Ctl::Refaire).widget =
      Place(new QPushButton(QStringLiteral("Refaire"), solution), QRect(146, 32, 80, 17));
  control(Ctl::Info).widget =
      Place(new QPushButton(QStringLiteral("Info grille"), solution), QRect(146, 50, 80, 17));
  // Beyond the design, on the group's title line, right of its title: the one free room of the
  // tab, beside the controls the option changes.
  auto* advanced = Place(new QCheckBox(QString::fromUtf8("Techniques avancées"), solution),
                         QRect(104, 0, 127, 14));
  advanced->setToolTip(QString::fromUtf8(
      "Où les techniques s'arrêtent, continuer avec les techniques avancées au lieu d'un essai"));
  control(Ctl::Avancees).widget = advanced;
}

void MainWindow::buildFabricationTab(QWidget* page) {
  auto* nivFab = Place(new QGroupBox(QStringLiteral("Niveaux"), page), QRect(16, 8, 209, 81));
  auto* group = new QButtonGroup(nivFab);
  const char* levels[] = {
      "Niveau I ( Elimination simple )", "Niveau II ( Niveau I + candidat seul )",
      "Niveau III ( Niveau II +  jumeaux )", "Niveau IV ( Niveau III + doublons + ...)"};
  // The captions are written for a narrower face than the one that stands in for it here.
  const QFont itemFont = DesignFont("MS Sans Serif", 10);
  for (int i = 0; i < 4; ++i) {
    auto* r = Place(new QRadioButton(QString::fromUtf8(levels[i]), nivFab),
                    QRect(6, 18 + 15 * i, 201, 15));
    r->setFont(itemFont);
    group->addButton(r, i);
  }
  control(Ctl::NivFab).widget = nivFab;
  control(Ctl::NivFab).group = group;

  auto* voir = Place(new QPushButton(QStringLiteral("Chiffres"), page), QRect(24, 104, 57, 25));
  voir->setToolTip(
      QString::fromUtf8("Voir les chiffres rentrés en cours de fabrication de grille"));
  control(Ctl::Voir).widget = voir;
  control(Ctl::Bcandidats).widget =
      Place(new QPushButton(QStringLiteral("Candidats"), page), QRect(92, 104, 57, 25));
  auto* ajustage =
      Place(new QPushButton(QStringLiteral("Ajustage"), page), QRect(160, 104, 57, 25));
  ajustage->setToolTip(
      QString::fromUtf8("Ajustage du nombre de chiffres en fin de fabrication de grille"));
  control(Ctl::Ajustage).widget = ajustage;
  control(Ctl::Auto).widget =
      Place(new QPushButton(QString::fromUtf8("Générateur automatique de grille"), page),
            QRect(32, 136, 177, 25));

  // Beyond the design, in the strip between the levels and the buttons: grids that need their
  // level, and the symmetry of the givens.
  auto* exact = Place(new QCheckBox(QStringLiteral("Niveau exact"), page), QRect(20, 90, 88, 14));
  exact->setFont(itemFont);
  exact->setToolTip(QString::fromUtf8(
      "La grille fabriquée a besoin de son niveau :\nsans les techniques du niveau, on ne peut "
      "pas la terminer"));
  control(Ctl::NivExact).widget = exact;
  auto* symmetry = Place(new QComboBox(page), QRect(112, 89, 108, 15));
  for (const char* item : kSymetrieItems) symmetry->addItem(QString::fromUtf8(item));
  symmetry->setFont(itemFont);
  symmetry->setToolTip(QString::fromUtf8("Disposition des chiffres donnés de la grille fabriquée"));
  control(Ctl::Symetrie).widget = symmetry;
}

void MainWindow::buildDownloadTab(QWidget* page) {
  control(Ctl::SiteLogo).widget =
      Place(new Picture(Picture::Kind::SiteLogo, page), QRect(24, 8, 193, 43));
  Place(new QLabel(QString::fromUtf8("Niveau de difficulté"), page), QRect(10, 62, 110, 17));
  auto* niveau = Place(new QComboBox(page), QRect(122, 60, 100, 20));
  for (int i = 1; i <= 6; ++i) niveau->addItem(QStringLiteral("Niveau %1").arg(i));
  niveau->setToolTip(QStringLiteral("Choisissez le niveau"));
  control(Ctl::Niveau).widget = niveau;
  control(Ctl::StaticText1).widget =
      Place(new QLabel(QString::fromUtf8("Dernières grilles téléchargées"), page),
            QRect(10, 90, 200, 17));
  control(Ctl::Numero).widget = Place(new QComboBox(page), QRect(10, 108, 140, 20));
  control(Ctl::Proxy).widget =
      Place(new QPushButton(QStringLiteral("Proxy"), page), QRect(160, 106, 62, 24));
  // The batch count sits at the corner, hidden until it is called for.
  auto* count = Place(new QLineEdit(page), QRect(0, 0, 33, 15));
  control(Ctl::nbAppels).widget = count;
}

void MainWindow::buildTechniques(QWidget* parent) {
  QFrame* panel = themedPanel(parent, &WindowColours::panel, QRect(8, 245, 249, 337));
  control(Ctl::Techniques).widget = panel;
  auto* title = Place(new QLabel(QString::fromUtf8("Cocher les opérations à visualiser"), panel),
                      QRect(8, 8, 235, 17));
  title->setFont(DesignFont("MS Sans Serif", 11, true));
  int top = 34;
  for (const TechniqueRow& t : kTechniques) {
    control(t.box).widget =
        Place(new QCheckBox(QString::fromUtf8(t.boxCaption), panel), QRect(12, top, 230, 18));
    top += 26;
  }
  control(Ctl::Aller).widget =
      Place(new QPushButton(QString::fromUtf8("Départ"), panel), QRect(8, 300, 72, 25));
  auto* suite = Place(new QPushButton(QStringLiteral("Suite"), panel), QRect(88, 300, 72, 25));
  suite->setToolTip(QString::fromUtf8("Opération suivante"));
  control(Ctl::Suivant).widget = suite;
  auto* all = Place(new QPushButton(QStringLiteral("Tout cocher"), panel), QRect(168, 300, 74, 25));
  all->setToolTip(QString::fromUtf8("Cocher toutes les techniques utilisées"));
  control(Ctl::Button1).widget = all;
}

void MainWindow::buildProxyPanel(QWidget* parent) {
  QFrame* panel = themedPanel(parent, &WindowColours::panel, QRect(6, 245, 251, 337));
  control(Ctl::ChampProxy).widget = panel;
  auto* title = Place(new QLabel(QString::fromUtf8("Paramètres disponibles :"), panel),
                      QRect(10, 10, 230, 17));
  title->setFont(DesignFont("MS Sans Serif", 11, true));
  const struct {
    Ctl edit;
    const char* label;
  } rows[] = {{Ctl::Authent, "Authentificate"},
              {Ctl::PW, "Password"},
              {Ctl::Pt, "Port"},
              {Ctl::PS, "Serveur"},
              {Ctl::UN, "UserName"}};
  int top = 44;
  for (const auto& r : rows) {
    Place(new QLabel(QString::fromUtf8(r.label), panel), QRect(12, top + 2, 90, 17));
    auto* edit = Place(new QLineEdit(panel), QRect(104, top, 136, 21));
    if (r.edit == Ctl::PW) edit->setEchoMode(QLineEdit::Password);
    control(r.edit).widget = edit;
    top += 40;
  }
  control(Ctl::OK).widget =
      Place(new QPushButton(QStringLiteral("OK"), panel), QRect(88, 250, 75, 25));
  // Said when the proxy password can be kept for this session only.
  auto* note = Place(new QLabel(panel), QRect(10, 284, 232, 48));
  note->setWordWrap(true);
  note->setFont(DesignFont("MS Sans Serif", 10));
  control(Ctl::ProxyNote).widget = note;
}

void MainWindow::applyDesignState() {
  FromLogic guard(settingFromLogic_);
  for (int i = 0; i < kControlCount; ++i) {
    const Ctl c = static_cast<Ctl>(i);
    const ControlState s = DesignState(c);
    setEnabled(c, s.enabled);
    setVisible(c, s.visible);
    if (s.checked) setChecked(c, true);
    if (s.itemIndex >= 0) setItemIndex(c, s.itemIndex);
    if (!s.text.empty()) setText(c, s.text);
  }
  setHeight(Ctl::Form, kFormHeightDirect);
  setHeight(Ctl::Memo, 0);
  setHeight(Ctl::Techniques, 0);
}

namespace {

// The board's side of the window at its normal size: right of the left panel, 615 x 613.
constexpr int kLeftPanelWidth = 262;
constexpr int kBoardSideWidth = MainWindow::kClientWidth - kLeftPanelWidth;
constexpr int kBoardSideHeight = MainWindow::kClientHeight;
// Where the board's frame lies at the normal size.
constexpr int kFondLeft = 283, kFondTop = 18;

// A length of the normal size at a scale, in whole pixels.
int Scaled(double length, double scale) {
  return static_cast<int>(std::floor(length * scale + 1e-9));
}

// The zoom steps of Ctrl+plus and Ctrl+minus.
constexpr int kZoomSteps[] = {100, 110, 125, 150, 175, 200, 250, 300};

}  // namespace

QFrame* MainWindow::themedPanel(QWidget* parent, QColor WindowColours::*colour,
                                const QRect& geometry) {
  QFrame* panel = Panel(parent, Colours().*colour, geometry);
  themed_.push_back({panel, colour});
  return panel;
}

bool MainWindow::desktopIsDark() const {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
  if (scheme != Qt::ColorScheme::Unknown) return scheme == Qt::ColorScheme::Dark;
#endif
  // Without a scheme from Qt, the desktop's palette tells: light text on a dark window.
  return desktopPalette_.color(QPalette::Window).lightness() <
         desktopPalette_.color(QPalette::WindowText).lightness();
}

void MainWindow::applyTheme(Preferences::Theme theme) {
  theme_ = theme;
  const bool dark = theme == Preferences::Theme::Dark ||
                    (theme == Preferences::Theme::System && desktopIsDark());
  // The window was built light: nothing to change while it stays so.
  if (dark == DarkTheme()) return;
  SetDarkTheme(dark);
  // Qt's own parts of the controls: the desktop's palette while it is light (the window as it
  // always was), a light one of Qt's own when the desktop is dark but the light theme chosen.
  QPalette controls = desktopPalette_;
  if (dark) {
    controls = DarkControlsPalette();
  } else if (desktopIsDark()) {
    controls = style()->standardPalette();
  }
  QApplication::setPalette(controls);
  const WindowColours& colours = Colours();
  auto set = [](QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
  };
  for (const auto& [w, colour] : themed_) set(w, QPalette::Window, colours.*colour);
  set(memo_, QPalette::Base, colours.log);
  set(memo_, QPalette::Text, colours.logText);
  set(link_, QPalette::WindowText, colours.link);
  set(notice_, QPalette::Window, colours.panel);
  set(notice_, QPalette::WindowText, colours.notice);
  set(waiting_, QPalette::WindowText, colours.waiting);
  // The board paints through the theme: every cell and label again.
  for (QWidget* w : findChildren<QWidget*>()) w->update();
}

void MainWindow::relayout() {
  const int panelHeight = clientHeight_ - memoHeight_;
  if (QWidget* panel1 = widget(Ctl::Panel1)) panel1->setGeometry(0, 0, 262, panelHeight);
  if (QWidget* temps = widget(Ctl::Temps)) temps->setGeometry(0, panelHeight - 25, 262, 25);
  memo_->setVisible(control(Ctl::Memo).visible && memoHeight_ > 0);
  QWidget* techniques = widget(Ctl::Techniques);
  techniques->setVisible(control(Ctl::Techniques).visible && techniques->height() > 0);

  // The design's size is the smallest; the zoom asks for more room on the board's side. (A
  // minimum above the present size would resize the window behind the zoom's back: it is set
  // in full once the window has its size.)
  const QSize minimum(kClientWidth, clientHeight_);
  setMinimumSize(minimum.boundedTo(size()));
  QSize client(kClientWidth, clientHeight_);
  if (isMaximized() || isFullScreen()) {
    client = size();
  } else {
    const double zoom = zoomPercent_ / 100.0;
    QSize wanted(kLeftPanelWidth + Scaled(kBoardSideWidth, zoom),
                 Scaled(panelHeight, zoom) + memoHeight_);
    // A size the user gave the window stays, the log's height aside.
    if (userBoardSide_.isValid())
      wanted = QSize(userBoardSide_.width(), userBoardSide_.height() + memoHeight_);
    // As far as the screen allows, frame included; a screen smaller than the design (a virtual
    // one) does not bound it.
    const QScreen* s = screen();
    const QSize frame = frameSize();
    if (s) {
      const QSize room = s->availableGeometry().size() - frame;
      if (room.width() >= kClientWidth && room.height() >= clientHeight_)
        wanted = wanted.boundedTo(room);
    }
    client = wanted.expandedTo(QSize(kClientWidth, clientHeight_));
    if (size() != client) {
      // The platform may report it later, after other requests: each is known as the window's.
      if (requestedSizes_.size() > 16) requestedSizes_.erase(requestedSizes_.begin());
      requestedSizes_.push_back(client);
      const bool before = sizingFromZoom_;
      sizingFromZoom_ = true;
      resize(client);
      sizingFromZoom_ = before;
    }
    // A window grown where it stands could reach past the screen's edge: it moves back in.
    if (s && isVisible()) {
      const QRect avail = s->availableGeometry();
      const QSize outer = client + frame;
      const QPoint at = frameGeometry().topLeft();
      const int x = std::max(avail.left(), std::min(at.x(), avail.right() + 1 - outer.width()));
      const int y = std::max(avail.top(), std::min(at.y(), avail.bottom() + 1 - outer.height()));
      if (QPoint(x, y) != at) move(x, y);
    }
  }
  setMinimumSize(minimum);
  layoutBoard(client);
}

void MainWindow::layoutBoard(QSize client) {
  const int boardHeight = client.height() - memoHeight_;
  const int areaWidth = client.width() - kLeftPanelWidth;
  double s = std::min(areaWidth / double(kBoardSideWidth), boardHeight / double(kBoardSideHeight));
  s = std::clamp(s, 1.0, kMaxZoomPercent / 100.0);
  // A cell is a whole number of pixels, and everything else follows its scale.
  const int cellSize = Scaled(CellWidget::kSize, s);
  s = cellSize / double(CellWidget::kSize);
  scale_ = s;
  const int left = kLeftPanelWidth + (areaWidth - Scaled(kBoardSideWidth, s)) / 2;
  const int top = std::max(0, (boardHeight - Scaled(kBoardSideHeight, s)) / 2);

  const int margin = Scaled(3, s), gap = Scaled(2, s);
  const int fondSize = 2 * margin + 16 * cellSize + 3 * gap + 1;
  fondOrigin_ = QPoint(left + Scaled(kFondLeft - kLeftPanelWidth, s), top + Scaled(kFondTop, s));
  QWidget* fond = widget(Ctl::Fond);
  fond->setGeometry(QRect(fondOrigin_, QSize(fondSize, fondSize)));
  for (int i = 0; i < kCells; ++i) {
    const int row = i / 16, column = i % 16;
    cells_[i]->setGeometry(margin + cellSize * column + gap * (column / 4),
                           margin + cellSize * row + gap * (row / 4), cellSize, cellSize);
  }

  // The labels: C1-C16 above and below, L1-L16 on either side, centred on their cells.
  const QRect f = fond->geometry();
  const int inset = Scaled(13, s), thickness = Scaled(12, s);
  const int rowsInset = Scaled(10, s), rowsWidth = Scaled(16, s);
  const QRect columnsTop(f.left() + inset, f.top() - Scaled(15, s), f.width() - 2 * inset,
                         thickness);
  const QRect columnsBottom(columnsTop.left(), f.bottom() + 1 + Scaled(4, s), columnsTop.width(),
                            thickness);
  const QRect rowsLeft(f.left() - Scaled(17, s), f.top() + rowsInset, rowsWidth,
                       f.height() - rowsInset - Scaled(3, s));
  const QRect rowsRight(f.right() + 1 + Scaled(4, s), rowsLeft.top(), rowsWidth,
                        rowsLeft.height());
  const QRect places[] = {columnsTop, columnsBottom, rowsLeft, rowsRight};
  QFont labelFont = DesignFont("Times New Roman", Scaled(9, s));
  for (int i = 0; i < 4; ++i) {
    auto* label = static_cast<BoardLabels*>(labels_[i]);
    label->setGeometry(places[i]);
    label->setFont(labelFont);
    const bool columns = i < 2;
    label->setCells((columns ? f.left() - places[i].left() : f.top() - places[i].top()) + margin,
                    cellSize, gap);
  }
  memo_->setGeometry(0, boardHeight, client.width(), memoHeight_);
}

QRect MainWindow::boardRect(const QRect& normal) const {
  return QRect(fondOrigin_.x() + Scaled(normal.x() - kFondLeft, scale_),
               fondOrigin_.y() + Scaled(normal.y() - kFondTop, scale_),
               Scaled(normal.width(), scale_), Scaled(normal.height(), scale_));
}

void MainWindow::applyPreferences(const Preferences& prefs) {
  program_->prefs = prefs;
  setChecked(Ctl::Avancees, prefs.advancedTechniques);
  applyTheme(prefs.theme);
  setZoomPercent(prefs.zoomPercent);
  // The candidates' layout is painted by the cells.
  for (CellWidget* cell : cells_) cell->update();
}

QSize MainWindow::frameSize() const {
  // The window manager's frame once the window has one, else the design's allowance for it.
  const QSize real = frameGeometry().size() - geometry().size();
  return real.expandedTo(QSize(kFrameWidth, kFrameHeight));
}

void MainWindow::setZoomPercent(int percent) {
  percent = std::clamp(percent, kMinZoomPercent, kMaxZoomPercent);
  zoomPercent_ = percent;
  userBoardSide_ = QSize();
  if (program_) program_->prefs.zoomPercent = percent;
  if (isMaximized() || isFullScreen()) showNormal();
  relayout();
}

void MainWindow::zoomStep(int direction) {
  int next = 100;
  if (direction > 0) {
    next = kZoomSteps[std::size(kZoomSteps) - 1];
    for (int step : kZoomSteps)
      if (step > zoomPercent_) {
        next = step;
        break;
      }
  } else if (direction < 0) {
    next = kZoomSteps[0];
    for (int step : kZoomSteps)
      if (step < zoomPercent_) next = step;
  }
  setZoomPercent(next);
  if (preferencesChanged) run(preferencesChanged);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutBoard(event->size());
  // The user gave the window another size: the zoom is what the board now shows. A maximised
  // window keeps the zoom it will come back to.
  if (const auto asked = std::find(requestedSizes_.begin(), requestedSizes_.end(), event->size());
      asked != requestedSizes_.end()) {
    requestedSizes_.erase(requestedSizes_.begin(), asked + 1);
    return;
  }
  if (sizingFromZoom_ || event->size() == event->oldSize() || !isVisible() || isMaximized() ||
      isFullScreen() || !program_)
    return;
  userBoardSide_ = QSize(event->size().width(), event->size().height() - memoHeight_);
  const int percent =
      std::clamp(static_cast<int>(std::lround(scale_ * 100)), kMinZoomPercent, kMaxZoomPercent);
  if (percent == zoomPercent_) return;
  zoomPercent_ = percent;
  program_->prefs.zoomPercent = percent;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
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

void MainWindow::updateDepartGlyph() {
  auto* depart = static_cast<QToolButton*>(widget(Ctl::Depart));
  const bool running = timer(Ctl::Timer) && timer(Ctl::Timer)->isActive();
  const QPixmap own = DataPicture(running ? "chrono-arret.png" : "chrono-depart.png");
  depart->setIcon(own.isNull() ? style()->standardIcon(running ? QStyle::SP_MediaStop
                                                              : QStyle::SP_MediaPlay)
                               : QIcon(own));
}

// ---------------------------------------------------------------------------------------------
// Events.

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

void MainWindow::run(const std::function<void(Program&)>& handler) {
  ++handlerDepth_;
  try {
    handler(*program_);
  } catch (const std::exception& e) {
    QMessageBox::critical(this, QStringLiteral("Tavelo"), QString::fromUtf8(e.what()));
  }
  --handlerDepth_;
  refreshBoardMarks();
  if (handlerDepth_ == 0 && closePending_) {
    // The close asked for while a handler ran: now that the outermost one has returned.
    closePending_ = false;
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
  }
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

void MainWindow::onActivate(std::function<void(Program&, ShellState&)> handler) {
  activate_ = std::move(handler);
}

void MainWindow::onCloseQuery(std::function<bool(Program&)> handler) {
  closeQuery_ = std::move(handler);
}

void MainWindow::activateOnce() {
  if (!activate_ || shell_.activated) return;
  run([&](Program& p) { activate_(p, shell_); });
}

void MainWindow::openFromCommandLine(const std::string& path) {
  QTimer::singleShot(0, this, [this, path] {
    activateOnce();  // the first activation's set-up comes before the grid
    if (openGrid) run([&](Program& p) { openGrid(p, path); });
  });
}

void MainWindow::restoreAtStart() {
  QTimer::singleShot(0, this, [this] {
    activateOnce();
    if (restoreGame) run(restoreGame);
  });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closeQuery_) closeQuery_(*program_);
  if (handlerDepth_ > 0) {
    // A handler is still running (a step released just now, a box, a long operation): the
    // window goes once it has returned, never under its feet. A box it has open is answered
    // as cancelled, and it opens no other, so that nothing holds the window open.
    closePending_ = true;
    dismissBox();
    event->ignore();
    return;
  }
  event->accept();
}

void MainWindow::dismissBox() {
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
}

void MainWindow::closeRequestedUnderBox() {
  // What closeEvent would have done, had Qt not dropped the request for the blocked window.
  if (closePending_) return;
  if (closeQuery_) closeQuery_(*program_);
  closePending_ = true;
  dismissBox();
  if (handlerDepth_ == 0) {
    // A box of no handler (a dialog of the window's own): the window goes once it has.
    QMetaObject::invokeMethod(
        this,
        [this] {
          closePending_ = false;
          close();
        },
        Qt::QueuedConnection);
  }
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
  // Without a window manager the window may never be activated: its set-up runs anyway.
  QTimer::singleShot(0, this, [this] { activateOnce(); });
}

// ---------------------------------------------------------------------------------------------
// Screen.

bool MainWindow::enabled(Ctl c) const {
  if (const int page = PageOf(c); page >= 0) return menu_->isTabEnabled(page);
  const Control& k = control(c);
  if (k.timer) return k.timer->isActive();
  // The control's own Enabled, whatever its parents.
  return !k.widget->testAttribute(Qt::WA_ForceDisabled);
}

void MainWindow::setEnabled(Ctl c, bool on) {
  FromLogic guard(settingFromLogic_);
  if (const int page = PageOf(c); page >= 0) {
    // A disabled sheet stays the active page if it was: Qt's tab bar would move away from it.
    QSignalBlocker block(menu_);
    menu_->setTabEnabled(page, on);
    if (menu_->currentIndex() != menuPage_) menu_->setCurrentIndex(menuPage_);
    return;
  }
  Control& k = control(c);
  if (k.timer) {
    if (on != k.timer->isActive()) {
      if (on) {
        k.timer->start();
      } else {
        k.timer->stop();
      }
    }
    if (c == Ctl::Timer) updateDepartGlyph();
    return;
  }
  if (c == Ctl::Form) {
    QWidget::setEnabled(on);
    return;
  }
  k.widget->setEnabled(on);
}

bool MainWindow::visible(Ctl c) const {
  return control(c).visible;
}

void MainWindow::setVisible(Ctl c, bool on) {
  FromLogic guard(settingFromLogic_);
  Control& k = control(c);
  k.visible = on;
  if (c == Ctl::Form || k.timer || PageOf(c) >= 0) return;
  if (c == Ctl::Memo || c == Ctl::Techniques) {
    relayout();
    return;
  }
  // The panels that cover others when shown were created above them.
  k.widget->setVisible(on);
}

bool MainWindow::checked(Ctl c) const {
  if (auto* b = qobject_cast<QAbstractButton*>(widget(c))) return b->isChecked();
  return false;
}

void MainWindow::setChecked(Ctl c, bool on) {
  FromLogic guard(settingFromLogic_);
  auto* b = qobject_cast<QAbstractButton*>(widget(c));
  if (!b || b->isChecked() == on) return;
  QSignalBlocker block(b);
  if (!on && b->autoExclusive()) {
    // A radio button of an exclusive set refuses to be unchecked on its own; the program
    // unselects one before it selects the other.
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
    return;
  }
  b->setChecked(on);
}

int MainWindow::itemIndex(Ctl c) const {
  if (c == Ctl::Menu) return menuPage_;
  const Control& k = control(c);
  if (k.group) return k.group->checkedId();
  if (auto* combo = qobject_cast<QComboBox*>(k.widget)) return combo->currentIndex();
  return -1;
}

void MainWindow::setItemIndex(Ctl c, int index) {
  FromLogic guard(settingFromLogic_);
  Control& k = control(c);
  if (c == Ctl::Menu) {
    QSignalBlocker block(menu_);
    menu_->setCurrentIndex(index);
    menuPage_ = menu_->currentIndex();
    return;
  }
  if (k.group) {
    QSignalBlocker block(k.group);
    if (QAbstractButton* b = k.group->button(index)) {
      QSignalBlocker blockButton(b);
      b->setChecked(true);
      // The button of the item left behind lost its check without a signal of its own.
    } else if (QAbstractButton* current = k.group->checkedButton()) {
      k.group->setExclusive(false);
      current->setChecked(false);
      k.group->setExclusive(true);
    }
    return;
  }
  if (auto* combo = qobject_cast<QComboBox*>(k.widget)) {
    QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
  }
}

std::string MainWindow::text(Ctl c) const {
  const Control& k = control(c);
  if (c == Ctl::Form) return S(windowTitle());
  if (c == Ctl::Memo) return S(memo_->toPlainText());
  if (const int page = PageOf(c); page >= 0) return S(menu_->tabText(page));
  if (k.caption) return S(k.caption->text());
  QWidget* w = k.widget;
  if (!w) return {};
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return S(b->text());
  if (auto* l = qobject_cast<QLabel*>(w)) return S(l->text());
  if (auto* e = qobject_cast<QLineEdit*>(w)) return S(e->text());
  if (auto* combo = qobject_cast<QComboBox*>(w)) return S(combo->currentText());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return S(g->title());
  return {};
}

void MainWindow::setText(Ctl c, std::string_view value) {
  FromLogic guard(settingFromLogic_);
  const QString t = Q(value);
  Control& k = control(c);
  if (c == Ctl::Form) {
    setWindowTitle(t);
    return;
  }
  if (c == Ctl::Memo) {
    memo_->setPlainText(t);
    return;
  }
  if (const int page = PageOf(c); page >= 0) {
    menu_->setTabText(page, t);
    return;
  }
  if (k.caption) {
    k.caption->setText(t);
    return;
  }
  QWidget* w = k.widget;
  if (!w) return;
  QSignalBlocker block(w);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setText(t);
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setText(t);
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(t);
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // A selector shows one of its items: the text selects it.
    const int i = combo->findText(t);
    if (i >= 0) combo->setCurrentIndex(i);
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    g->setTitle(t);
  }
}

int MainWindow::width(Ctl c) const {
  if (c == Ctl::Form) return kClientWidth + kFrameWidth;
  if (const Control& k = control(c); k.widget) return k.widget->width();
  return 0;
}

int MainWindow::height(Ctl c) const {
  if (c == Ctl::Form) return clientHeight_ + kFrameHeight;
  if (c == Ctl::Memo) return memoHeight_;
  if (const Control& k = control(c); k.widget) return k.widget->height();
  return 0;
}

void MainWindow::setHeight(Ctl c, int h) {
  FromLogic guard(settingFromLogic_);
  h = std::max(0, h);
  if (c == Ctl::Form) {
    clientHeight_ = std::max(0, h - kFrameHeight);
  } else if (c == Ctl::Memo) {
    memoHeight_ = h;
  } else if (QWidget* w = widget(c)) {
    w->resize(w->width(), h);
  }
  relayout();
}

void MainWindow::setFocus(Ctl c) {
  if (QWidget* w = widget(c)) w->setFocus(Qt::OtherFocusReason);
}

void MainWindow::setBusyCursor(Ctl c, bool busy) {
  QWidget* w = widget(c);
  if (!w) return;
  if (busy) {
    w->setCursor(Qt::WaitCursor);
  } else {
    w->unsetCursor();
  }
}

void MainWindow::appendLog(std::string_view line) {
  memo_->appendPlainText(Q(line));
}

void MainWindow::clearLog() {
  memo_->clear();
}

bool MainWindow::closing() {
  // A close asked for while a handler ran may still wait in the queue, behind a pump left out
  // (processEvents): it is taken now, before a box could open in front of it. User input stays
  // queued, as the box's own loop would leave it to the box.
  if (handlerDepth_ > 0 && !closePending_)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return closePending_;
}

void MainWindow::showMessage(std::string_view text) {
  if (closing()) return;  // the player asked to close: no box holds the window open
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tavelo"), Q(text), QMessageBox::Ok, this);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);  // an address given to copy
  box.exec();
}

void MainWindow::showHtmlPage(std::string_view file) {
  if (!pageViewer_) {
    // A window of its own beside the board, gone with the main window.
    pageViewer_ = new QTextBrowser(this);
    pageViewer_->setWindowFlag(Qt::Window);
    pageViewer_->setWindowTitle(QStringLiteral("Mode d'emploi - Tavelo"));
    pageViewer_->resize(820, 640);
    pageViewer_->setOpenLinks(false);
    // Named after the page it shows (the guide, the contact page).
    connect(pageViewer_, &QTextBrowser::sourceChanged, this, [this] {
      const QString title = pageViewer_->documentTitle();
      pageViewer_->setWindowTitle(title.isEmpty() ? QStringLiteral("Mode d'emploi - Tavelo")
                                                  : title);
    });
    connect(pageViewer_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
      const QUrl target = pageViewer_->source().resolved(link);
      if (target.isLocalFile()) {
        // The guide's own parts and the pages beside it, pictures included.
        pageViewer_->setSource(target);
      } else if (openOutsideLink) {
        run([&](Program& p) { openOutsideLink(p, S(target.toString())); });
      }
    });
  }
  pageViewer_->setSource(QUrl::fromLocalFile(Q(file)));
  pageViewer_->show();
  pageViewer_->raise();
  pageViewer_->activateWindow();
}

bool MainWindow::askYesNo(std::string_view text, std::string_view caption) {
  if (closing()) return false;
  QMessageBox box(QMessageBox::Warning, Q(caption), Q(text), QMessageBox::Yes | QMessageBox::No,
                  this);
  return box.exec() == QMessageBox::Yes;
}

QString MainWindow::QtFilter(std::string_view filter) {
  // "Name|pattern|Name|pattern" gives "Name (pattern);;Name (pattern)".
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters << QStringLiteral("%1 (%2)").arg(
        parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
  return filters.join(QStringLiteral(";;"));
}

std::optional<std::string> MainWindow::askFileName(std::string_view filter, bool save) {
  if (closing()) return std::nullopt;
  // The dialogs open in the folder used last, kept between runs.
  QSettings settings(QStringLiteral("Tavelo"), QStringLiteral("Tavelo"));
  // A folder deleted or unmounted since then gives way to the nearest one still there.
  QString folder = settings.value(QStringLiteral("dossier")).toString();
  while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
    const QString parent = QFileInfo(folder).absolutePath();
    folder = parent == folder ? QString() : parent;
  }
  QFileDialog dialog(this, QString(), folder, QtFilter(filter));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().constFirst();
  settings.setValue(QStringLiteral("dossier"), QFileInfo(path).absolutePath());
  return QFile::encodeName(path).toStdString();
}

std::optional<std::string> MainWindow::askOpenFileName(std::string_view filter) {
  return askFileName(filter, false);
}

std::optional<std::string> MainWindow::askSaveFileName(std::string_view filter) {
  return askFileName(filter, true);
}

std::optional<int> MainWindow::askChoice(std::string_view title, std::string_view prompt,
                                         const std::vector<std::string>& items) {
  if (closing()) return std::nullopt;
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("choix"));
  dialog.setWindowTitle(Q(title));
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(Q(prompt), &dialog);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* list = new QListWidget(&dialog);
  for (const std::string& item : items) list->addItem(Q(item));
  list->setCurrentRow(0);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
  dialog.resize(420, 320);
  if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
  return list->currentRow();
}

bool MainWindow::printPage(const PrintPage& page, const std::string& pdfPath) {
  QPrinter printer(QPrinter::HighResolution);
  print::SetUpA4(printer);
  printer.setDocName(QStringLiteral("Tavelo"));
  printer.setCreator(QStringLiteral("Tavelo"));
  if (pdfPath.empty()) {
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimer la grille"));
    if (dialog.exec() != QDialog::Accepted) return false;
  } else {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QFile::decodeName(QByteArray::fromStdString(pdfPath)));
  }
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  print::DrawPages(printer, painter, {page}, 1, "");
  return painter.end();
}

std::string MainWindow::clipboardText() const {
  return QGuiApplication::clipboard()->text().toStdString();
}

void MainWindow::setClipboard(std::string_view text, std::string_view preformatted) {
  auto* data = new QMimeData;
  data->setText(Q(text));
  if (!preformatted.empty())
    data->setHtml(QStringLiteral("<pre>%1</pre>").arg(Q(preformatted).toHtmlEscaped()));
  QGuiApplication::clipboard()->setMimeData(data);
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

std::optional<bool> MainWindow::editSettings(std::string_view reason) {
  if (closing()) return false;
  return openSettings(reason, true);
}

bool MainWindow::openSettings(std::string_view reason, bool atSite) {
  SettingsForm form = FormOf(ReadSettingsFile());
  form.prefs = program_->prefs;  // what the window shows now, the zoom included
  const QString why = Q(reason).trimmed();
  SettingsDialog dialog(form, why, this);
  // Opened for the site: its field first.
  if (atSite) dialog.focusField(SettingsField::Site);
  if (dialog.exec() != QDialog::Accepted) return false;
  applyPreferences(dialog.form().prefs);
  if (preferencesChanged) preferencesChanged(*program_);
  return true;
}

void MainWindow::processEvents() {
  // Long operations pump after every board refresh, hundreds of times a second during a
  // generator run, and each pump repaints what changed since the last. A pump less than 33 ms
  // after the last one is left out: the window still follows the run and answers the user about
  // thirty times a second, and what changed meanwhile is painted at the next pump or when the
  // operation returns to the event loop.
  if (lastPump_.isValid() && lastPump_.elapsed() < 33) return;
  refreshBoardMarks();
  QCoreApplication::processEvents();
  lastPump_.restart();
}

void MainWindow::waitForEvents() {
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace tavelo::qt
