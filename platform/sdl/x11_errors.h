// X errors that a closed window leaves behind, its own or one another client destroyed: told apart from real
// faults, which still end the program.
#pragma once

#include <SDL.h>

namespace brixel::sdl {

// Before SDL's video set-up, so SDL's own handler passes errors on to ours and puts ours back when it shuts
// down. Nothing without Xlib.
void watch_x11_errors();
// Just after an SDL window is created: should another client destroy its X window, the errors that brings
// pass and the window is told to close, as the desktop's close button would.
void own_x11_window(SDL_Window* window);
// Just before an SDL window is destroyed: its X window joins those whose late wake-ups are harmless. For one
// another client destroyed, SDL's wait for it to be unmapped is answered at once.
void forget_x11_window(SDL_Window* window);

}  // namespace brixel::sdl
