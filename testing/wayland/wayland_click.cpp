// A player's mouse on a wlroots compositor (sway, cage) with no input devices: clicks through a virtual
// pointer.
//
// Usage: wayland_click WIDTH HEIGHT X Y [X Y]...
// Presses and releases the left button at each (X, Y) of a layout WIDTH x HEIGHT pixels large. The virtual
// pointer gives the seat its pointer; the program waits a little after making it, so that clients have bound
// their own pointer before the first press, and after the last click, so that it is delivered before the
// device goes. Exit status 0 when every click was sent, 1 with a line on stderr otherwise.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The two interfaces of the wlroots virtual-pointer protocol, version 1, written out as libwayland's tables
// (the protocol's own generated code is not packaged). Request order and signatures follow the protocol.
extern const wl_interface virtual_pointer_interface;

const wl_interface* const manager_create_types[] = {&wl_seat_interface, &virtual_pointer_interface};
const wl_interface* const no_types[] = {nullptr, nullptr, nullptr, nullptr, nullptr};

const wl_message manager_requests[] = {
    {"create_virtual_pointer", "?on", const_cast<const wl_interface**>(manager_create_types)},
};
const wl_interface manager_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 1, manager_requests, 0, nullptr};

const wl_message pointer_requests[] = {
    {"motion", "uff", const_cast<const wl_interface**>(no_types)},
    {"motion_absolute", "uuuuu", const_cast<const wl_interface**>(no_types)},
    {"button", "uuu", const_cast<const wl_interface**>(no_types)},
    {"axis", "uuf", const_cast<const wl_interface**>(no_types)},
    {"frame", "", const_cast<const wl_interface**>(no_types)},
};
constexpr std::uint32_t kMotionAbsolute = 1;
constexpr std::uint32_t kButton = 2;
constexpr std::uint32_t kFrame = 4;
const wl_interface virtual_pointer_interface = {"zwlr_virtual_pointer_v1", 1, 5,
                                                pointer_requests,          0, nullptr};

struct Globals {
  wl_seat* seat = nullptr;
  wl_proxy* manager = nullptr;
};

void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, manager_interface.name) == 0) {
    globals->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &manager_interface, 1));
  }
}

void on_global_remove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener registry_listener = {on_global, on_global_remove};

std::uint32_t now_ms() {
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

void pause_ms(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || (argc - 3) % 2 != 0) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT X Y [X Y]...\n", argv[0]);
    return 1;
  }
  const auto width = static_cast<std::uint32_t>(std::atoi(argv[1]));
  const auto height = static_cast<std::uint32_t>(std::atoi(argv[2]));
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "wayland_click: cannot reach the Wayland display\n");
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, &globals);
  wl_display_roundtrip(display);
  if (globals.manager == nullptr) {
    std::fprintf(stderr, "wayland_click: the compositor offers no virtual pointer\n");
    return 1;
  }
  wl_proxy* pointer = wl_proxy_marshal_flags(globals.manager, 0, &virtual_pointer_interface,
                                             wl_proxy_get_version(globals.manager), 0, globals.seat, nullptr);
  wl_display_roundtrip(display);
  // Clients learn of the seat's new pointer and bind theirs.
  pause_ms(400);
  const std::uint32_t version = wl_proxy_get_version(pointer);
  for (int i = 3; i + 1 < argc; i += 2) {
    const auto x = static_cast<std::uint32_t>(std::atoi(argv[i]));
    const auto y = static_cast<std::uint32_t>(std::atoi(argv[i + 1]));
    wl_proxy_marshal_flags(pointer, kMotionAbsolute, nullptr, version, 0, now_ms(), x, y, width, height);
    wl_proxy_marshal_flags(pointer, kFrame, nullptr, version, 0);
    wl_display_roundtrip(display);
    pause_ms(50);
    for (std::uint32_t state : {1u, 0u}) {  // pressed, released
      wl_proxy_marshal_flags(pointer, kButton, nullptr, version, 0, now_ms(), std::uint32_t{BTN_LEFT}, state);
      wl_proxy_marshal_flags(pointer, kFrame, nullptr, version, 0);
      wl_display_roundtrip(display);
      pause_ms(40);
    }
  }
  pause_ms(300);
  const int error = wl_display_get_error(display);
  wl_display_disconnect(display);
  if (error != 0) {
    std::fprintf(stderr, "wayland_click: the compositor refused the clicks (error %d)\n", error);
    return 1;
  }
  return 0;
}
