// The window as its design draws it: every panel and control at its place, in its font and
// colours, registered under its design name.
#include "board/StepHandlers.h"
#include "MainWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "CellWidget.h"
#include "Theme.h"
#include "Widgets.h"
#include "WindowParts.h"
#include "board/BoardView.h"
#include "generator/ExactRun.h"
#include "solver/Techniques.h"

namespace tavelo::qt {

namespace {

// Fills the frame's background with the palette's Window colour; without setAutoFillBackground the
// colour would not be painted.
QFrame* Panel(QWidget* parent, const QColor& colour, const QRect& geometry) {
  auto* panel = new QFrame(parent);
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, colour);
  panel->setPalette(pal);
  panel->setGeometry(geometry);
  return panel;
}

// Sets the geometry and returns the same pointer with its own type, so a widget can be created,
// placed and stored in one expression.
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
  // Keeps the height the style computes and replaces only the width.
  QSize tabSizeHint(int index) const override {
    return QSize(82, QTabBar::tabSizeHint(index).height());
  }
};

class MenuTabs final : public QTabWidget {
 public:
  // Qt wants a custom tab bar set before any tab is added. Without expanding, the tabs keep their
  // 82-pixel hint instead of stretching over the bar, and no scroll buttons appear.
  explicit MenuTabs(QWidget* parent) : QTabWidget(parent) {
    auto* bar = new FixedTabBar(this);
    bar->setExpanding(false);
    bar->setUsesScrollButtons(false);
    setTabBar(bar);
  }
};

}  // namespace

