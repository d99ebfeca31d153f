// The board's zoom, the dark theme and the settings dialog "Réglages", on the real window.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOption>
#include <QTabBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "WindowFixture.h"
#include "app/qt/Theme.h"
#include "files/Settings.h"
#include "board/HintHandlers.h"

namespace tavelo::qt::testing {
namespace {

class LookTest : public WindowTest {
 protected:
  void SetUp() override {
    std::filesystem::remove(SettingsPath());
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    // The settings folder serves every test of the run.
    std::filesystem::remove(SettingsPath());
  }
  // Every widget the window shows and where it lies in the window.
  std::map<QWidget*, QRect> geometries() {
    std::map<QWidget*, QRect> all;
    for (QWidget* child : w().findChildren<QWidget*>())
      if (!child->isWindow() && child->isVisibleTo(&w()))
        all[child] = QRect(child->mapTo(&w(), QPoint(0, 0)), child->size());
    return all;
  }
  void zoomKey(Qt::Key key) {
    cell(5, 5).setFocus();
    QTest::keyClick(&cell(5, 5), key, Qt::ControlModifier);
  }
};

// ---------------------------------------------------------------------------------------------
// Zoom.

TEST_F(LookTest, TheZoomScalesTheBoardAloneAndComesBackToTheDesignExactly) {
  ASSERT_EQ(w().size(), QSize(877, 613));
  EXPECT_EQ(w().widget(Ctl::Fond)->geometry(), QRect(283, 18, 573, 573));
  EXPECT_EQ(cell(0).geometry(), QRect(3, 3, 35, 35));
  EXPECT_EQ(cell(255).geometry(), QRect(3 + 35 * 15 + 6, 3 + 35 * 15 + 6, 35, 35));
  const std::map<QWidget*, QRect> normal = geometries();
  const QRect leftPanel = w().widget(Ctl::Panel1)->geometry();

  // Ctrl+plus five times: 110, 125, 150, 175, 200 %.
  for (int i = 0; i < 5; ++i) zoomKey(Qt::Key_Plus);
  EXPECT_EQ(p().prefs.zoomPercent, 200);
  EXPECT_EQ(w().size(), QSize(262 + 1230, 1226));
  EXPECT_DOUBLE_EQ(w().boardScale(), 2.0);
  const QRect fond = w().widget(Ctl::Fond)->geometry();
  EXPECT_EQ(fond.size(), QSize(2 * 6 + 16 * 70 + 3 * 4 + 1, 2 * 6 + 16 * 70 + 3 * 4 + 1));
  EXPECT_EQ(fond.topLeft(), QPoint(262 + 42, 36));
  for (int i = 0; i < kCells; ++i) {
    ASSERT_EQ(cell(i).size(), QSize(70, 70)) << i;
    ASSERT_TRUE(QRect(QPoint(0, 0), fond.size()).contains(cell(i).geometry())) << i;
  }
  // Columns and rows keep their regions' gaps, twice as wide.
  EXPECT_EQ(cell(4).x() - cell(3).x(), 74);
  EXPECT_EQ(cell(16 * 4).y() - cell(16 * 3).y(), 74);
  // The left panel and everything on it stay where they are.
  EXPECT_EQ(w().widget(Ctl::Panel1)->geometry(), leftPanel);
  for (const auto& [widget, place] : normal) {
    if (w().widget(Ctl::Panel1)->isAncestorOf(widget)) {
      EXPECT_EQ(QRect(widget->mapTo(&w(), QPoint(0, 0)), widget->size()), place)
          << widget->metaObject()->className();
    }
  }
  // The zoom is kept for the next run at once.
  EXPECT_EQ(LoadSettings().prefs.zoomPercent, 200);

  // Ctrl+keypad 0 is still "Voir les" in a cell, not the zoom's Ctrl+0.
  QTest::keyClick(&cell(5, 5), Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(p().prefs.zoomPercent, 200);
  // Ctrl+minus goes down a step; Ctrl+0 is the design again, every control in its place.
  zoomKey(Qt::Key_Minus);
  EXPECT_EQ(p().prefs.zoomPercent, 175);
  zoomKey(Qt::Key_0);
  EXPECT_EQ(p().prefs.zoomPercent, 100);
  EXPECT_EQ(w().size(), QSize(877, 613));
  EXPECT_EQ(geometries(), normal);
  zoomKey(Qt::Key_Minus);
  EXPECT_EQ(p().prefs.zoomPercent, 100);
  EXPECT_EQ(LoadSettings().prefs.zoomPercent, 100);
}

TEST_F(LookTest, AWindowResizedByTheUserScalesTheBoardToFitAndTheLogGoesUnderIt) {
  w().resize(1400, 1000);
  // The height bounds it: 1000 / 613 of the design, a whole number of pixels a cell.
  const int cellSize = 35 * 1000 / 613;
  EXPECT_EQ(cell(0).width(), cellSize);
  EXPECT_DOUBLE_EQ(w().boardScale(), cellSize / 35.0);
  EXPECT_EQ(p().prefs.zoomPercent, static_cast<int>(std::lround(cellSize * 100 / 35.0)));
  // Centred in the room right of the left panel.
  const QRect fond = w().widget(Ctl::Fond)->geometry();
  EXPECT_GE(fond.left(), 262);
  EXPECT_LE(fond.right(), 1400);
  EXPECT_LE(std::abs((fond.left() - 262) - (1400 - 1 - fond.right())), 40);
  EXPECT_EQ(w().widget(Ctl::Panel1)->geometry(), QRect(0, 0, 262, 613));
  // Never smaller than the design.
  EXPECT_EQ(w().minimumSize(), QSize(877, 613));

  // The log's variant of the window: the log under everything, as wide as the window.
  w().setZoomPercent(150);
  w().setHeight(Ctl::Form, 750);
  w().setHeight(Ctl::Memo, 110);
  w().setVisible(Ctl::Memo, true);
  EXPECT_EQ(w().height(Ctl::Form), 750);  // what the program reads stays the design's
  EXPECT_EQ(w().size(), QSize(262 + 922, 919 + 110));
  EXPECT_EQ(w().memo()->geometry(), QRect(0, 919, 262 + 922, 110));
  EXPECT_LE(w().widget(Ctl::Fond)->geometry().bottom(), 919);
}

// ---------------------------------------------------------------------------------------------
// Dark theme.

// A tint painted over a cell's background.
QColor Over(const QColor& background, const QColor& tint) {
  const double a = tint.alphaF();
  return QColor::fromRgbF(tint.redF() * a + background.redF() * (1 - a),
                          tint.greenF() * a + background.greenF() * (1 - a),
                          tint.blueF() * a + background.blueF() * (1 - a));
}

TEST_F(LookTest, TheDarkThemeKeepsEveryTextReadableAndTheLightOneComesBackPixelForPixel) {
  const QImage light = w().grab().toImage();
  w().applyTheme(Preferences::Theme::Dark);
  ASSERT_TRUE(DarkTheme());
  const BoardPalette& board = Palette();
  const WindowColours& window = Colours();

  // The board: every text colour on every background a cell can have, tints included.
  const QColor cellBackground = Shown(clCream);
  const std::vector<QColor> backgrounds = {
      cellBackground,         Shown(clYellow),       Shown(clAqua),
      Shown(clHintUnit),      Shown(clWrongEntry),   Over(cellBackground, board.houseTint),
      Over(cellBackground, board.sameSymbol), Over(cellBackground, board.symbolInMarks),
      Over(Shown(clYellow), board.sameSymbol)};
  const std::vector<QColor> texts = {Shown(clBlack), Shown(clRed), Shown(clSolution),
                                     board.pencilMark};
  for (const QColor& text : texts)
    for (const QColor& background : backgrounds)
      EXPECT_GE(ContrastRatio(text, background), 4.5) << text.name().toStdString() << " on "
                                                      << background.name().toStdString();
  EXPECT_GE(ContrastRatio(board.selectionText, board.selection), 4.5);
  // The window's own texts, and Qt's controls.
  const QPalette controls = QApplication::palette();
  const std::pair<QColor, QColor> pairs[] = {
      {window.labels, window.form},
      {window.logText, window.log},
      {window.notice, window.panel},
      {window.waiting, window.frame},
      {window.link, window.strip},
      {controls.color(QPalette::WindowText), window.panel},
      {controls.color(QPalette::WindowText), window.strip},
      {controls.color(QPalette::WindowText), controls.color(QPalette::Window)},
      {controls.color(QPalette::Text), controls.color(QPalette::Base)},
      {controls.color(QPalette::ButtonText), controls.color(QPalette::Button)},
      {controls.color(QPalette::HighlightedText), controls.color(QPalette::Highlight)}};
  for (const auto& [text, background] : pairs)
    EXPECT_GE(ContrastRatio(text, background), 4.5)
        << text.name().toStdString() << " on " << background.name().toStdString();
  // The same meaning: the colours that stand apart in the light theme stand apart here.
  const Rgb distinct[] = {clCream, clYellow, clAqua, clHintUnit, clWrongEntry};
  for (Rgb a : distinct) {
    for (Rgb b : distinct) {
      if (a != b) {
        EXPECT_NE(Shown(a), Shown(b));
      }
    }
  }

  // What is painted follows: a cell, the window, the log, the labels.
  QTest::qWait(20);
  const QImage dark = w().grab().toImage();
  // A cell away from the selected one and its houses, where nothing is written.
  const QPoint cellCentre = cell(9, 9).mapTo(&w(), QPoint(4, 4));
  EXPECT_EQ(dark.pixelColor(cellCentre), cellBackground);
  EXPECT_EQ(dark.pixelColor(270, 2), window.form);
  EXPECT_EQ(w().memo()->palette().color(QPalette::Base), window.log);

  // Back to light: the window exactly as it was.
  w().applyTheme(Preferences::Theme::Light);
  EXPECT_FALSE(DarkTheme());
  QTest::qWait(20);
  EXPECT_EQ(w().grab().toImage(), light);
}

// The greatest contrast between any pixel of an image and a colour.
double StrongestContrast(const QImage& image, const QColor& against) {
  double best = 1.0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      best = std::max(best, ContrastRatio(image.pixelColor(x, y), against));
  return best;
}

// The colour most of an image shows: what its text is written on.
QColor Dominant(const QImage& image) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  return QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                  return a.second < b.second;
                })->first);
}

