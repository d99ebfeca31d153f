// The pictures of the advanced techniques in the guide (docs/guide/avance-*.png), taken from the
// real window: on one of our own grids, Indice is pressed until the press after its unit's names
// a technique of the family; the next press's board is saved, and the sentence the last press
// ends on is printed, for the picture's caption.
//
// It makes files, so it never runs by itself; from the checkout, with the folder to write to and
// the board at one and a half times its size (a chain's links are drawn on the small candidates):
//   QT_SCALE_FACTOR=1.5 TAVELO_GUIDE_PICTURES=docs/guide build/tests/app/window_tests
//     --gtest_also_run_disabled_tests --gtest_filter='*GuidePictures*'

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "files/FileHandlers.h"

namespace tavelo::qt::testing {
namespace {

using tavelo::testing::OwnGrid;

// The family of a technique of the second ladder, by its name in the ladder's table; empty for
// the cascade's ten and the locked candidates.
std::string FamilyOf(const std::string& t) {
  auto starts = [&t](const char* prefix) { return t.rfind(prefix, 0) == 0; };
  if (t == "XY-wing" || t == "XYZ-wing" || t == "W-wing" || t == "WXYZ-wing") return "ailes";
  if (starts("X-wing") || starts("Swordfish") || starts("Jellyfish") || starts("Poisson de "))
    return "poissons";
  if (t == "Gratte-ciel" || t == "Cerf-volant" || t == "Turbot" || t == "Rectangle vide")
    return "motifs";
  if (starts("Quintuplets") || starts("Sextuplets") || starts("Septuplets") || starts("Octuplets"))
    return "ensembles";
  if (starts("Rectangle unique") || t == "BUG+1") return "unicite";
  if (starts("Coloriage")) return "coloriages";
  if (starts("Chaînes forcées") || starts("Chaîne forcée")) return "forcees";
  if (starts("Chaîne ") || t == "ALS-XZ") return "chaines";
  return "";
}

// A few colours make the board; the antialiased symbols add hundreds of shades that nobody sees.
// Kept to the 256 most used, the picture is a fraction of its size.
QImage FewColours(const QImage& picture) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  std::map<QRgb, int> uses;
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) ++uses[rgb.pixel(x, y)];
  std::vector<std::pair<int, QRgb>> byUse;
  for (const auto& [colour, n] : uses) byUse.push_back({n, colour});
  std::sort(byUse.rbegin(), byUse.rend());
  QList<QRgb> table;
  for (std::size_t i = 0; i < byUse.size() && i < 256; ++i) table.push_back(byUse[i].second);
  return rgb.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
}

// Where each family is met early on the hints' way through our grids. tavelo-cli explain --json
// tells which grids reach which family, but the hints, one deduction at a time, do not always
// take the explanation's way. Each grid in a window of its own: a walk leaves the board played.
struct Walk {
  const char* file;
  int line;
  std::set<std::string> families;
};

void PrintTo(const Walk& walk, std::ostream* out) { *out << walk.file << ":" << walk.line; }

class GuidePictures : public WindowTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(GuidePictures, DISABLED_TakenAtTheHintsThirdPress) {
  const char* folder = std::getenv("TAVELO_GUIDE_PICTURES");
  if (!folder || !*folder) GTEST_SKIP() << "TAVELO_GUIDE_PICTURES names no folder";
  const Walk& walk = GetParam();
  const std::string puzzle = OwnGrid(walk.file, walk.line);
  GridSymbols cells{};
  for (int i = 0; i < kCells; ++i) cells[i] = puzzle[i] == '0' ? '\0' : puzzle[i];
  LoadGrid(p(), cells);
  std::set<std::string> wanted = walk.families;
  for (int hint = 0; hint < 500 && !wanted.empty() && grid().find('0') != std::string::npos;
       ++hint) {
    click(Ctl::Indice);
    std::string look = w().text(Ctl::Indication);
    if (look.rfind("Indice : regardez ", 0) != 0) {
      // The steps at a glance before the hint, made in a press of their own.
      click(Ctl::Indice);
      look = w().text(Ctl::Indication);
    }
    click(Ctl::Indice);
    const std::string name = w().text(Ctl::Indication);
    ASSERT_EQ(name.rfind("Indice : ", 0), 0u) << name;
    const std::string family = FamilyOf(name.substr(std::string("Indice : ").size()));
    click(Ctl::Indice);
    if (!wanted.count(family)) {
      click(Ctl::Indice);
      continue;
    }
    wanted.erase(family);
    int shown = 0;
    for (int i = 0; i < kCells; ++i) shown += cell(i).background() == clYellow;
    ASSERT_GT(shown, 0) << "the third press coloured nothing for " << name;
    const std::string file = std::string(folder) + "/avance-" + family + ".png";
    // No text cursor in the picture.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    const QImage board = w().widget(Ctl::Fond)->grab().toImage();
    ASSERT_TRUE(FewColours(board).save(QString::fromStdString(file), "PNG", 9)) << file;
    click(Ctl::Indice);
    std::printf("%s\n  hint %d, %s\n  %s\n  %s\n", file.c_str(), hint + 1, look.c_str(),
                name.c_str(), w().text(Ctl::Indication).c_str());
  }
  EXPECT_EQ(wanted, std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Families, GuidePictures,
    ::testing::Values(Walk{"own-givens100.txt", 8, {"poissons", "forcees"}},
                      Walk{"own-givens100.txt", 1, {"motifs"}},
                      Walk{"own-givens110.txt", 2, {"chaines", "ailes"}},
                      Walk{"own-givens110.txt", 9, {"unicite", "coloriages"}},
                      Walk{"own-givens0.txt", 3, {"ensembles"}}),
    [](const ::testing::TestParamInfo<Walk>& info) {
      std::string name = *info.param.families.begin();
      for (const std::string& family : info.param.families)
        if (family != name) name += "_" + family;
      return name;
    });

}  // namespace
}  // namespace tavelo::qt::testing
