/*
 * Hands the window manager's delete request for the main window to a callback while a modal box
 * blocks it. The constructor looks up the two protocol atoms and registers the object as an
 * application-wide native event filter only when both are found. The destructor unregisters under
 * the same condition. The filter only watches and never consumes an event.
 */
#include "CloseWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#if TAVELO_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace tavelo::qt {

namespace {

#if TAVELO_HAVE_XCB
// Passes 1 as only_if_exists, so the atom is never created: an unknown name or a failed reply both
// give 0, which leaves the watch inactive.
std::uint32_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (!reply) return 0;
  const std::uint32_t atom = reply->atom;
  // XCB allocates the reply with malloc, so the caller frees it.
  std::free(reply);
  return atom;
}
#endif

}  // namespace

CloseWatch::CloseWatch(QWidget& window, std::function<void()> closeRequested)
    : window_(window), closeRequested_(std::move(closeRequested)) {
#if TAVELO_HAVE_XCB
  // qGuiApp is null without a QGuiApplication, and nativeInterface gives null off X11; either way
  // both atoms stay 0.
  if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr) {
    if (xcb_connection_t* connection = x11->connection()) {
      protocols_ = Atom(connection, "WM_PROTOCOLS");
      deleteWindow_ = Atom(connection, "WM_DELETE_WINDOW");
    }
  }
#endif
  if (protocols_ && deleteWindow_) QCoreApplication::instance()->installNativeEventFilter(this);
}

CloseWatch::~CloseWatch() {
  if (protocols_ && deleteWindow_ && QCoreApplication::instance())
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CloseWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#if TAVELO_HAVE_XCB
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The high bit of response_type marks events sent with SendEvent, as window manager messages
  // are, so it is masked before comparing.
  if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = static_cast<const xcb_client_message_event_t*>(message);
  // Only a 32-bit WM_PROTOCOLS message whose first word is WM_DELETE_WINDOW, sent to this window,
  // goes further.
  if (client->format != 32 || client->type != protocols_ ||
      client->data.data32[0] != deleteWindow_ || client->window != window_.winId())
    return false;
  // Only a blocked window needs this: an unblocked one gets its close event as usual.
  if (QGuiApplication::modalWindow() && closeRequested_) closeRequested_();
#else
  (void)eventType;
  (void)message;
#endif
  return false;  // Qt goes on with the event as it would
}

}  // namespace tavelo::qt