// A box's or a round button's indicator drawn by the window's style on what is behind it.
QImage Indicator(QAbstractButton* button, bool on) {
  const bool round = qobject_cast<QRadioButton*>(button) != nullptr;
  QStyleOptionButton option;
  option.initFrom(button);
  option.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
  QStyle* style = button->style();
  const QRect place = style->subElementRect(
      round ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
  QImage image(place.size() + QSize(4, 4), QImage::Format_RGB32);
  image.fill(button->palette().color(button->backgroundRole()));
  option.rect = QRect(QPoint(2, 2), place.size());
  QPainter painter(&image);
  style->drawPrimitive(round ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox,
                       &option, &painter, button);
  return image;
}

// Every control the window shows can be read and its state seen, in both themes (WCAG AA):
// texts at 4.5:1 on what is behind them; a box or round button at 3:1 against its background,
// and checked apart from unchecked at 3:1. Disabled controls are left out, as the rule does.
TEST_F(LookTest, EveryControlIsReadableAndItsStateSeenInBothThemes) {
  open(writeGrid("a.tvl16", tavelo::testing::OwnGrid("own-givens125.txt", 0)));
  click(Ctl::PaP);  // the techniques' boxes shown too
  for (Preferences::Theme theme : {Preferences::Theme::Light, Preferences::Theme::Dark}) {
    SCOPED_TRACE(theme == Preferences::Theme::Dark ? "dark" : "light");
    w().applyTheme(theme);
    QTest::qWait(20);
    int indicators = 0, texts = 0;
    for (QWidget* widget : w().findChildren<QWidget*>()) {
      if (widget->isWindow() || !widget->isVisibleTo(&w()) || !widget->isEnabled()) continue;
      const std::string name = widget->metaObject()->className() + std::string(" ") +
                               widget->objectName().toStdString();
      auto* button = qobject_cast<QAbstractButton*>(widget);
      if (qobject_cast<QRadioButton*>(widget) || qobject_cast<QCheckBox*>(widget)) {
        ++indicators;
        const QImage off = Indicator(button, false), on = Indicator(button, true);
        const QColor behind = button->palette().color(button->backgroundRole());
        EXPECT_GE(StrongestContrast(off, behind), 3.0) << name << " " << button->text().toStdString();
        double apart = 1.0;
        for (int y = 0; y < on.height(); ++y)
          for (int x = 0; x < on.width(); ++x)
            apart = std::max(apart, ContrastRatio(on.pixelColor(x, y), off.pixelColor(x, y)));
        EXPECT_GE(apart, 3.0) << name << " " << button->text().toStdString();
      }
      // The texts: of buttons, labels, group boxes and tabs.
      QRect textPlace;
      if (button && !button->text().trimmed().isEmpty()) {
        textPlace = widget->rect();
        if (qobject_cast<QRadioButton*>(widget) || qobject_cast<QCheckBox*>(widget)) {
          QStyleOptionButton option;
          option.initFrom(button);
          textPlace = widget->style()->subElementRect(qobject_cast<QRadioButton*>(widget)
                                                          ? QStyle::SE_RadioButtonContents
                                                          : QStyle::SE_CheckBoxContents,
                                                      &option, widget);
        }
      } else if (auto* label = qobject_cast<QLabel*>(widget);
                 label && !label->text().isEmpty() && label->pixmap().isNull()) {
        textPlace = widget->rect();
      } else if (auto* box = qobject_cast<QGroupBox*>(widget); box && !box->title().isEmpty()) {
        textPlace = QRect(0, 0, widget->width(), widget->fontMetrics().height() + 2);
      } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
        textPlace = bar->tabRect(bar->currentIndex());
      }
      if (!textPlace.isValid()) continue;
      ++texts;
      const QImage shown = widget->grab(textPlace).toImage().convertToFormat(QImage::Format_RGB32);
      EXPECT_GE(StrongestContrast(shown, Dominant(shown)), 4.5)
          << name << " " << textPlace.x() << "," << textPlace.y() << " "
          << widget->mapTo(&w(), QPoint(0, 0)).x() << "," << widget->mapTo(&w(), QPoint(0, 0)).y();
    }
    EXPECT_GT(indicators, 12);
    EXPECT_GT(texts, 30);
  }
  w().applyTheme(Preferences::Theme::Light);
}

