#pragma once
#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

class QKeyEvent;
class QWidget;

namespace tavelo::qt {

// The keys a player types for the board while a box of the window is up over it: kept, and
// handed to the board in the order they were typed once the handler that opened the box is
// over, so that typing on after a refused symbol neither loses the next keys nor types them
// into the box. A box over the board is one of the window's message boxes opened while a cell
// had the keyboard.
//
// The box answers its own keys (Enter, Escape, Space, Tab, anything with Ctrl or Alt); the
// board's keys (a cell's symbols, the keys that erase, F2, the arrows, Home and End) typed in
// it are kept. Keys typed before the box could take the keyboard are all the board's: on X11
// the server sends them to the window the box blocks, where Qt would drop them, so they go
// round the server again until the box has the keyboard, and are then kept whatever they are.
class KeyQueue final : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit KeyQueue(QWidget& window);
  ~KeyQueue() override;
  KeyQueue(const KeyQueue&) = delete;
  KeyQueue& operator=(const KeyQueue&) = delete;

  // The keys kept go to the widget that has the window's keyboard, in order (called once no
  // handler runs any more). A key handed on may open another box: the keys typed under it join
  // the end of the queue.
  void deliver();

  bool eventFilter(QObject* watched, QEvent* event) override;
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  struct Key {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode, virtualKey, nativeModifiers;
    QString text;
    bool autoRepeat;
    quint16 count;
  };
  // The window's message box up over the board, if any.
  QWidget* boxOverBoard() const;
  bool typedAhead(const QKeyEvent& key);

  QWidget& window_;
  std::deque<Key> keys_;
  const QKeyEvent* handingOn_ = nullptr;  // the key deliver() is giving the board
  bool delivering_ = false;

  // X11: the keys the server sent to the window the box blocks, held until the box has the
  // keyboard (32 bytes each, as the server sent them); the keys sent round the server and not
  // back yet; the keys typed before the box had the keyboard (their time, key code and kind);
  // the box they wait for.
  void sendHeldKeys();
  void* connection_ = nullptr;  // the X server's, when the window runs on X11
  std::vector<std::array<char, 32>> held_;
  int roundTrips_ = 0;
  struct TypedAhead {
    std::uint32_t time;
    std::uint8_t code, kind;
  };
  std::vector<TypedAhead> typedAhead_;
  QPointer<QWidget> box_;
  QElapsedTimer boxSince_;
  std::uint32_t boxId_ = 0;
};

}  // namespace tavelo::qt
