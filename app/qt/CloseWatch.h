#pragma once
#include <QAbstractNativeEventFilter>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace tavelo::qt {

// The window manager's close request (the title bar's close button) for a window that a modal
// box blocks: Qt drops it, so that a close sent while the program was busy, and received only
// once a box had opened, would be lost and the window stay. This watch sees the request as the
// X server delivers it and hands it on. Elsewhere than on X11 it does nothing.
class CloseWatch final : public QAbstractNativeEventFilter {
 public:
  CloseWatch(QWidget& window, std::function<void()> closeRequested);
  ~CloseWatch() override;
  CloseWatch(const CloseWatch&) = delete;
  CloseWatch& operator=(const CloseWatch&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QWidget& window_;
  std::function<void()> closeRequested_;
  std::uint32_t protocols_ = 0, deleteWindow_ = 0;  // the atoms, 0 when not on X11
};

}  // namespace tavelo::qt