// ---------------------------------------------------------------------------------------------
// Settings.

TEST_F(LookTest, ReglagesRefusesABadAddressThenSavesAGoodOneKeepingTheFile) {
  QWidget* button = w().settingsButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->geometry(), QRect(180, 17, 22, 16));
  EXPECT_EQ(button->parentWidget()->geometry(), QRect(0, 0, 262, 33));  // the top strip
  EXPECT_EQ(button->toolTip(), QString::fromUtf8("Réglages (Ctrl+,)"));
  {
    std::filesystem::create_directories(ConfigDir());
    std::ofstream out(SettingsPath());
    out << "# mes réglages\nune_cle_future=42\ntimeout=45\n";
  }

  bool refusedThenSaved = false;
  boxes.dialog([&](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "reglages");
    auto* site = dialog->findChild<QLineEdit*>("site");
    auto* timeout = dialog->findChild<QLineEdit*>("timeout");
    auto* zoom = dialog->findChild<QSpinBox*>("zoom");
    auto* theme = dialog->findChild<QComboBox*>("theme");
    auto* layout = dialog->findChild<QComboBox*>("candidate_layout");
    auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ASSERT_TRUE(site && timeout && zoom && theme && layout && ok);
    EXPECT_EQ(timeout->text(), "45");  // the file's value
    EXPECT_EQ(zoom->value(), 100);
    site->setText("https://grilles.example/page");
    ok->click();  // the box is answered meanwhile
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), site);
    EXPECT_EQ(LoadSettings().site, "");  // nothing saved
    site->setText(" https://Grilles.example:8443/ ");
    zoom->setValue(125);
    theme->setCurrentIndex(2);
    layout->setCurrentIndex(1);
    ok->click();
    refusedThenSaved = !dialog->isVisible();
  });
  boxes.messageStartingWith(
      "L'adresse du site de téléchargement n'est pas valable :\nhttps://grilles.example/page");
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(boxes.allCame());
  EXPECT_TRUE(refusedThenSaved);

  const Settings saved = LoadSettings();
  EXPECT_EQ(saved.site, "https://Grilles.example:8443");
  EXPECT_EQ(saved.timeoutSeconds, 45);
  EXPECT_EQ(saved.prefs.zoomPercent, 125);
  EXPECT_EQ(saved.prefs.theme, Preferences::Theme::Dark);
  EXPECT_FALSE(saved.prefs.candidateGrid);
  struct stat st {};
  ASSERT_EQ(::stat(SettingsPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::ifstream in(SettingsPath());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("# mes réglages\nune_cle_future=42\ntimeout=45\n", 0), 0u) << text;
  // Applied at once.
  EXPECT_EQ(p().prefs.zoomPercent, 125);
  EXPECT_FALSE(p().prefs.candidateGrid);
  EXPECT_TRUE(DarkTheme());
  EXPECT_EQ(w().width(), 262 + 768);
}

