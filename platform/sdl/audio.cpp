// The SDL side of the module player: opening, locking and closing the one audio output device.
#include "platform/sdl/audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

namespace brixel::sdl {
namespace {

// A device on its way out: it plays its fade-out, then a thread of its own closes it, so that the caller
// never waits for the device to drain (tens of ms on ALSA, whose close sleeps for two buffers).
struct Closer {
  SDL_AudioDeviceID device = 0;
  std::mutex mutex;
  std::condition_variable played;
  bool fade_played = false;  // the callback ran again after handing out the last faded frame
  std::thread thread;
};

// Plain values with no destructor: the music player may close the device from a static destructor at exit,
// after every other static object of ours might have gone.
SDL_AudioDeviceID g_device = 0;
AudioRenderFn g_render = nullptr;
void* g_context = nullptr;
// The fade-out a retiring device plays instead of calling g_render; read by the callback with the device lock
// held.
std::int16_t g_fade[kMaxFadeFrames * 2];
std::size_t g_fade_frames = 0;
std::size_t g_fade_position = 0;
Closer* g_closer = nullptr;  // the device being closed in the background, if any
bool g_exiting = false;
bool g_exit_hook = false;

void sdl_callback(void* /*userdata*/, Uint8* stream, int length) {
  const std::size_t frames = static_cast<std::size_t>(length) / (2 * sizeof(std::int16_t));
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  Closer* closer = g_closer;
  if (closer == nullptr || closer->device == 0) {
    g_render(g_context, out, frames);
    return;
  }
  // Retiring: the fade-out, then silence. The callback after the one that finished the fade tells the closer
  // that everything faded has gone to the device.
  const bool finished_before = g_fade_position >= g_fade_frames;
  const std::size_t take = std::min(frames, g_fade_frames - std::min(g_fade_frames, g_fade_position));
  std::copy_n(g_fade + g_fade_position * 2, take * 2, out);
  std::fill(out + take * 2, out + frames * 2, std::int16_t{0});
  g_fade_position += take;
  if (finished_before) {
    std::lock_guard<std::mutex> hold(closer->mutex);
    closer->fade_played = true;
    closer->played.notify_all();
  }
}

// SDL_Quit (from the window side, or an atexit handler) closes every device and ends the audio part; our
// device id is stale after that and must not be handed back to SDL.
bool device_still_alive() {
  return g_device != 0 && SDL_WasInit(SDL_INIT_AUDIO) != 0;
}

void close_device(SDL_AudioDeviceID device) {
  if (device != 0 && SDL_WasInit(SDL_INIT_AUDIO) != 0) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void run_closer(Closer* closer) {
  {
    // A device that stopped calling back (unplugged, stalled) is closed anyway.
    std::unique_lock<std::mutex> hold(closer->mutex);
    closer->played.wait_for(hold, std::chrono::milliseconds(500), [closer] { return closer->fade_played; });
  }
  close_device(closer->device);
}

// Waits for a device closing in the background, so SDL's audio part is touched from one thread at a time.
void finish_closing() {
  if (g_closer == nullptr) {
    return;
  }
  g_closer->thread.join();
  delete g_closer;
  g_closer = nullptr;
}

// Runs before the static destructors of objects made before the first open (the game's music player among
// them): from here on a close finishes before it returns, and none is left running while the process ends.
void at_exit() {
  g_exiting = true;
  finish_closing();
}

}  // namespace

bool open_audio_output(int rate, AudioRenderFn render, void* context, const char** why) {
  close_audio_output();
  finish_closing();
  if (!g_exit_hook) {
    g_exit_hook = true;
    std::atexit(at_exit);
  }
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
  finish_closing();
  if (g_device == 0) {
    return;
  }
  close_device(device_still_alive() ? g_device : 0);
  g_device = 0;
}

void retire_audio_output(std::size_t fade_frames) {
  if (g_device == 0) {
    return;
  }
  if (g_exiting || !device_still_alive()) {
    close_audio_output();
    return;
  }
  finish_closing();
  auto* closer = new Closer;
  fade_frames = std::min(fade_frames, kMaxFadeFrames);
  SDL_LockAudioDevice(g_device);
  // The frames that follow the last ones handed out, so the fade starts where the music was, with no jump.
  g_render(g_context, g_fade, fade_frames);
  for (std::size_t i = 0; i < fade_frames; ++i) {
    const double gain = 1.0 - static_cast<double>(i + 1) / static_cast<double>(fade_frames);
    g_fade[2 * i] = static_cast<std::int16_t>(g_fade[2 * i] * gain);
    g_fade[2 * i + 1] = static_cast<std::int16_t>(g_fade[2 * i + 1] * gain);
  }
  g_fade_frames = fade_frames;
  g_fade_position = 0;
  closer->device = g_device;
  g_closer = closer;
  SDL_UnlockAudioDevice(g_device);
  g_device = 0;
  try {
    closer->thread = std::thread(run_closer, closer);
  } catch (const std::system_error&) {
    // No thread to spare: close here, waiting after all.
    g_closer = nullptr;
    close_device(closer->device);
    delete closer;
  }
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
