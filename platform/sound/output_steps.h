// What the sound output does the same on every system, whatever plays the samples: the fade at a release,
// the pause between tries to open the device again, and the line that says it is missing.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace brixel::sound::output {

// Long enough that a device which is not there costs nothing to speak of; short enough that the music is
// back a moment after the device is.
inline constexpr auto kRetryInterval = std::chrono::seconds(3);

// Fades `frames` interleaved stereo frames, the ones that follow the last played, to silence by their end,
// so the music stops where it was without a click.
inline void fade_to_silence(std::int16_t* samples, std::size_t frames) {
  for (std::size_t i = 0; i < frames; ++i) {
    const double gain = 1.0 - static_cast<double>(i + 1) / static_cast<double>(frames);
    samples[2 * i] = static_cast<std::int16_t>(samples[2 * i] * gain);
    samples[2 * i + 1] = static_cast<std::int16_t>(samples[2 * i + 1] * gain);
  }
}

// The one line on standard error when the device cannot be opened, or was lost while playing.
inline void say_unavailable(const std::string& why, bool was_open) {
  std::fprintf(stderr, "sound output %s: %s; trying again every %lld s\n",
               was_open ? "lost" : "could not be opened", why.c_str(),
               static_cast<long long>(std::chrono::seconds(kRetryInterval).count()));
}

}  // namespace brixel::sound::output
