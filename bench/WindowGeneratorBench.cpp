// What the window adds to a generator run: for each level and a series of seeds, the CPU time
// of "Générateur automatique de grille" up to the report of the new grid, in the real window
// (Qt's offscreen platform unless another is asked for) and on the headless screen, with the
// same seed, and their ratio.
//
//   tavelo-generator-window-bench [--seeds N] [--levels 1234]

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/qt/Application.h"
#include "app/qt/MainWindow.h"
#include "app/qt/Wiring.h"
#include "board/Fabrication.h"
#include "bench/CpuTime.h"
#include "generator/Generator.h"
#include "online/Online.h"
#include "view/HeadlessScreen.h"

namespace {

using namespace tavelo;

using bench::CpuSeconds;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// When the report of the new grid opened: the run is over then, and what the box itself costs
// is the reading time of the user, in the window as on the command line.
double reportOpened = 0;

// One run on a program already on the Fabrication tab at the level, up to its report.
double TimeRun(Program& p, int level, std::uint64_t seed) {
  SetNivFab(p, level - 1);
  GeneratorRandom random(seed);
  reportOpened = 0;
  const double start = CpuSeconds();
  // The window's loop between the run's stretches, as the shell gives it its turns.
  QElapsedTimer sinceTurn;
  sinceTurn.start();
  AutoClick(p, random, [&] {
    if (sinceTurn.elapsed() < 30) return;
    QCoreApplication::processEvents();
    sinceTurn.restart();
  });
  return (reportOpened > 0 ? reportOpened : CpuSeconds()) - start;
}

std::string Givens(const Program& p) {
  return GridLine(p.grand.ThirdGrid);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  qt::SetUpApplication(app);
  int seeds = 11;
  std::string levels = "1234";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seeds" && i + 1 < argc) seeds = std::max(1, std::atoi(argv[++i]));
    else if (a == "--levels" && i + 1 < argc) levels = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--seeds N] [--levels 1234]\n", argv[0]);
      return 2;
    }
  }

  Online online;
  qt::MainWindow window;
  qt::Wire(window, online);
  window.show();
  (void)QTest::qWaitForWindowExposed(&window);
  // The report at the end of each run is a modal box: close it as soon as it opens.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      if (reportOpened == 0) reportOpened = CpuSeconds();
      box->close();
    }
  });
  closer.start(1);

  std::printf("%-6s %14s %14s %8s\n", "level", "window CPU", "headless CPU", "ratio");
  for (char l : levels) {
    const int level = l - '0';
    if (level < 1 || level > 4) continue;
    std::vector<double> inWindow, headless, ratios;
    int different = 0;
    for (int k = 0; k < seeds; ++k) {
      const std::uint64_t seed = 1 + static_cast<std::uint64_t>(k);
      // Which of the two runs comes first alternates, so that neither always finds the
      // caches warmed by the other.
      double w = 0, h = 0;
      std::string windowGrid, headlessGrid;
      for (int turn = 0; turn < 2; ++turn) {
        if ((turn + k) % 2 == 0) {
          BringTabToFront(window.program(), kTabFabrication);
          w = TimeRun(window.program(), level, seed);
          windowGrid = Givens(window.program());
        } else {
          HeadlessScreen screen;
          screen.onMessage = [](std::string_view) {
            if (reportOpened == 0) reportOpened = CpuSeconds();
          };
          Program p(screen);
          BringTabToFront(p, kTabFabrication);
          h = TimeRun(p, level, seed);
          headlessGrid = Givens(p);
        }
      }
      if (windowGrid != headlessGrid) ++different;
      inWindow.push_back(w);
      headless.push_back(h);
      ratios.push_back(w / h);
    }
    std::printf("%-6d %13.3fs %13.3fs %8.2f", level, Median(inWindow), Median(headless),
                Median(ratios));
    // The same seed must make the same grid on both screens, or the times compare two runs.
    if (different) std::printf("   (%d seeds made different grids)", different);
    std::printf("\n");
    std::fflush(stdout);
  }
  return 0;
}
