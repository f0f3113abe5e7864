// Starting SDL's video side (refusing a silent fallback to no display) and its native windows.
#include "platform/sdl/video.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/sdl/native.h"
#include "platform/sdl/window_identity.h"
#include "platform/sdl/x11_errors.h"

namespace brixel::sdl {
namespace {

// Makes every page of the block present: in one call where the kernel offers it (a page fault every 4 KiB
// costs more), else by writing to each.
void populate_memory(void* block, std::size_t bytes) {
#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
  constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; an older kernel refuses it
#endif
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(block) / page * page;
  const auto end = reinterpret_cast<std::uintptr_t>(block) + bytes;
  if (madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) == 0) {
    return;
  }
#endif
  std::memset(block, 0xFF, bytes);
}

bool started = false;
// Where an SDL window keeps a pointer back to the layer's window.
constexpr const char* kNativeKey = "brixel.native";
void (*video_start_hook)() = nullptr;
// Read by wake() on any thread.
std::atomic<std::uint32_t> wake_type = 0;

// SDL falls back to a driver that shows nothing when no display answers; that is only wanted when asked for.
bool is_stand_in(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

bool asked_for(std::string_view driver) {
  const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (wanted == nullptr) {
    return false;
  }
  // The variable may list several drivers separated by commas.
  std::string_view list(wanted);
  while (!list.empty()) {
    const auto comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    if (name.size() == driver.size() && SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0) {
      return true;
    }
    if (comma == std::string_view::npos) {
      break;
    }
    list.remove_prefix(comma + 1);
  }
  return false;
}

bool has_variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

std::string no_display_reason(const char* sdl_error) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool has_display = has_variable("DISPLAY");
  const bool has_wayland = has_variable("WAYLAND_DISPLAY");
  if (!has_display && !has_wayland) {
    return "no display: DISPLAY and WAYLAND_DISPLAY are not set";
  }
  std::string reason = "no display: cannot reach";
  if (has_display) {
    reason += std::string(" the X display \"") + display + "\"";
  }
  if (has_wayland) {
    reason += std::string(has_display ? " nor" : "") + " the Wayland display \"" + wayland + "\"";
  }
  if (sdl_error != nullptr && sdl_error[0] != '\0') {
    reason += std::string(" (") + sdl_error + ")";
  }
  return reason;
}

// A window of fixed size says so the way its protocol expects, so that floating window managers keep it at
// that size: on Wayland a minimum and a maximum size equal to it, which SDL 2.26 leaves out for a window that
// is not resizable. Only once the window is shown: before, its toplevel does not exist and SDL drops them.
// (On X11 SDL's own size hints already say min = max.)
void keep_size_fixed(NativeWindow* window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string_view(driver) == "x11") {
    return;
  }
  const int asked_width = window->width * window->scale;
  const int asked_height = window->height * window->scale;
  SDL_SetWindowMinimumSize(window->window, asked_width, asked_height);
  SDL_SetWindowMaximumSize(window->window, asked_width, asked_height);
}

}  // namespace

std::uint32_t wake_event_type() {
  return wake_type.load();
}

bool video_started() {
  return started;
}

void call_when_video_starts(void (*hook)()) {
  video_start_hook = hook;
}

