// The running of the program's handlers: nested runs, the pump of events inside a long one,
// and a close asked for meanwhile, even under a box.
#include "MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMessageBox>
#include <stdexcept>

namespace tavelo::qt {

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

bool MainWindow::closing() {
  // A close asked for while a handler ran may still wait in the queue, behind a pump left out
  // (processEvents): it is taken now, before a box could open in front of it. User input stays
  // queued, as the box's own loop would leave it to the box.
  if (handlerDepth_ > 0 && !closePending_)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return closePending_;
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
