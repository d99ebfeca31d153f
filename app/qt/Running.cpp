// The running of the program's handlers: nested runs, the pump of events inside a long one,
// and a close asked for meanwhile, even under a box.
#include "Running.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <QMessageBox>
#include <stdexcept>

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
  // A close asked for while a handler ran may still wait in the queue, behind a pump left out
  // (processEvents): it is taken now, before a box could open in front of it. User input stays
  // queued, as the box's own loop would leave it to the box.
  if (handlerDepth_ > 0 && !closePending_)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return closePending_;
}

void HandlerRunner::processEvents() {
  // Long operations pump after every board refresh, hundreds of times a second during a
  // generator run, and each pump repaints what changed since the last. A pump less than 33 ms
  // after the last one is left out: the window still follows the run and answers the user about
  // thirty times a second, and what changed meanwhile is painted at the next pump or when the
  // operation returns to the event loop.
  if (lastPump_.isValid() && lastPump_.elapsed() < 33) return;
  afterEach_();
  QCoreApplication::processEvents();
  lastPump_.restart();
}


}  // namespace tavelo::qt
