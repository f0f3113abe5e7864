// The SDL side of the module player: opening and closing audio output devices, and hearing that one is lost.
#include "platform/sdl/audio.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <string>

namespace brixel::sdl {
namespace {

struct OpenDevice {
  SDL_AudioDeviceID id = 0;
  AudioRenderFn render = nullptr;
  AudioLostFn lost = nullptr;
  void* context = nullptr;
};

// The devices open now, for the callback and the removal watch. Never destroyed: a device may still be open
// while the process ends.
struct Devices {
  std::mutex mutex;  // the table; never held while SDL waits for an audio thread
  std::array<OpenDevice*, 4> open{};
  std::string driver;
};

// SDL's PulseAudio driver leaves the stream's smallest request to the server. PipeWire's PulseAudio service
// then asks for data at every turn of its graph (at most 43 ms apart, more often while another stream wants a
// short latency): about 50 wake-ups a second for music buffered 186 ms ahead. libpulse hands every
// PULSE_PROP_* variable to the server as a property of each connection it makes, and that service takes
// pulse.min.req as the smallest request for the connection's streams. Half the device buffer: SDL's driver
// writes a whole device buffer at a time, so a smaller request mostly wakes it to wait again; half keeps 93
// ms queued. PulseAudio itself ignores the property. Set before main, while the process still has one thread
// (setenv is unsafe beside another thread's getenv), and never over the user's own value.
constexpr int kRequestRate = 44100;  // the rate the game's music plays at; the property is a time
[[maybe_unused]] const bool kSmallestRequestSet = [] {
  const std::string smallest = std::to_string(kDeviceFrames / 2) + "/" + std::to_string(kRequestRate);
  return setenv("PULSE_PROP_pulse.min.req", smallest.c_str(), 0) == 0;
}();

Devices& devices() {
  static Devices* const instance = new Devices;
  return *instance;
}

void sdl_callback(void* userdata, Uint8* stream, int length) {
  const auto* device = static_cast<const OpenDevice*>(userdata);
  device->render(device->context, reinterpret_cast<std::int16_t*>(stream),
                 static_cast<std::size_t>(length) / (2 * sizeof(std::int16_t)));
}

// Runs on the thread that posts the event: for a lost device, SDL's audio thread of that device. SDL ends the
// device's use of the server there and posts SDL_AUDIODEVICEREMOVED; the device must still be closed.
int watch_removals(void* /*userdata*/, SDL_Event* event) {
  if (event->type != SDL_AUDIODEVICEREMOVED || event->adevice.iscapture != 0) {
    return 0;
  }
  AudioLostFn lost = nullptr;
  void* context = nullptr;
  {
    std::lock_guard hold(devices().mutex);
    for (OpenDevice* device : devices().open) {
      if (device != nullptr && device->id == event->adevice.which) {
        lost = device->lost;
        context = device->context;
      }
    }
  }
  if (lost != nullptr) {
    lost(context);
  }
  return 0;
}

bool remember(OpenDevice* device) {
  std::lock_guard hold(devices().mutex);
  for (OpenDevice*& slot : devices().open) {
    if (slot == nullptr) {
      slot = device;
      return true;
    }
  }
  return false;
}

OpenDevice* forget(SDL_AudioDeviceID id) {
  std::lock_guard hold(devices().mutex);
  for (OpenDevice*& slot : devices().open) {
    if (slot != nullptr && slot->id == id) {
      OpenDevice* device = slot;
      slot = nullptr;
      return device;
    }
  }
  return nullptr;
}

// Before SDL's audio part starts: the sound server learns its client's name when SDL connects.
void name_the_stream(const std::string& prefer_drivers) {
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kAudioStreamName);
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, kAudioStreamName);
  // An empty list means SDL's own order. Set at normal priority, so a user's SDL_AUDIODRIVER still wins.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, prefer_drivers.c_str());
}

}  // namespace

std::uint32_t open_audio_output(int rate, AudioRenderFn render, AudioLostFn lost, void* context,
                                const std::string& prefer_drivers, std::string& why) {
  name_the_stream(prefer_drivers);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return 0;
  }
  auto* device = new OpenDevice{0, render, lost, context};
  SDL_AudioSpec wanted{};
  wanted.freq = rate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = static_cast<Uint16>(kDeviceFrames);
  wanted.callback = sdl_callback;
  wanted.userdata = device;
  // No allowed changes: SDL converts to whatever the hardware takes, so the callback always sees our format.
  // Paused until it is in the table, so that a removal at once is heard.
  device->id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device->id == 0 || !remember(device)) {
    why = device->id == 0 ? SDL_GetError() : "too many audio devices open";
    if (device->id != 0) {
      SDL_CloseAudioDevice(device->id);
    }
    delete device;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  // Added with each open and removed with each close: SDL forgets its watches when its event part stops,
  // which the audio part's last close does in a program without a window.
  SDL_AddEventWatch(watch_removals, nullptr);
  {
    std::lock_guard hold(devices().mutex);
    const char* driver = SDL_GetCurrentAudioDriver();
    devices().driver = driver != nullptr ? driver : "";
  }
  SDL_PauseAudioDevice(device->id, 0);
  return device->id;
}

std::string audio_driver_in_use() {
  std::lock_guard hold(devices().mutex);
  return devices().driver;
}

void close_audio_output(std::uint32_t id) {
  OpenDevice* device = forget(id);
  if (device == nullptr) {
    return;
  }
  SDL_DelEventWatch(watch_removals, nullptr);
  SDL_CloseAudioDevice(device->id);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  delete device;
}

}  // namespace brixel::sdl
