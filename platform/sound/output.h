// The sound output the module player plays through, kept open by a thread of its own: the game's thread never
// waits for a sound server, a lost server is noticed and told to the windows, and the output comes back when
// a server does.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brixel::sound::output {

// Fills `frames` interleaved stereo 16-bit frames at `out`, moving the music on. Called on SDL's audio thread
// with the render lock held.
using RenderFn = void (*)(void* context, std::int16_t* out, std::size_t frames);

// Asks for the output at `rate` Hz, fed by `render`, and returns at once: the keeper thread opens the device
// and the render function is called from the moment it plays. When the device cannot be opened, or is lost
// later, the keeper says so once on standard error, posts WM_DEVICECHANGE (DBT_DEVICEREMOVECOMPLETE) to every
// top-level window, and tries again every few seconds; when it opens again it posts DBT_DEVICEARRIVAL. While
// there is no device the render function is not called, so the music waits where it was.
void request(int rate, RenderFn render, void* context);

// Gives the output up. `fade_frames` more frames (at most kMaxFadeFrames) are rendered now and play faded to
// silence after what the device holds; from here on the render function is never called again. The device
// closes on the keeper thread. At the program's exit nothing waits for a device to drain.
constexpr std::size_t kMaxFadeFrames = 2048;
void release(std::size_t fade_frames);

// True from request to release: the output is open, opening, or waiting for a server to come back.
bool requested();
// True while requested but without a device: the open failed or the device was lost, and a retry is due.
bool unavailable();

// Waits until the keeper thread has done what was asked of it (an open or a close under way), then says
// whether a device is open. For tests, which need to see the outcome.
bool settled_open();

// The render lock: while it is held the render function is not running and will not start.
void lock_render();
void unlock_render();

}  // namespace brixel::sound::output
