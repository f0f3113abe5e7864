// The speed game's countdown: the chosen time less the time played, read from a monotonic millisecond clock
// the caller gives (GetTickCount in the game, a number in the tests).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A reading of the monotonic clock in milliseconds. It may wrap around (GetTickCount does after 49.7 days):
// the clock only ever subtracts two readings, and a running stretch is never that long.
using ClockTicks = std::uint32_t;

class SpeedClock {
 public:
  // A clock not yet started, with the whole duration left.
  explicit SpeedClock(std::uint32_t durationMs = 0) : durationMs_(durationMs) {}

  // Starting and resuming begin a running stretch; pausing ends one. Each does nothing in the wrong state.
  void Start(ClockTicks now);
  void Pause(ClockTicks now);
  void Resume(ClockTicks now);

  bool Started() const { return started_; }
  bool Running() const { return running_; }

  // The milliseconds left: the duration less every running stretch, never below 0.
  std::uint32_t RemainingMs(ClockTicks now) const;

  // While running with time left: the milliseconds until the shown m:ss next changes (1 to 1000), or 0 when
  // the time is up; none while not running. The shell sets its one-shot timer to exactly this.
  std::optional<std::uint32_t> MsUntilNextChange(ClockTicks now) const;

 private:
  std::uint32_t PlayedMs(ClockTicks now) const;

  std::uint32_t durationMs_;
  std::uint32_t playedBeforeMs_ = 0;  // the running stretches that have ended
  ClockTicks stretchStart_ = 0;       // when the running stretch began
  bool started_ = false;
  bool running_ = false;
};

// The time left as the clock shows it, "m:ss": whole seconds rounded up, so "0:00" shows only when the time
// is up and a fresh two-minute clock shows "2:00".
std::string ClockText(std::uint32_t remainingMs);