bool start_video(std::string& reason) {
  if (started) {
    return true;
  }
  // Closing the window is the program's decision (WM_CLOSE), not SDL's; SIGINT/SIGTERM still give SDL_QUIT.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A puzzle at rest should let the screen saver start.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Without a driver named by the user, try only the desktops the environment points at: SDL would otherwise
  // probe every driver (printing the failures of each) and end on one that shows nothing.
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (chosen == nullptr || chosen[0] == '\0') {
    const bool has_x11 = has_variable("DISPLAY");
    const bool has_wayland = has_variable("WAYLAND_DISPLAY");
    if (!has_x11 && !has_wayland) {
      reason = no_display_reason(nullptr);
      return false;
    }
    if (has_x11 != has_wayland) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, has_x11 ? "x11" : "wayland");
    }
  }
  // Our layer makes characters from key presses itself (TranslateMessage), never through the input method,
  // so the compose tables that SDL's X11 set-up has the input method read (a character at a time, some 9 ms
  // of every start) are left empty. A user's own XCOMPOSEFILE is kept.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  apply_program_class();
  watch_x11_errors();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = no_display_reason(SDL_GetError());
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || (is_stand_in(driver) && !asked_for(driver))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    reason = no_display_reason(nullptr);
    return false;
  }
  // On X11, a direct copy to the server: about 0.14 ms for the whole window, against several ms through the
  // software OpenGL path SDL would otherwise pick; the stand-in drivers tests use copy straight to memory.
  // Wayland has no such copy: its frames go through SDL's renderer, which SDL picks when nobody says
  // otherwise, as on any other driver. (Read when a window first asks for its surface.)
  if (std::string_view(driver) == "x11" || is_stand_in(driver)) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (wake_type.load() == 0) {
    const Uint32 type = SDL_RegisterEvents(1);
    wake_type.store(type == static_cast<Uint32>(-1) ? 0 : type);
  }
  started = true;
  if (video_start_hook != nullptr) {
    std::exchange(video_start_hook, nullptr)();
  }
  return true;
}

void stop_video() {
  if (started) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    started = false;
  }
}

NativeWindow* create_window(const std::string& title, int x, int y, bool default_position, int width,
                            int height, std::string& reason) {
  if (!started && !start_video(reason)) {
    return nullptr;
  }
  const int sdl_x = default_position ? SDL_WINDOWPOS_UNDEFINED : x;
  const int sdl_y = default_position ? SDL_WINDOWPOS_UNDEFINED : y;
  SDL_Window* window = SDL_CreateWindow(title.c_str(), sdl_x, sdl_y, width, height, SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    reason = std::string("cannot create a window: ") + SDL_GetError();
    return nullptr;
  }
  apply_program_icon(window);
  own_x11_window(window);
  auto* native = new NativeWindow;
  native->window = window;
  native->width = width;
  native->height = height;
  // Decided on the window itself: the desktop's settings come through its display connection. Still hidden,
  // so the change of size is never seen.
  native->scale = choose_window_scale(window, width, height);
  native->layout.scale = native->scale;
  if (native->scale > 1) {
    SDL_SetWindowSize(window, width * native->scale, height * native->scale);
  }
  SDL_SetWindowData(window, kNativeKey, native);
  return native;
}

void destroy_window(NativeWindow* window) {
  if (window == nullptr) {
    return;
  }
  forget_x11_window(window->window);
  SDL_DestroyWindow(window->window);
  delete window;
}

int window_scale(NativeWindow* window) {
  return window != nullptr ? window->scale : 1;
}

NativeWindow* native_window_from_id(std::uint32_t id) {
  SDL_Window* window = SDL_GetWindowFromID(id);
  return window != nullptr ? static_cast<NativeWindow*>(SDL_GetWindowData(window, kNativeKey)) : nullptr;
}

std::uint32_t window_id(NativeWindow* window) {
  return window ? SDL_GetWindowID(window->window) : 0;
}

void set_window_title(NativeWindow* window, const std::string& title) {
  if (window != nullptr) {
    SDL_SetWindowTitle(window->window, title.c_str());
  }
}

void show_window(NativeWindow* window) {
  if (window != nullptr) {
    SDL_ShowWindow(window->window);
    SDL_RestoreWindow(window->window);
    keep_size_fixed(window);
    // The frame memory shared with the X server is made now, with all its pages: the present that
    // UpdateWindow makes next then copies into memory that is already there.
    SDL_Surface* surface = window_surface(window);
    populate_memory(surface->pixels, static_cast<std::size_t>(surface->pitch) * surface->h);
  }
}

void set_window_background(NativeWindow* window, std::uint32_t xrgb) {
  if (window != nullptr) {
    window->margin_xrgb = xrgb & 0xFFFFFF;
  }
}

void hide_window(NativeWindow* window) {
  if (window != nullptr) {
    SDL_HideWindow(window->window);
  }
}

void minimize_window(NativeWindow* window) {
  if (window != nullptr) {
    SDL_ShowWindow(window->window);
    keep_size_fixed(window);
    SDL_MinimizeWindow(window->window);
  }
}

}  // namespace brixel::sdl
