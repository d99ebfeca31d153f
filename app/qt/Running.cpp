// The running of the program's handlers: nested runs under a box, the stretches of a long run,
// and a close asked for meanwhile, even under a box.
#include "Running.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QDialog>
#include <QWidget>
#include <QMessageBox>
#include <stdexcept>

#include "board/LongRun.h"
#include "board/SolveRun.h"
#include "model/Program.h"

namespace tavelo::qt {

HandlerRunner::HandlerRunner(QWidget& window, std::function<void()> afterEach)
    : window_(window), afterEach_(std::move(afterEach)) {}

void HandlerRunner::run(const std::function<void(Program&)>& handler) {
  ++handlerDepth_;
  try {
    handler(*program_);
    // A solve that this handler released goes on now, as the outermost handler's sequel.
    if (handlerDepth_ == 1) GoOnWithSolve(*program_);
  } catch (const std::exception& e) {
    QMessageBox::critical(&window_, QStringLiteral("Tavelo"), QString::fromUtf8(e.what()));
  }
  --handlerDepth_;
  afterEach_();
  if (handlerDepth_ == 0) goOnWithLongRuns();
  if (handlerDepth_ == 0 && closePending_) {
    // The close asked for while a handler ran: now that the outermost one has returned.
    closePending_ = false;
    QMetaObject::invokeMethod(
        &window_, [this] { window_.close(); }, Qt::QueuedConnection);
  }
}

bool HandlerRunner::closeAsked() {
  if (closeQuery_) closeQuery_(*program_);
  if (handlerDepth_ > 0) {
    // A handler is still running (a step released just now, a box, a long operation): the
    // window goes once it has returned, never under its feet. A box it has open is answered
    // as cancelled, and it opens no other, so that nothing holds the window open.
    closePending_ = true;
    dismissBox();
    return false;
  }
  return true;
}

void HandlerRunner::dismissBox() {
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &window_)
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
}

void HandlerRunner::closeRequestedUnderBox() {
  // What closeEvent would have done, had Qt not dropped the request for the blocked window.
  if (closePending_) return;
  if (closeQuery_) closeQuery_(*program_);
  closePending_ = true;
  dismissBox();
  if (handlerDepth_ == 0) {
    // A box of no handler (a dialog of the window's own): the window goes once it has.
    QMetaObject::invokeMethod(
        &window_,
        [this] {
          closePending_ = false;
          window_.close();
        },
        Qt::QueuedConnection);
  }
}

bool HandlerRunner::closing() {
  // A close asked for while a handler ran (a stretch of a long run) may still wait in the
  // queue: it is taken now, before a box could open in front of it. User input stays queued, as
  // the box's own loop would leave it to the box.
  if (handlerDepth_ > 0 && !closePending_)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return closePending_;
}

void HandlerRunner::goOnWithLongRuns() {
  if (stretchQueued_ || !program_ || !LongRunWaiting(*program_)) return;
  stretchQueued_ = true;
  // A timer rather than a posted call: the window's other timers (the clock, a test's) and its
  // input get their turn before the next stretch, however long the run goes on.
  QTimer::singleShot(1, Qt::PreciseTimer, &window_, [this] {
    stretchQueued_ = false;
    run([this](Program& p) { stretch(p); });
  });
}

void HandlerRunner::stretch(Program& p) {
  // A generator run pauses hundreds of times a second, and every return to the event loop
  // repaints what changed. The run goes on through its pauses for about 30 ms: the window still
  // follows it and answers the user about thirty times a second.
  QElapsedTimer time;
  time.start();
  do {
    GoOnWithLongRun(p);
  } while (LongRunWaiting(p) && !closePending_ && time.elapsed() < 30);
}


}  // namespace tavelo::qt
