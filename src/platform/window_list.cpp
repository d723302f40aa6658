/*
 * Reads and drives the display's top-level windows through an X11Connection. Open succeeds only
 * when the root window carries a window-manager check and lists _NET_CLIENT_LIST among the
 * supported hints. entries turns that client list into switch entries with process id, taskbar
 * visibility and title. The other methods send client messages, either to the root window for the
 * window manager or to a window itself.
 */
#include "platform/window_list.h"

#include <unistd.h>

#include <algorithm>

#include "platform/x11_connection.h"

namespace qx {

namespace {

constexpr std::uint32_t kIconicState = 3;   // ICCCM WM_STATE / WM_CHANGE_STATE
constexpr std::uint32_t kSourcePager = 2;   // EWMH source indication: a pager

bool Contains(const std::vector<std::uint32_t>& items, std::uint32_t item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

std::string ThisMachine() {
  // The buffer starts zeroed and one byte is kept back, so the name stays terminated even when
  // gethostname truncates it.
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

}  // namespace

WindowList::WindowList(std::unique_ptr<X11Connection> x) : x_(std::move(x)) {}
WindowList::~WindowList() = default;

std::unique_ptr<WindowList> WindowList::Open(std::string& why) {
  auto x = X11Connection::Open(why);
  if (!x) return nullptr;
  const auto check = x->cardinals(x->root(), x->atom("_NET_SUPPORTING_WM_CHECK"));
  const auto supported = x->cardinals(x->root(), x->atom("_NET_SUPPORTED"));
  // Both are required: a root without the check property, or whose supported list lacks the client
  // list, gives no list to read.
  if (check.empty() || !Contains(supported, x->atom("_NET_CLIENT_LIST"))) {
    why = "No window manager keeps a list of windows (EWMH _NET_CLIENT_LIST) on this display.";
    return nullptr;
  }
  return std::unique_ptr<WindowList>(new WindowList(std::move(x)));
}

std::vector<SwitchEntry> WindowList::entries() {
  const xcb_atom_t pidAtom = x_->atom("_NET_WM_PID");
  const xcb_atom_t stateAtom = x_->atom("_NET_WM_STATE");
  const xcb_atom_t skipTaskbar = x_->atom("_NET_WM_STATE_SKIP_TASKBAR");
  const xcb_atom_t netName = x_->atom("_NET_WM_NAME");
  // A window's process id is one of the machine its client runs on: a window
  // of another machine, or one that does not say, gives none.
  const std::string machine = ThisMachine();
  std::vector<SwitchEntry> list;
  for (std::uint32_t window : x_->cardinals(x_->root(), x_->atom("_NET_CLIENT_LIST"))) {
    SwitchEntry entry;
    entry.window = window;
    const auto pid = x_->cardinals(window, pidAtom);
    if (!pid.empty() && x_->text(window, XCB_ATOM_WM_CLIENT_MACHINE) == machine)
      entry.pid = static_cast<pid_t>(pid.front());
    // Only a _NET_WM_STATE holding SKIP_TASKBAR hides a window; one without the property counts as
    // visible.
    entry.visible = !Contains(x_->cardinals(window, stateAtom), skipTaskbar);
    auto title = x_->text(window, netName);
    // _NET_WM_NAME first, then the older WM_NAME; with neither the title is empty.
    if (!title) title = x_->text(window, XCB_ATOM_WM_NAME);
    entry.title = title.value_or(std::string());
    list.push_back(std::move(entry));
  }
  return list;
}

void WindowList::minimize(std::uint32_t window) {
  // The iconic-state request goes to the root window, where the window manager acts on it.
  x_->sendToRoot(window, x_->atom("WM_CHANGE_STATE"), {kIconicState});
}

// Restoring is sent as an activation request; no separate message undoes the minimised state.
void WindowList::restore(std::uint32_t window) { activate(window); }

void WindowList::activate(std::uint32_t window) {
  // The data are the source (a pager), the current time as timestamp, and 0 for the currently
  // active window.
  x_->sendToRoot(window, x_->atom("_NET_ACTIVE_WINDOW"), {kSourcePager, XCB_CURRENT_TIME, 0});
}

bool WindowList::saveYourself(std::uint32_t window) {
  const xcb_atom_t protocols = x_->atom("WM_PROTOCOLS");
  const xcb_atom_t save = x_->atom("WM_SAVE_YOURSELF");
  // Only a window that lists WM_SAVE_YOURSELF among its protocols is sent the message; otherwise
  // nothing is sent and the answer is false.
  if (!Contains(x_->cardinals(window, protocols), save)) return false;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = protocols;
  event.data.data32[0] = save;
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(x_->connection(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&event));
  return true;
}

bool WindowList::minimized(std::uint32_t window) {
  const auto state = x_->cardinals(window, x_->atom("WM_STATE"));
  // The first value of WM_STATE is the state; a window without the property counts as not
  // minimised.
  return !state.empty() && state.front() == kIconicState;
}

bool WindowList::sync() { return x_->sync(); }

}  // namespace qx
