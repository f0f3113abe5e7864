// The speed game's countdown: the chosen time less the time played, read from a monotonic millisecond clock
// the caller gives (GetTickCount in the game, a number in the tests).
#include "model/SpeedClock.h"

void SpeedClock::Start(ClockTicks now) {
  if (started_) {
    return;
  }
  started_ = true;
  running_ = true;
  stretchStart_ = now;
}

void SpeedClock::Pause(ClockTicks now) {
  if (!running_) {
    return;
  }
  playedBeforeMs_ = PlayedMs(now);
  running_ = false;
}

void SpeedClock::Resume(ClockTicks now) {
  if (!started_ || running_) {
    return;
  }
  running_ = true;
  stretchStart_ = now;
}

std::uint32_t SpeedClock::PlayedMs(ClockTicks now) const {
  if (!running_) {
    return playedBeforeMs_;
  }
  // Unsigned subtraction gives the stretch's length even across the clock's wrap; the sum is capped so that
  // it cannot wrap itself.
  const std::uint64_t played =
      std::uint64_t{playedBeforeMs_} + static_cast<std::uint32_t>(now - stretchStart_);
  return played > durationMs_ ? durationMs_ : static_cast<std::uint32_t>(played);
}

std::uint32_t SpeedClock::RemainingMs(ClockTicks now) const {
  const std::uint32_t played = PlayedMs(now);
  return played >= durationMs_ ? 0 : durationMs_ - played;
}

std::optional<std::uint32_t> SpeedClock::MsUntilNextChange(ClockTicks now) const {
  if (!running_) {
    return std::nullopt;
  }
  const std::uint32_t remaining = RemainingMs(now);
  // The text shows whole seconds rounded up: it changes when the time left reaches the next whole second
  // down.
  return remaining == 0 ? 0 : (remaining - 1) % 1000 + 1;
}

std::string ClockText(std::uint32_t remainingMs) {
  const std::uint32_t seconds = remainingMs / 1000 + (remainingMs % 1000 != 0 ? 1 : 0);
  const std::uint32_t secondsOfMinute = seconds % 60;
  return std::to_string(seconds / 60) + (secondsOfMinute < 10 ? ":0" : ":") + std::to_string(secondsOfMinute);
}
