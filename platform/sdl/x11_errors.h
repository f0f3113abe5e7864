// X errors that a closed window leaves behind: told apart from real faults, which still end the program.
#pragma once

#include <SDL.h>

namespace brixel::sdl {

// Before SDL's video set-up, so SDL's own handler passes errors on to ours and puts ours back when it shuts
// down. Nothing without Xlib.
void watch_x11_errors();
// Just before an SDL window is destroyed: its X window joins those whose late wake-ups are harmless.
void forget_x11_window(SDL_Window* window);

}  // namespace brixel::sdl
