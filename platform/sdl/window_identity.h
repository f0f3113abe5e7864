// Telling the desktop which program a window belongs to: its class (for launchers and docks) and its icon.
#pragma once

#include <SDL.h>

namespace brixel::sdl {

// Before the video side starts: the registered application id becomes the X11 WM_CLASS and the Wayland app
// id, unless the user's environment already names one.
void apply_program_class();
// The registered icon on a new window (_NET_WM_ICON on X11). Nothing when the program registered none.
void apply_program_icon(SDL_Window* window);

}  // namespace brixel::sdl
