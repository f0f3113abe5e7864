// What the desktop says about the scale a window should be shown at: the environment, the X resource Xft.dpi
// and the display's DPI, cut to the usable part of the screen.
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/sdl/display_scale.h"
#include "platform/sdl/native.h"

namespace brixel::sdl {
namespace {

// The value of Xft.dpi among the resources the desktop set on the X server, when the window is on X11.
std::optional<std::string> xft_dpi([[maybe_unused]] SDL_Window* window) {
#if defined(BRIXEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
      info.info.x11.display == nullptr) {
    return std::nullopt;
  }
  // Read when the display was opened: no round trip to the server.
  const char* resources = XResourceManagerString(info.info.x11.display);
  if (resources == nullptr) {
    return std::nullopt;
  }
  constexpr std::string_view kName = "Xft.dpi:";
  std::string_view rest(resources);
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    if (line.substr(0, kName.size()) == kName) {
      const std::string_view value = line.substr(kName.size());
      return std::string(value.substr(std::min(value.size(), value.find_first_not_of(" \t"))));
    }
    if (end == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(end + 1);
  }
#endif
  return std::nullopt;
}

// Monitors often report a made-up physical size; only a DPI that is the same across and down, and within what
// screens have, is believed.
std::optional<float> display_dpi(int display) {
  float diagonal = 0;
  float across = 0;
  float down = 0;
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, &across, &down) != 0) {
    return std::nullopt;
  }
  if (!(across >= 50 && across <= 600 && down >= 50 && down <= 600) ||
      std::fabs(across - down) > 0.05f * std::fmax(across, down)) {
    return std::nullopt;
  }
  return (across + down) / 2;
}

}  // namespace

int choose_window_scale(SDL_Window* window, int width, int height) {
  ScaleInputs in;
  in.brixel_scale = std::getenv("BRIXEL_SCALE");
  in.gdk_scale = std::getenv("GDK_SCALE");
  in.xft_dpi = xft_dpi(window);
  const int display = SDL_GetWindowDisplayIndex(window);
  in.display_dpi = display_dpi(display);
  in.window_width = width;
  in.window_height = height;
  SDL_Rect usable{};
  if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0) {
    in.screen_width = usable.w;
    in.screen_height = usable.h;
  }
  const ScaleChoice choice = choose_scale(in);
  // Said once per run, not once per window.
  static bool warned = false;
  if (!choice.warnings.empty() && !warned) {
    warned = true;
    std::fputs(choice.warnings.c_str(), stderr);
  }
  return choice.factor;
}

}  // namespace brixel::sdl
