// The least a window can cost: an 865 x 665 SDL window with the game's framebuffer hint, one fill, then
// waiting. The process benchmark times the game's start-up, memory and clicks against it.
#include <SDL.h>

#include <cstdio>

namespace {

// Light and dark blue: a click swaps them, so a click to a changed frame has a floor too.
constexpr Uint8 Light[3] = {0x40, 0x80, 0xC0};
constexpr Uint8 Dark[3] = {0x10, 0x30, 0x60};

void Fill(SDL_Window* window, const Uint8 (&colour)[3]) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface != nullptr) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, colour[0], colour[1], colour[2]));
    SDL_UpdateWindowSurface(window);
  }
}

}  // namespace

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare window", 0, 0, 865, 665, 0);
  if (window == nullptr) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  bool light = true;
  Fill(window, Light);
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
    if (event.type == SDL_MOUSEBUTTONDOWN) {
      light = !light;
      Fill(window, light ? Light : Dark);
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_UpdateWindowSurface(window);
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
