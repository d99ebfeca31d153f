// The cost of redrawing the board in the real window (Qt's offscreen platform unless another
// is asked for): every cell changing, nothing changing, and one cell changing. A refresh is
// the board drawn into its views and one turn of the window's event loop, as between two
// stretches of a long run, and so the painting of what changed.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <cstdlib>

#include "board/BoardView.h"
#include "app/qt/Application.h"
#include "app/qt/MainWindow.h"
#include "app/qt/Wiring.h"
#include "model/BoardState.h"
#include "model/GridOperations.h"
#include "online/Online.h"
#include "board/StepHandlers.h"
#include "tests/support/ExactCover.h"
#include "tests/support/TestProgram.h"

namespace {

using namespace tavelo;

struct Board {
  Online online;
  qt::MainWindow window;
  std::string solution;
  Board() {
    qt::Wire(window, online);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QTest::qWait(50);
    solution = *testing::FirstSolution(testing::OwnGrid("own-givens0.txt", 0));
  }
  Program& p() { return window.program(); }
  // The solution as values, or every cell open with its 16 candidates.
  void solved() {
    for (int i = 0; i < kCells; ++i) PlaceSymbol(p().grand.WorkGrid[i], solution[i]);
  }
  void open() {
    for (Cell& c : p().grand.WorkGrid) {
      c.value = 0;
      c.candidateCount = 16;
    }
    ResetCandidates(p());
  }
  // The other of the two boards than last time: every cell changes at each call.
  void flip() {
    showsValues = !showsValues;
    if (showsValues) {
      solved();
    } else {
      open();
    }
  }
  bool showsValues = false;
};

Board& TheBoard() {
  static Board board;
  return board;
}

void RefreshBoard(Program& p, bool showCandidates) {
  DrawBoard(p, showCandidates);
  QCoreApplication::processEvents();
}

void BM_RefreshBoardEveryCellChanges(benchmark::State& state) {
  Board& b = TheBoard();
  const long paintsBefore = qt::CellWidget::paintCount;
  for (auto _ : state) {
    state.PauseTiming();
    b.flip();
    state.ResumeTiming();
    RefreshBoard(b.p(), true);
  }
  state.counters["cells painted per refresh"] = benchmark::Counter(
      static_cast<double>(qt::CellWidget::paintCount - paintsBefore) / state.iterations());
}
BENCHMARK(BM_RefreshBoardEveryCellChanges)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A full refresh of the board at a zoom (the argument, in percent): every cell changing, then
// the whole board painted into a picture of its size, so that the painting is measured on
// every platform (the offscreen one leaves most of a window's own painting out).
void BM_FullRefreshAtZoom(benchmark::State& state) {
  Board& b = TheBoard();
  b.window.setZoomPercent(static_cast<int>(state.range(0)));
  QWidget* fond = b.window.widget(Ctl::Fond);
  QImage picture(fond->size(), QImage::Format_RGB32);
  const long paintsBefore = qt::CellWidget::paintCount;
  for (auto _ : state) {
    state.PauseTiming();
    b.flip();
    state.ResumeTiming();
    RefreshBoard(b.p(), true);
    fond->render(&picture);
  }
  state.counters["cell size"] = fond->findChild<qt::CellWidget*>()->width();
  state.counters["cells painted per refresh"] = benchmark::Counter(
      static_cast<double>(qt::CellWidget::paintCount - paintsBefore) / state.iterations());
  b.window.setZoomPercent(100);
}
BENCHMARK(BM_FullRefreshAtZoom)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RefreshBoardNothingChanges(benchmark::State& state) {
  Board& b = TheBoard();
  b.solved();
  RefreshBoard(b.p(), true);
  const long paintsBefore = qt::CellWidget::paintCount;
  for (auto _ : state) RefreshBoard(b.p(), true);
  state.counters["cells painted per refresh"] = benchmark::Counter(
      static_cast<double>(qt::CellWidget::paintCount - paintsBefore) / state.iterations());
}
BENCHMARK(BM_RefreshBoardNothingChanges)->Unit(benchmark::kMicrosecond);

void BM_OneCellChanges(benchmark::State& state) {
  Board& b = TheBoard();
  b.solved();
  RefreshBoard(b.p(), true);
  CellView& view = b.window.cellView(100);
  bool big = false;
  for (auto _ : state) {
    big = !big;
    view.setText(big ? "A" : "123456789ABCDEFG");
    view.setFontSize(big ? ValueFontSize : CandidateFontSize);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_OneCellChanges)->Unit(benchmark::kMicrosecond);

// Painting the whole board at once (every cell's paint event, synchronously): its values, every
// cell with its 16 candidates, or every cell with a few candidates (about six, varying).
void BM_PaintBoard(benchmark::State& state) {
  Board& b = TheBoard();
  const int kind = static_cast<int>(state.range(0));
  if (kind == 0) {
    b.solved();
  } else {
    b.open();
  }
  if (kind == 2) {
    for (int i = 0; i < kCells; ++i) {
      Cell& c = b.p().grand.WorkGrid[i];
      std::string some;
      for (int k = 1; k <= 16; ++k)
        if ((i * 7 + k * 5) % 16 < 6) some += SymbolChar(k);
      c.candidateString = some;
      c.candidateCount = static_cast<int>(some.size());
    }
  }
  RefreshBoard(b.p(), true);
  // Rendered into an image: the offscreen platform may leave a repaint of the window undone.
  QWidget* board = b.window.widget(Ctl::Fond);
  QImage image(board->size(), QImage::Format_ARGB32_Premultiplied);
  board->render(&image);
  const long paintsBefore = qt::CellWidget::paintCount;
  for (auto _ : state) board->render(&image);
  state.counters["cells painted"] = benchmark::Counter(
      static_cast<double>(qt::CellWidget::paintCount - paintsBefore) / state.iterations());
}
BENCHMARK(BM_PaintBoard)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Taking the board in the window: the views are read through the screen interface.
void BM_CaptureBoard(benchmark::State& state) {
  Board& b = TheBoard();
  b.solved();
  RefreshBoard(b.p(), true);
  BoardState s;
  for (auto _ : state) {
    Capture(b.p(), s);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_CaptureBoard)->Unit(benchmark::kMicrosecond);

// Putting back a board whose 256 views all differ from the window's (values against
// candidates), with the turn of the event loop that paints them, as undo does; and a board equal
// to the window's.
void BM_RestoreBoardEveryCellChanges(benchmark::State& state) {
  Board& b = TheBoard();
  b.solved();
  RefreshBoard(b.p(), true);
  const BoardState solved = Capture(b.p());
  b.open();
  RefreshBoard(b.p(), true);
  const BoardState open = Capture(b.p());
  bool values = false;
  for (auto _ : state) {
    values = !values;
    Restore(b.p(), values ? solved : open);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_RestoreBoardEveryCellChanges)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RestoreBoardNothingChanges(benchmark::State& state) {
  Board& b = TheBoard();
  const BoardState s = Capture(b.p());
  for (auto _ : state) Restore(b.p(), s);
}
BENCHMARK(BM_RestoreBoardNothingChanges)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  tavelo::qt::SetUpApplication(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