// The design names its fonts after faces that Linux lacks: they are mapped once to the
// metric-compatible Liberation faces, with DejaVu behind them.
void InstallDesignFonts() {
  // A function-local static runs its initialiser once, on the first call, so the substitutions are
  // inserted only once however often this is called.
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

// The size is set in pixels rather than points, so the design's sizes do not follow the screen's
// resolution.
QFont DesignFont(const char* family, int pixels, bool bold) {
  QFont f{QString::fromLatin1(family)};
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// ---------------------------------------------------------------------------------------------
// Building the window from its design.

void MainWindow::build() {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(DesignFont("MS Sans Serif", 11));
  setAutoFillBackground(true);
  QPalette pal = palette();
  // Each widget whose background follows the theme is recorded in themed_ together with the
  // WindowColours member its colour comes from.
  pal.setColor(QPalette::Window, Colours().form);
  setPalette(pal);
  control(Ctl::Form).widget = this;
  themed_.push_back({this, &WindowColours::form});

  // The labels around the board, placed with it (BoardLayout).
  layout_.setLabels({new BoardLabels(BoardLabels::Axis::Columns, this),
             new BoardLabels(BoardLabels::Axis::Columns, this),
             new BoardLabels(BoardLabels::Axis::Rows, this),
             new BoardLabels(BoardLabels::Axis::Rows, this)});

  // The board comes first, then the left panel, the memo and the timers. The tool tip loop below
  // covers only the children that already exist, so it has to follow all of them.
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

  // Neither timer is started here: Timer ticks every 1000 ms and Timer1 every 50 ms once something
  // starts them.
  auto* clock = new QTimer(this);
  clock->setInterval(1000);
  control(Ctl::Timer).timer = clock;
  auto* title = new QTimer(this);
  title->setInterval(50);
  control(Ctl::Timer1).timer = title;

  // Hints show at once and stay six seconds (the style answers the delay, see main.cpp).
  for (QWidget* w : findChildren<QWidget*>())
    if (!w->toolTip().isEmpty()) w->setToolTipDuration(6000);

  // Placing is left for last, once every widget exists, the board's labels included.
  layout_.relayout();
}

void MainWindow::buildBoard() {
  QFrame* fond = themedPanel(this, &WindowColours::frame, QRect(283, 18, 573, 573));
  control(Ctl::Fond).widget = fond;
  // Cells are numbered row by row, 16 to a row. For example, cell 37 goes to column 37 % 16 = 5
  // and row 37 / 16 = 2.
  for (int i = 0; i < kCells; ++i) {
    auto* cell = new CellWidget(i, fond);
    cell->move(CellViewLeft(i % 16), CellViewTop(i / 16));
    cell->setToolTip(Q(CellHint(i)));
    // Taking the focus makes the cell the selected one before the board's marks are refreshed.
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
  // Each speed button is 33 pixels square, placed at 0, 40, 80 and 120. It shows the picture
  // DataPicture returns, or the style's standard icon when that pixmap is null.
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
    // These are half-height buttons at the top of the strip, at x 157 and 180. The strip's lower
    // half, from y 17, is left for Indice and Réglages.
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
    // Without its picture this button shows a question mark as text, not a standard icon.
    b->setGeometry(157, 17, 22, 16);
    const QPixmap own = DataPicture("indice.png");
    if (own.isNull()) b->setText(QStringLiteral("?"));
    else b->setIcon(QIcon(own));
    b->setIconSize(QSize(14, 14));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(QStringLiteral("Indice (Ctrl+I)"));
    control(Ctl::Indice).widget = b;
  }
  {
    // "Réglages": beside "Indice", under "Rétablir", in the strip's last free corner.
    auto* b = new QToolButton(panel2);
    // This button goes into settingsButton_ rather than the control table. Its object name lets it
    // be found by name.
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
    settingsButton_ = b;
  }
  auto* kwz = new ClickLabel(QStringLiteral("KWZ"), panel2);
  kwz->setGeometry(205, 6, 50, 20);
  kwz->setFont(DesignFont("MS Sans Serif", 13, true));
  {
    // DesignFont sets only size and weight, so italic is added to a copy of the label's font,
    // which is then set back.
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
  // Each page is made without a parent and given to addTab, which reparents it into the tab
  // widget. It is themed like the panels and registered under its control.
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
  // Tab changes made while the logic sets controls, and reselections of the current page, are
  // ignored. With no tabSwitch_ handler the new index is simply recorded in menuPage_.
  connect(menu_, &QTabWidget::currentChanged, this, [this](int index) {
    if (settingFromLogic_ || index == menuPage_) return;
    if (!tabSwitch_) {
      menuPage_ = index;
      return;
    }
    // The logic runs the change in its order, from the page still in front.
    const int target = index;
    {
      // The blocker keeps this handler from running again while the bar is put back on the page
      // still in front. menuPage_ keeps its old value here.
      QSignalBlocker block(menu_);
      menu_->setCurrentIndex(menuPage_);
    }
    // The target is handed to tabSwitch_ inside run, so the logic decides whether and when the
    // page changes.
    run([&](Program& p) { tabSwitch_(p, target); });
  });

  // The picture, then the hot spot over it, then the panels that cover both when shown.
  auto* image3 = new Picture(Picture::Kind::Decoration, panel1);
  // Image3, the hot spot, and the Techniques and proxy panels all sit at y 245 to 248 in panel1.
  // Later siblings are drawn above earlier ones, so this order of creation decides what covers
  // what.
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
  // This line spans y 520 to 564 over the foot of the picture; Attente takes the 17 pixels below
  // it, from 568.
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
  // The clock's strip is the panel's last 25 pixels, placed from kClientHeight so it follows the
  // client height.
  control(Ctl::Temps).widget = temps;
  auto* caption = new QLabel(temps);
  caption->setGeometry(0, 0, 262, 25);
  caption->setAlignment(Qt::AlignCenter);
  caption->setFont(DesignFont("MS Sans Serif", 13, true));
  // The caption label covers the whole strip and is stored in the same control entry as the strip.
  // Depart and Repos are created after it, so they lie on top of it.
  control(Ctl::Temps).caption = caption;
  auto* depart = new QToolButton(temps);
  depart->setGeometry(6, 2, 21, 21);
  depart->setAutoRaise(true);
  depart->setFocusPolicy(Qt::NoFocus);
  depart->setCursor(Qt::PointingHandCursor);
  control(Ctl::Depart).widget = depart;
  // build() makes the clock timer only after this panel. updateDepartGlyph tests the timer for
  // null before asking whether it runs, so this call shows the start glyph.
  updateDepartGlyph();
  auto* repos = new QCheckBox(QStringLiteral("Pause"), temps);
  repos->setGeometry(196, 4, 60, 17);
  control(Ctl::Repos).widget = repos;
}

void MainWindow::buildResolutionTab(QWidget* page) {
  // The three radio buttons are stacked 17 pixels apart, at y 3, 20 and 37. Each is added to the
  // group with its index as id, so checked id i means item i. The third caption is a single space.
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
  // "Vérifier" has no room of its own: its button stays hidden, its key presses it.
  auto* verifier = new QPushButton(QString::fromUtf8("Vérifier"), page);
  // The button exists and is registered, so its control can still be pressed through its key.
  verifier->hide();
  control(Ctl::Verifier).widget = verifier;

  Place(new QLabel(QStringLiteral("Voir les"), page), QRect(6, 81, 40, 17));
  auto* cc = Place(new QComboBox(page), QRect(46, 79, 44, 20));
  // There are 17 items, SymbolOf(0) to SymbolOf(16), at indexes 0 to 16, and all 17 show at once
  // when the list opens.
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
  // The check box sits on the group's title line, so its height of 14 stays within the title's
  // strip.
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
  // Four rows 15 pixels apart from y 18, at 18, 33, 48 and 63, end at 78 inside the 81-pixel box.
  // Group id i is level i + 1.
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
  // This control and the symmetry list use the same 10-pixel face as the level captions, to fit
  // the 15-pixel strip between the box and the buttons.
  exact->setFont(itemFont);
  exact->setToolTip(QString::fromUtf8(
      "La grille fabriquée a besoin de son niveau :\nsans les techniques du niveau, on ne peut "
      "pas la terminer"));
  control(Ctl::NivExact).widget = exact;
  auto* symmetry = Place(new QComboBox(page), QRect(112, 89, 108, 15));
  // The symmetry list gets one item per entry of kSymetrieItems, in that order.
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
  // Items "Niveau 1" to "Niveau 6" sit at indexes 0 to 5.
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
  // The edit is placed at the page's corner, 33 x 15.
  control(Ctl::nbAppels).widget = count;
}

void MainWindow::buildTechniques(QWidget* parent) {
  // This panel takes nearly the picture's rectangle in panel1 and, being created later, covers it
  // when shown.
  QFrame* panel = themedPanel(parent, &WindowColours::panel, QRect(8, 245, 249, 337));
  control(Ctl::Techniques).widget = panel;
  auto* title = Place(new QLabel(QString::fromUtf8("Cocher les opérations à visualiser"), panel),
                      QRect(8, 8, 235, 17));
  title->setFont(DesignFont("MS Sans Serif", 11, true));
  // Row n, counting from 0, sits at 34 + 26n. The tenth row, at 268, ends at 286, above the
  // buttons at 300.
  int top = 34;
  for (const TechniqueRow& t : kTechniques) {
    // TechniqueBox maps each technique's id to the control its check box is registered under.
    control(TechniqueBox(t.id)).widget =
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
  // Each row pairs an edit's control with the caption shown left of it.
  const struct {
    Ctl edit;
    const char* label;
  } rows[] = {{Ctl::Authent, "Authentificate"},
              {Ctl::PW, "Password"},
              {Ctl::Pt, "Port"},
              {Ctl::PS, "Serveur"},
              {Ctl::UN, "UserName"}};
  // The rows sit at y 44, 84, 124, 164 and 204. The fifth edit ends at 225, before the OK button
  // at 250.
  int top = 44;
  for (const auto& r : rows) {
    Place(new QLabel(QString::fromUtf8(r.label), panel), QRect(12, top + 2, 90, 17));
    auto* edit = Place(new QLineEdit(panel), QRect(104, top, 136, 21));
    // Only the password edit hides what is typed.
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
  // The guard is given settingFromLogic_, the flag the tab handler tests to ignore changes made by
  // the program rather than the player.
  FromLogic guard(settingFromLogic_);
  for (int i = 0; i < kControlCount; ++i) {
    const Ctl c = static_cast<Ctl>(i);
    const ControlState s = DesignState(c);
    setEnabled(c, s.enabled);
    setVisible(c, s.visible);
    // Only a true checked state, an item index of 0 or more, and a non-empty text are applied. Any
    // other field leaves the widget as it was built.
    if (s.checked) setChecked(c, true);
    if (s.itemIndex >= 0) setItemIndex(c, s.itemIndex);
    if (!s.text.empty()) setText(c, s.text);
  }
  // Once every control is set, the form takes its height for direct solving, and the memo and the
  // Techniques panel drop to height 0.
  setHeight(Ctl::Form, kFormHeightDirect);
  setHeight(Ctl::Memo, 0);
  setHeight(Ctl::Techniques, 0);
}

QFrame* MainWindow::themedPanel(QWidget* parent, QColor WindowColours::*colour,
                                const QRect& geometry) {
  // Colours().*colour reads the member the pointer names: with &WindowColours::frame it gives the
  // current frame colour. That pointer, not the colour, is what themed_ keeps.
  QFrame* panel = Panel(parent, Colours().*colour, geometry);
  themed_.push_back({panel, colour});
  return panel;
}

void MainWindow::updateDepartGlyph() {
  auto* depart = static_cast<QToolButton*>(widget(Ctl::Depart));
  // The timer is tested for null first, so this works before the clock exists; a missing timer
  // counts as stopped.
  const bool running = timer(Ctl::Timer) && timer(Ctl::Timer)->isActive();
  const QPixmap own = DataPicture(running ? "chrono-arret.png" : "chrono-depart.png");
  // A picture from DataPicture takes precedence; when its pixmap is null, the style's stop or play
  // icon stands in.
  depart->setIcon(own.isNull() ? style()->standardIcon(running ? QStyle::SP_MediaStop
                                                              : QStyle::SP_MediaPlay)
                               : QIcon(own));
}

}  // namespace tavelo::qt