// Every setting the window keeps outside "Réglages" survives its OK: OK with nothing changed
// writes nothing, and a field changed writes that field's line alone; the window keeps what it
// showed. Keys the dialog never shows (the download's session, a key of a later version) stay too.
TEST_F(LookTest, ReglagesOkKeepsWhatTheWindowSetsOutsideTheDialog) {
  open(writeGrid("a.tvl16", tavelo::testing::OwnGrid("own-givens200.txt", 0)));
  ASSERT_TRUE(w().visible(Ctl::Avancees));
  // The window's keys reach it once it is the active window again, after a box or a dialog.
  auto activate = [&] {
    w().activateWindow();
    return QTest::qWaitForWindowActive(&w());
  };
  std::filesystem::create_directories(ConfigDir());
  std::ofstream(SettingsPath()) << "# mes réglages\nsession=0123456789abcdef0123456789abcdef\n"
                                   "une_cle_future=42\n";
  auto fileText = [] {
    std::ifstream in(SettingsPath());
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto fileValue = [&](std::string_view key) {
    const std::string text = fileText();
    const std::string line = "\n" + std::string(key) + "=";
    const std::size_t at = ("\n" + text).find(line);
    if (at == std::string::npos) return std::string("(absent)");
    return text.substr(at + line.size() - 1, text.find('\n', at) - (at + line.size() - 1));
  };
  // OK in "Réglages", opened with Ctrl+, from a cell, after `edit` on its fields.
  auto reglagesOk = [&](std::function<void(QDialog*)> edit) {
    boxes.dialog([edit](QDialog* dialog) {
      ASSERT_EQ(dialog->objectName(), "reglages");
      if (edit) edit(dialog);
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(activate());
    cell(0).setFocus();
    QTest::keyClick(&cell(0), Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(boxes.allCame());
  };
  auto advanced = [&] { return std::string(w().checked(Ctl::Avancees) ? "1" : "0"); };
  auto zoom = [&] { return std::to_string(p().prefs.zoomPercent); };
  const struct {
    const char* name;
    std::function<void()> set;
    std::string_view key;
    std::function<std::string()> held;  // the key's value as the window holds it
    bool savedAtOnce;                   // or on closing
  } settings[] = {
      {"Techniques avancées ticked", [&] { click(Ctl::Avancees); }, kAdvancedKey, advanced, true},
      {"the zoom's key",
       [&] {
         activate();
         zoomKey(Qt::Key_Plus);
       },
       kZoomKey, zoom, true},
      {"Techniques avancées unticked", [&] { click(Ctl::Avancees); }, kAdvancedKey, advanced,
       true},
      {"the window resized by hand", [&] { w().resize(w().width() + 150, w().height() + 150); },
       kZoomKey, zoom, false},
  };
  for (const auto& s : settings) {
    SCOPED_TRACE(s.name);
    const std::string before = fileValue(s.key);
    s.set();
    const std::string held = s.held();
    ASSERT_NE(held, before);
    EXPECT_EQ(fileValue(s.key), s.savedAtOnce ? held : before);
    const std::string text = fileText();
    const QSize size = w().size();
    const bool advancedTicked = p().prefs.advancedTechniques;

    // Nothing changed: nothing written, nothing changed in the window.
    reglagesOk({});
    EXPECT_EQ(fileText(), text);
    EXPECT_EQ(s.held(), held);
    EXPECT_EQ(w().size(), size);
    EXPECT_EQ(p().prefs.advancedTechniques, advancedTicked);

    // The theme changed: its line is written, and the window keeps what it holds.
    const int themeItem = p().prefs.theme == Preferences::Theme::Dark ? 1 : 2;
    reglagesOk([themeItem](QDialog* dialog) {
      dialog->findChild<QComboBox*>("theme")->setCurrentIndex(themeItem);
    });
    EXPECT_EQ(fileValue(kThemeKey), themeItem == 1 ? "light" : "dark");
    EXPECT_EQ(s.held(), held);
    EXPECT_EQ(fileValue(s.key), held);
    EXPECT_EQ(w().size(), size);
    EXPECT_EQ(p().prefs.advancedTechniques, advancedTicked);
    EXPECT_EQ(fileValue("session"), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(fileValue("une_cle_future"), "42");
  }
  w().applyTheme(Preferences::Theme::Light);
}

TEST_F(LookTest, CtrlCommaOpensReglagesAndTheSitePictureWithoutASiteOpensItAtTheSiteField) {
  // Ctrl+, from anywhere in the window, without a reason above the fields.
  boxes.dialog([](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "reglages");
    EXPECT_EQ(dialog->findChild<QLabel*>("raison"), nullptr);
    dialog->reject();
  });
  cell(0).setFocus();
  QTest::keyClick(&cell(0), Qt::Key_Comma, Qt::ControlModifier);
  EXPECT_TRUE(boxes.allCame());

  QTabBar* bar = w().menu()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kTabDownload).center());
  boxes.dialog([](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "reglages");
    auto* reason = dialog->findChild<QLabel*>("raison");
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->text(), QString::fromUtf8("Aucun site de téléchargement n'est indiqué."));
    EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QLineEdit*>("site"));
    dialog->reject();
  });
  click(Ctl::SiteLogo);
  EXPECT_TRUE(boxes.allCame());
  // Cancelled: nothing written, nothing asked.
  EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
}

}  // namespace
}  // namespace tavelo::qt::testing
