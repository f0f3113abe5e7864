// The display seen from the window layer: native windows and their framebuffers, with no SDL type in sight.
#pragma once

#include <cstdint>
#include <string>

namespace brixel::sdl {

struct NativeWindow;

// Starts the video side once. False, with a sentence saying why, when no real display can be reached: a
// stand-in driver (offscreen, dummy) is accepted only when SDL_VIDEODRIVER asked for it by name.
bool start_video(std::string& reason);
bool video_started();
// Has start_video call `hook` once, right after the display has opened. For background work that must wait
// for the display's set-up: that set-up reads the keyboard's compose tables a character at a time, which
// takes several times longer once the process has a second thread.
void call_when_video_starts(void (*hook)());
// Lets go of the display; windows must be destroyed first.
void stop_video();

// A hidden window whose drawable area is width x height. With default_position the desktop places it.
NativeWindow* create_window(const std::string& title, int x, int y, bool default_position, int width,
                            int height, std::string& reason);
void destroy_window(NativeWindow* window);
// Screen pixels per layer pixel asked for: the window is made this many times larger. A desktop that gives it
// more room gets the scene centred at the largest whole factor that fits; mouse positions arrive in the
// scene's own pixels either way.
int window_scale(NativeWindow* window);
// The id that events carry for this window.
std::uint32_t window_id(NativeWindow* window);
// The colour around the scene when the desktop gives the window more room than asked (a tiling manager):
// the window class's background. White until set.
void set_window_background(NativeWindow* window, std::uint32_t xrgb);
void show_window(NativeWindow* window);
// The title the desktop shows (UTF-8).
void set_window_title(NativeWindow* window, const std::string& title);
void hide_window(NativeWindow* window);
void minimize_window(NativeWindow* window);

// The pixels that the next update shows, as 0x00RRGGBB, always the size the window was created with. Valid
// until the next call on this window.
struct Framebuffer {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels from one row to the next
};
bool framebuffer(NativeWindow* window, Framebuffer& out);
// Hands the framebuffer to the display in one update. A display that cannot show it ends the program (one
// line on standard error, exit status 1): a game nobody can see must not wait on in silence.
bool update_framebuffer(NativeWindow* window);

}  // namespace brixel::sdl
