// The audio devices behind the module player: SDL output streams fed by a render callback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brixel::sdl {

// Fills `frames` interleaved stereo 16-bit frames at `out`. Runs on SDL's audio thread.
using AudioRenderFn = void (*)(void* context, std::int16_t* out, std::size_t frames);
// Told once, on SDL's audio thread, that an open device stopped working (its sound server went away). The
// render function may still be called afterwards: it should hand out silence.
using AudioLostFn = void (*)(void* context);

// Frames the render function is asked for at a time, the device buffer: 186 ms at 44.1 kHz. Music needs no
// short latency; a sound server is asked to wake the process for data no more often than every half
// buffer.
constexpr std::size_t kDeviceFrames = 8192;

// The names a mixer shows for the game's stream.
constexpr const char* kAudioStreamName = "Brixel";

// Starts SDL's audio part and opens an output device at `rate` Hz, stereo, signed 16-bit native order (SDL
// converts if the hardware wants something else), already running. Blocks as long as the sound server takes
// (up to about 100 ms under PipeWire): call it off the game's thread. `prefer_drivers`, when not empty, is
// SDL's comma-separated driver list to try (the user's SDL_AUDIODRIVER still wins). Returns the device, or 0
// with SDL's reason in `why`; nothing stays open then.
std::uint32_t open_audio_output(int rate, AudioRenderFn render, AudioLostFn lost, void* context,
                                const std::string& prefer_drivers, std::string& why);

// The SDL driver the latest successful open used ("pulseaudio", "pipewire", "alsa", ...), or "".
std::string audio_driver_in_use();

// Closes a device and its hold on SDL's audio part. SDL first lets the device play out what it holds (up to
// two device buffers), so this blocks for up to about 0.4 s: call it off the game's thread.
void close_audio_output(std::uint32_t device);

}  // namespace brixel::sdl
