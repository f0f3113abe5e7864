// The audio device behind the module player: one SDL output stream fed by a render callback.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brixel::sdl {

// Fills `frames` interleaved stereo 16-bit frames at `out`. Runs on SDL's audio thread with the device lock
// held.
using AudioRenderFn = void (*)(void* context, std::int16_t* out, std::size_t frames);

// Starts SDL's audio part and opens the one output device at `rate` Hz, stereo, signed 16-bit native order
// (SDL converts if the hardware wants something else), already running. Returns false, with SDL's reason in
// `why` when it is not null, if either step fails; nothing stays open then.
bool open_audio_output(int rate, AudioRenderFn render, void* context, const char** why);

// Closes the device and SDL's audio part. Harmless when nothing is open, and when SDL was shut down under us.
// Must not be called with the device lock held: it waits for the audio thread to finish.
void close_audio_output();

// Ends the output without waiting for the device to drain, for a switch-off that must not freeze the caller.
// Under the device lock the render function is called once more for `fade_frames` frames (at most
// kMaxFadeFrames), which play faded to silence after what is already queued; after that the render function
// is never called again. The device itself is closed on another thread; the next open waits for that. At the
// program's exit it closes at once instead. Must not be called with the device lock held.
constexpr std::size_t kMaxFadeFrames = 2048;
void retire_audio_output(std::size_t fade_frames);

bool audio_output_open();

// The device lock: while it is held the render callback is not running and will not start. Nothing happens
// when no device is open.
void lock_audio_output();
void unlock_audio_output();

}  // namespace brixel::sdl
