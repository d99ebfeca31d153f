// The screen interface on the real widgets: each control read and set by its design name, a
// control set by the logic raising no event.
#include "MainWindow.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

#include "WindowParts.h"

namespace tavelo::qt {

namespace {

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

}  // namespace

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
    layout_.relayout();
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
  if (c == Ctl::Form) return layout_.clientHeight() + kFrameHeight;
  if (c == Ctl::Memo) return layout_.memoHeight();
  if (const Control& k = control(c); k.widget) return k.widget->height();
  return 0;
}

void MainWindow::setHeight(Ctl c, int h) {
  FromLogic guard(settingFromLogic_);
  h = std::max(0, h);
  if (c == Ctl::Form) {
    layout_.setClientHeight(std::max(0, h - kFrameHeight));
  } else if (c == Ctl::Memo) {
    layout_.setMemoHeight(h);
  } else if (QWidget* w = widget(c)) {
    w->resize(w->width(), h);
  }
  layout_.relayout();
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

}  // namespace tavelo::qt
