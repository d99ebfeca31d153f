#include "KeyQueue.h"

#include <QtGui/qguiapplication_platform.h>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstring>

#include "CellWidget.h"

#if TAVELO_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace tavelo::qt {

namespace {

// How long keys typed before a box had the keyboard wait for it: a desktop that never gives
// the box the keyboard must not keep them going round for ever (Qt then drops them, as before).
constexpr int kWaitForTheBoxMs = 2000;

// The board's keys: what a cell takes (its symbols, the keys that erase, F2, the arrows, Home
// and End); the box keeps the rest, Enter and Escape first.
bool ForTheBoard(const QKeyEvent& key) {
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_F2:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      break;
  }
  const QString text = key.text();
  return text.size() == 1 && text[0].unicode() < 0x80 &&
         IsCellCharacter(static_cast<char>(text[0].unicode()));
}

bool InWindow(QObject* watched, const QWidget& window) {
  if (watched == window.windowHandle()) return true;
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget && widget->window() == &window;
}

}  // namespace

KeyQueue::KeyQueue(QWidget& window) : window_(window) {
  qApp->installEventFilter(this);
#if TAVELO_HAVE_XCB
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
    connection_ = x11->connection();
  if (connection_) QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

KeyQueue::~KeyQueue() {
  if (connection_ && QCoreApplication::instance())
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

QWidget* KeyQueue::boxOverBoard() const {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || box->parentWidget() != &window_) return nullptr;
  // The window keeps its focus widget while a box has the keyboard.
  if (!dynamic_cast<CellWidget*>(window_.focusWidget())) return nullptr;
  return box;
}

bool KeyQueue::typedAhead(const QKeyEvent& key) {
  const std::uint8_t kind = key.type() == QEvent::KeyPress ? 2 : 3;
  const auto it = std::find_if(typedAhead_.begin(), typedAhead_.end(), [&](const TypedAhead& t) {
    return t.time == key.timestamp() && t.code == key.nativeScanCode() && t.kind == kind;
  });
  if (it == typedAhead_.end()) return false;
  typedAhead_.erase(it);
  return true;
}

bool KeyQueue::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || event == handingOn_) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  const bool ahead = !typedAhead_.empty() && typedAhead(key);
  if (boxOverBoard()) {
    if (!ahead && !ForTheBoard(key)) return false;  // the box's own key
  } else if (keys_.empty() || delivering_ || !InWindow(watched, window_)) {
    return false;
  }
  // Kept once, wherever Qt shows it first (the window, then its focus widget).
  keys_.push_back({type, key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                   key.nativeModifiers(), key.text(), key.isAutoRepeat(),
                   static_cast<quint16>(key.count())});
  return true;
}

void KeyQueue::deliver() {
  if (delivering_) return;
  delivering_ = true;
  while (!keys_.empty()) {
    const Key k = keys_.front();
    keys_.pop_front();
    QWidget* target = window_.focusWidget();
    if (!target) continue;
    QKeyEvent event(k.type, k.key, k.modifiers, k.scanCode, k.virtualKey, k.nativeModifiers, k.text,
                    k.autoRepeat, k.count);
    handingOn_ = &event;
    QCoreApplication::sendEvent(target, &event);
    handingOn_ = nullptr;
  }
  delivering_ = false;
}

void KeyQueue::sendHeldKeys() {
#if TAVELO_HAVE_XCB
  if (held_.empty()) return;
  auto* connection = static_cast<xcb_connection_t*>(connection_);
  for (const auto& event : held_) {
    xcb_send_event(connection, 0,
                   reinterpret_cast<const xcb_key_press_event_t*>(event.data())->event, 0,
                   event.data());
    ++roundTrips_;
  }
  held_.clear();
  xcb_flush(connection);
#endif
}

bool KeyQueue::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#if TAVELO_HAVE_XCB
  if (!connection_ || eventType != "xcb_generic_event_t") return false;
  auto* generic = static_cast<xcb_generic_event_t*>(message);
  const std::uint8_t kind = generic->response_type & 0x7f;
  if (kind == XCB_FOCUS_IN) {
    // The box takes the keyboard: the keys held meanwhile go round the server once more, and
    // come back once Qt gives keys to the box.
    const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
    if (!held_.empty() && focus->event == boxId_ && focus->detail != XCB_NOTIFY_DETAIL_POINTER)
      sendHeldKeys();
    return false;
  }
  if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
  auto* key = static_cast<xcb_key_press_event_t*>(message);
  const QWindow* main = window_.windowHandle();
  if (!main || !main->handle()) return false;
  const auto mainId = static_cast<xcb_window_t>(main->winId());
  // One of ours back from the server (the server marks what a client sent): it goes on.
  if ((generic->response_type & 0x80) && roundTrips_ > 0) {
    --roundTrips_;
    return false;
  }
  QWidget* box = boxOverBoard();
  if (box && box != box_) {
    box_ = box;
    boxSince_.start();
    const QWindow* boxWindow = box->windowHandle();
    boxId_ = boxWindow && boxWindow->handle() ? static_cast<std::uint32_t>(boxWindow->winId()) : 0;
  }
  // The server sends keys to the window the box blocks until the box has the keyboard: Qt
  // would drop them. They are held until the box takes the keyboard (or, on a desktop that
  // never gives it, for a while), and the keys after them wait behind them.
  if ((box && key->event == mainId && boxSince_.elapsed() < kWaitForTheBoxMs) || !held_.empty()) {
    if (key->event == mainId) {
      if (typedAhead_.size() > 256) typedAhead_.erase(typedAhead_.begin());
      typedAhead_.push_back({key->time, key->detail, kind});
    }
    if (held_.empty()) QTimer::singleShot(kWaitForTheBoxMs, this, [this] { sendHeldKeys(); });
    std::array<char, 32> copy;
    std::memcpy(copy.data(), key, copy.size());
    held_.push_back(copy);
    return true;
  }
  if (roundTrips_ > 0) {
    // Behind the keys still on their way, so that none overtakes another.
    auto* connection = static_cast<xcb_connection_t*>(connection_);
    xcb_send_event(connection, 0, key->event, 0, reinterpret_cast<const char*>(key));
    xcb_flush(connection);
    ++roundTrips_;
    return true;
  }
  // A box just gone: what the server still sends to its window is the board's.
  if (!box && boxId_ && key->event == boxId_) {
    const auto windows = QGuiApplication::allWindows();
    const bool gone = std::none_of(windows.begin(), windows.end(), [&](const QWindow* w) {
      return w->handle() && w->winId() == boxId_;
    });
    if (gone) key->event = mainId;
  }
#else
  (void)eventType;
  (void)message;
#endif
  return false;
}

}  // namespace tavelo::qt
