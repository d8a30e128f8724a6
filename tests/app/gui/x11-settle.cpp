// x11-settle WINDOW: returns once the program that owns the window, and the window manager when
// there is one, have handled everything the X server had given them before. A round trip to
// each: the program answers the window manager's ping (_NET_WM_PING) from its event loop, which
// it runs even while it holds the user's input, and the window manager answers a request for a
// window's frame extents by setting them. What either did on the way (a move, a grab, a paint)
// is on the server by then, so a look at the window afterwards sees it. Exit 1 when one does not
// answer within 30 s.

#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kBound = std::chrono::seconds(30);

struct Free {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

xcb_atom_t atom(xcb_connection_t* x, const char* name) {
  const Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Waits for the first event that matches; false past the bound or when the connection breaks.
template <typename Matches>
bool awaitEvent(xcb_connection_t* x, Matches matches) {
  const auto deadline = Clock::now() + kBound;
  while (Clock::now() < deadline) {
    const Reply<xcb_generic_event_t> event(xcb_poll_for_event(x));
    if (event) {
      if (matches(*event)) return true;
      continue;
    }
    if (xcb_connection_has_error(x)) return false;
    // Nothing queued: wait for the connection to have something, a tenth of a second at most.
    pollfd connection{xcb_get_file_descriptor(x), POLLIN, 0};
    poll(&connection, 1, 100);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: x11-settle WINDOW\n");
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::stoul(argv[1], nullptr, 0));
  int screenNumber = 0;
  xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "x11-settle: no display\n");
    return 1;
  }
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(x));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;
  const xcb_atom_t protocols = atom(x, "WM_PROTOCOLS"), ping = atom(x, "_NET_WM_PING"),
                   requestExtents = atom(x, "_NET_REQUEST_FRAME_EXTENTS"), extents = atom(x, "_NET_FRAME_EXTENTS");

  // Answers to a ping go to the root window, for whoever listens there.
  const uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &rootEvents);

  // Twice: the program may answer the first in the same round of its event loop in which it
  // queues the input that came before, and takes that input only at the end of the round.
  for (uint32_t round = 1; round <= 2; ++round) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = ping;
    message.data.data32[1] = round;  // stands for the timestamp, which the answer carries back
    message.data.data32[2] = window;
    xcb_send_event(x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(x);
    const bool answered = awaitEvent(x, [&](const xcb_generic_event_t& event) {
      if ((event.response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
      const auto& answer = reinterpret_cast<const xcb_client_message_event_t&>(event);
      return answer.window == root && answer.data.data32[0] == ping && answer.data.data32[1] == round &&
             answer.data.data32[2] == window;
    });
    if (!answered) {
      std::fprintf(stderr, "x11-settle: the program of window 0x%x does not answer a ping\n", window);
      return 1;
    }
  }

  // No window manager has announced itself: nobody else to wait for.
  const Reply<xcb_get_property_reply_t> announced(xcb_get_property_reply(
      x, xcb_get_property(x, 0, root, atom(x, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr));
  if (!announced || xcb_get_property_value_length(announced.get()) == 0) {
    xcb_disconnect(x);
    return 0;
  }

  // A window of our own, never shown, whose frame extents the window manager is asked for.
  const xcb_window_t probe = xcb_generate_id(x);
  const uint32_t probeEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(x, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &probeEvents);
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = probe;
  request.type = requestExtents;
  xcb_send_event(x, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(x);
  const bool answered = awaitEvent(x, [&](const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    return change.window == probe && change.atom == extents;
  });
  xcb_disconnect(x);
  if (!answered) {
    std::fprintf(stderr, "x11-settle: the window manager does not answer a request for frame extents\n");
    return 1;
  }
  return 0;
}
