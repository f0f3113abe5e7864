// The SDL side of the module player: opening, locking and closing the one audio output device.
#include "platform/sdl/audio.h"

#include <SDL.h>

namespace brixel::sdl {
namespace {

// Plain values with no destructor: the music player may close the device from a static destructor at exit,
// after every other static object of ours might have gone.
SDL_AudioDeviceID g_device = 0;
AudioRenderFn g_render = nullptr;
void* g_context = nullptr;

void sdl_callback(void* /*userdata*/, Uint8* stream, int length) {
  const std::size_t frames = static_cast<std::size_t>(length) / (2 * sizeof(std::int16_t));
  g_render(g_context, reinterpret_cast<std::int16_t*>(stream), frames);
}

// SDL_Quit (from the window side, or an atexit handler) closes every device and ends the audio part; our
// device id is stale after that and must not be handed back to SDL.
bool device_still_alive() {
  return g_device != 0 && SDL_WasInit(SDL_INIT_AUDIO) != 0;
}

}  // namespace

bool open_audio_output(int rate, AudioRenderFn render, void* context, const char** why) {
  close_audio_output();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why != nullptr) {
      *why = SDL_GetError();
    }
    return false;
  }
  g_render = render;
  g_context = context;
  SDL_AudioSpec wanted{};
  wanted.freq = rate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  // 1024 frames is 23 ms at 44.1 kHz: short enough that a switch-off is heard at once, long enough for a
  // busy machine.
  wanted.samples = 1024;
  wanted.callback = sdl_callback;
  // No allowed changes: SDL converts to whatever the hardware takes, so the callback always sees our format.
  g_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (g_device == 0) {
    if (why != nullptr) {
      *why = SDL_GetError();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

void close_audio_output() {
  if (g_device == 0) {
    return;
  }
  if (device_still_alive()) {
    SDL_CloseAudioDevice(g_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  g_device = 0;
}

bool audio_output_open() {
  return device_still_alive();
}

void lock_audio_output() {
  if (device_still_alive()) {
    SDL_LockAudioDevice(g_device);
  }
}

void unlock_audio_output() {
  if (device_still_alive()) {
    SDL_UnlockAudioDevice(g_device);
  }
}

}  // namespace brixel::sdl
