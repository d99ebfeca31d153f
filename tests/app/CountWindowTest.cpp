// The solution count beside the window's event loop: the thread that runs it, and a grid of the
// benchmark's hard set opened from a file, counted, and offered after "Solutions multiples !".

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <iostream>

#include "WindowFixture.h"
#include "app/qt/ThreadBackground.h"
#include "board/SolveHandlers.h"
#include "solver/ExactSolver.h"
#include "board/HintHandlers.h"

namespace tavelo::qt::testing {
namespace {

// Hands a function to the event loop, as the window does.
void PostToEventLoop(std::function<void()> f) {
  QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection);
}

TEST_F(WindowTest, TheBackgroundRunsTheLatestTaskAndItsEndOnTheEventLoop) {
  ThreadBackground background(PostToEventLoop);
  std::atomic<bool> firstRunning{false}, firstSawCancel{false};
  bool firstDone = false, secondDone = false, secondOnEventLoop = false;
  QThread* secondWorkThread = nullptr;
  // The first task holds its thread until it is cancelled, as a long count would.
  background.start(
      [&](const std::atomic<bool>& cancelled) {
        firstRunning = true;
        while (!cancelled) QThread::msleep(1);
        firstSawCancel = true;
      },
      [&] { firstDone = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return firstRunning.load(); }, 5000));
  background.start([&](const std::atomic<bool>&) { secondWorkThread = QThread::currentThread(); },
                   [&] {
                     secondDone = true;
                     secondOnEventLoop = QThread::currentThread() == qApp->thread();
                   });
  ASSERT_TRUE(QTest::qWaitFor([&] { return secondDone; }, 5000));
  EXPECT_TRUE(firstSawCancel);
  EXPECT_FALSE(firstDone);
  EXPECT_TRUE(secondOnEventLoop);
  EXPECT_NE(secondWorkThread, qApp->thread());

  // A task whose end is already on its way is dropped by a cancel that comes first.
  bool thirdDone = false;
  std::atomic<bool> thirdWorked{false};
  background.start([&](const std::atomic<bool>&) { thirdWorked = true; }, [&] { thirdDone = true; });
  while (!thirdWorked) QThread::msleep(1);  // no event loop: its end waits in the queue
  QThread::msleep(20);
  background.cancel();
  QTest::qWait(50);
  EXPECT_FALSE(thirdDone);
}

// A grid of the benchmark's hard set, which the count of an earlier version gave up on in the
// window: opened from a file, it is counted beside the event loop and its report says it has one
// solution while the board keeps its givens; after "Résoudre", where the cascade and its guess
// give up ("Solutions multiples !"), the one solution is offered and shown.
TEST_F(WindowTest, AHardGridOpenedFromAFileIsCountedAndItsSolutionOffered) {
  const auto hard = tavelo::testing::ReadLines(std::string(TAVELO_SOURCE_DIR) + "/bench/data/hard-nodes.txt");
  ASSERT_FALSE(hard.empty());
  const std::string puzzle = hard.front().substr(0, 256);
  const std::string solution = CountSolutions(puzzle).first;
  ASSERT_FALSE(solution.empty());

  QElapsedTimer clock;
  std::int64_t countedAfter = -1, reportAfter = -1;
  // When the count is known, seen from inside whatever event loop runs (the information run
  // lets events through as it goes).
  Repeatedly watch([&] {
    if (p().state.SolutionGivens != puzzle) return false;
    countedAfter = clock.elapsed();
    return true;
  }, 1);
  boxes.file(writeGrid("difficile.tvl16", puzzle));
  boxes.messageStartingWith("Les techniques et un essai ne suffisent pas",
                            [&] { reportAfter = clock.elapsed(); });
  clock.start();
  click(Ctl::Ouvre);
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 20000));
  ASSERT_FALSE(boxes.texts().empty());
  EXPECT_NE(boxes.texts().back().find("Cette grille a une seule solution."), std::string::npos);
  EXPECT_EQ(grid(), puzzle);
  // The count started at the load ends on the event loop and leaves the line empty (one
  // solution); the window never waited for it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return p().state.SolutionGivens == puzzle; }, 20000));
  EXPECT_EQ(p().state.SolutionCount, 1);
  EXPECT_FALSE(w().visible(Ctl::Indication));

  boxes.message(kMsgGuessing);
  boxes.message(kMsgNoGuess);
  boxes.message(kMsgOneSolution);  // answered Yes
  click(Ctl::Go);
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 20000));
  EXPECT_EQ(grid(), solution);
  // Times for docs/performance.md, not judged here: the count's end and the report, from the click.
  std::cout << "[ counted after ] " << countedAfter << " ms, [ report after ] " << reportAfter
            << " ms from the click on Charger\n";
}

}  // namespace
}  // namespace tavelo::qt::testing
