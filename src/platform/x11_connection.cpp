/*
 * Opens and owns one XCB connection to the screen $DISPLAY names, refusing first on a Wayland
 * session or when there is no display. Its helpers wrap the round trips the desktop code needs:
 * interning atoms, reading 32-bit and 8-bit properties, sending client messages to the root window
 * and waiting for the server. Each XCB reply is malloc'ed, so it is held in a unique_ptr that
 * frees it with std::free.
 */
#include "platform/x11_connection.h"

#include <cstdlib>
#include <cstring>

namespace qx {

namespace {

// XCB hands out replies allocated with malloc, so the deleter is std::free rather than delete.
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

bool WaylandSession() {
  const char* type = std::getenv("XDG_SESSION_TYPE");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Either sign is enough: XDG_SESSION_TYPE equal to "wayland", or a WAYLAND_DISPLAY that is set
  // and non-empty whatever the session type says.
  return (type && std::strcmp(type, "wayland") == 0) || (wayland && *wayland);
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::Open(std::string& why) {
  // On a Wayland session $DISPLAY may name XWayland, whose root window and
  // window list the compositor neither shows nor keeps: saying so beats
  // changing what nobody sees.
  if (WaylandSession()) {
    why = "This needs an X11 session; this is a Wayland session.";
    return nullptr;
  }
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    why = "There is no X11 display (DISPLAY is not set).";
    return nullptr;
  }
  int screenNumber = 0;
  // xcb_connect returns a connection object even when it fails, so the error is checked on it and
  // the object is still disconnected.
  xcb_connection_t* c = xcb_connect(display, &screenNumber);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    why = std::string("Cannot connect to the X11 display \"") + display + "\".";
    return nullptr;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  // Steps through the roots up to the screen number xcb_connect parsed from DISPLAY; ":0.1" gives
  // 1, one step. If the list runs out first, rem is 0 and the open fails.
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) {
    xcb_disconnect(c);
    why = std::string("The X11 display \"") + display + "\" has no such screen.";
    return nullptr;
  }
  return std::unique_ptr<X11Connection>(new X11Connection(c, it.data));
}

X11Connection::~X11Connection() { xcb_disconnect(connection_); }

xcb_atom_t X11Connection::atom(const char* name) {
  // only_if_exists is 0, so the server creates the atom when it lacks one; a failed request gives
  // XCB_ATOM_NONE.
  auto reply = Owned(xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<std::uint32_t> X11Connection::cardinals(xcb_window_t window, xcb_atom_t property) {
  auto reply = Owned(xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
      nullptr));
  if (!reply || reply->format != 32) return {};
  const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // The value length is in bytes, so it is divided by four: a 12-byte value gives 3 items.
  return {items, items + xcb_get_property_value_length(reply.get()) / 4};
}

std::optional<std::string> X11Connection::text(xcb_window_t window, xcb_atom_t property) {
  auto reply = Owned(xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 14),
      nullptr));
  // A missing property comes back with type NONE, which tells it apart from an empty string;
  // anything not 8-bit is refused.
  if (!reply || reply->format != 8 || reply->type == XCB_ATOM_NONE) return std::nullopt;
  const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return std::string(bytes, xcb_get_property_value_length(reply.get()));
}

void X11Connection::sendToRoot(xcb_window_t window, xcb_atom_t type,
                               std::initializer_list<std::uint32_t> data) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = type;
  std::size_t i = 0;
  for (std::uint32_t item : data) event.data.data32[i++] = item;
  // The event is value-initialized, so data items not given stay zero. The substructure masks
  // deliver it to the client selecting them on the root, which is where a window manager listens.
  xcb_send_event(connection_, 0, root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
}

bool X11Connection::sync() {
  // GetInputFocus is a cheap request with a reply. Once its reply arrives, every earlier request
  // on the connection has been handled; the reply itself is freed at once.
  free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  return xcb_connection_has_error(connection_) == 0;
}

}  // namespace qx
