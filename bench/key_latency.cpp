// From a key at the X server to the window's repaint: presses a key through
// XTEST and waits for the DAMAGE extension to report that the window was
// drawn on, as a user's eye would. Prints each time in milliseconds.
//
// Usage: tobrin_key_latency TITLE KEY [COUNT [BURST]]
//   TITLE  the window's exact title (WM_NAME)
//   KEY    a keysym name's character ("5", "=") or "Return"
//   COUNT  keys to time (default 1; the first one as soon as the window has
//          been drawn, so that the first key after a start is timed then)
//   BURST  before timing, this many untimed presses of KEY as fast as the
//          server takes them (a long tape: "=" a hundred thousand times)
// A key is timed only once the window has been quiet for 100 ms, so that
// each time is one key's and not the tail of the one before.

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Own(T* reply) {
  return Reply<T>(reply, &std::free);
}

std::optional<xcb_window_t> FindWindow(xcb_connection_t* c, xcb_window_t under,
                                       const std::string& title) {
  auto name = Own(xcb_get_property_reply(
      c, xcb_get_property(c, 0, under, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
      nullptr));
  if (name && xcb_get_property_value_length(name.get()) == static_cast<int>(title.size()) &&
      std::memcmp(xcb_get_property_value(name.get()), title.data(), title.size()) == 0) {
    auto attributes =
        Own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, under), nullptr));
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) return under;
  }
  auto tree = Own(xcb_query_tree_reply(c, xcb_query_tree(c, under), nullptr));
  if (!tree) return std::nullopt;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    if (auto found = FindWindow(c, children[i], title)) return found;
  }
  return std::nullopt;
}

// The keycode that gives `keysym` without Shift, or with it (*shift set).
std::optional<xcb_keycode_t> KeycodeOf(xcb_connection_t* c, xcb_keysym_t keysym, bool* shift) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  auto map = Own(xcb_get_keyboard_mapping_reply(
      c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr));
  if (!map) return std::nullopt;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  const int per = map->keysyms_per_keycode;
  for (int level = 0; level < 2 && level < per; ++level) {
    for (int k = 0; k < count; ++k) {
      if (syms[k * per + level] == keysym) {
        *shift = level == 1;
        return static_cast<xcb_keycode_t>(setup->min_keycode + k);
      }
    }
  }
  return std::nullopt;
}

xcb_keycode_t ShiftKeycode(xcb_connection_t* c) {
  bool unused = false;
  return KeycodeOf(c, 0xffe1 /* Shift_L */, &unused).value_or(50);
}

void Press(xcb_connection_t* c, xcb_keycode_t key, bool shift, xcb_keycode_t shiftKey) {
  if (shift) xcb_test_fake_input(c, XCB_KEY_PRESS, shiftKey, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  if (shift) {
    xcb_test_fake_input(c, XCB_KEY_RELEASE, shiftKey, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }
  xcb_flush(c);
}

// Waits for the next damage report, up to `limit`; true if one came.
bool WaitDamage(xcb_connection_t* c, uint8_t damageEvent, xcb_damage_damage_t damage,
                Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      const bool damaged = (event->response_type & 0x7f) == damageEvent;
      std::free(event);
      if (damaged) {
        // Clears the window's damage so that the next drawing reports again.
        xcb_damage_subtract(c, damage, XCB_NONE, XCB_NONE);
        xcb_flush(c);
        return true;
      }
    }
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return false;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&fd, 1,
         static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) + 1);
  }
}

// Until the window has drawn nothing for `quiet`.
void Settle(xcb_connection_t* c, uint8_t damageEvent, xcb_damage_damage_t damage,
            Clock::duration quiet) {
  while (WaitDamage(c, damageEvent, damage, quiet)) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TITLE KEY [COUNT [BURST]]\n", argv[0]);
    return 2;
  }
  const std::string title = argv[1];
  const std::string keyName = argv[2];
  const int count = argc > 3 ? std::atoi(argv[3]) : 1;
  const long burst = argc > 4 ? std::atol(argv[4]) : 0;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  const xcb_query_extension_reply_t* damageExt = xcb_get_extension_data(c, &xcb_damage_id);
  if (!damageExt || !damageExt->present) {
    std::fprintf(stderr, "the X server has no DAMAGE extension\n");
    return 1;
  }
  std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  std::optional<xcb_window_t> window;
  for (int i = 0; i < 2000 && !window; ++i) {
    window = FindWindow(c, root, title);
    if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!window) {
    std::fprintf(stderr, "no window titled \"%s\"\n", title.c_str());
    return 1;
  }
  const xcb_keysym_t keysym = keyName == "Return" ? 0xff0d : static_cast<unsigned char>(keyName[0]);
  bool shift = false;
  const std::optional<xcb_keycode_t> key = KeycodeOf(c, keysym, &shift);
  if (!key) {
    std::fprintf(stderr, "no key gives \"%s\"\n", keyName.c_str());
    return 1;
  }
  const xcb_keycode_t shiftKey = ShiftKeycode(c);
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, *window, XCB_CURRENT_TIME);
  const xcb_damage_damage_t damage = xcb_generate_id(c);
  xcb_damage_create(c, damage, *window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
  xcb_flush(c);
  const uint8_t damageEvent = damageExt->first_event + XCB_DAMAGE_NOTIFY;

  if (burst > 0) {
    for (long i = 0; i < burst; ++i) {
      Press(c, *key, shift, shiftKey);
      // Drained now and then, so that the server's queue to us stays small.
      if (i % 256 == 0) Settle(c, damageEvent, damage, std::chrono::milliseconds(0));
    }
    Settle(c, damageEvent, damage, std::chrono::milliseconds(500));
  }
  // COUNT 0: only the burst; the caller waits for the program to be idle.
  for (int i = 0; i < count; ++i) {
    // The first key as a user types at once: as soon as the window has
    // been drawn (20 ms without drawing), not once the program is idle.
    Settle(c, damageEvent, damage, std::chrono::milliseconds(i == 0 && burst == 0 ? 20 : 100));
    const auto start = Clock::now();
    Press(c, *key, shift, shiftKey);
    if (!WaitDamage(c, damageEvent, damage, std::chrono::seconds(10))) {
      std::fprintf(stderr, "the window was not drawn after the key\n");
      return 1;
    }
    const std::chrono::duration<double, std::milli> took = Clock::now() - start;
    std::printf("%.3f\n", took.count());
    std::fflush(stdout);
  }
  xcb_damage_destroy(c, damage);
  xcb_disconnect(c);
  return 0;
}
