#!/bin/sh
# Window benchmarks under a private Xvfb: a whole-window present beside memcpy at display scales 1 to 4 (the
# screen is large enough for the window at 4), then the CPU a window costs
# while it sits in its message loop for 10 s (WaitMessage; target 0.00% of a core), beside a loop that polls
# without waiting and beside a name-entry dialog left open; then the time from the command that opens each of
# the game's dialogs to its first whole frame on the screen, beside one whole-window present.
# Usage: bench/window/window_bench.sh <build folder>   (e.g. build/release)
set -eu
build=${1:?usage: window_bench.sh <build folder>}
bin="$build/bench/window"
seconds=${IDLE_SECONDS:-10}
for tool in Xvfb; do
  command -v "$tool" >/dev/null || { echo "window_bench: $tool is not installed" >&2; exit 1; }
done

# The first display number nobody uses.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 3584x2816x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true' EXIT
i=0
while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
export DISPLAY=":$n"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

"$bin/window_bench" --benchmark_counters_tabular=true

# utime + stime of a process, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

idle_cpu() {
  program=$1
  shift
  "$bin/$program" "$@" >/dev/null &
  pid=$!
  sleep 1  # start-up and the first paint are not idling
  before=$(ticks $pid)
  sleep "$seconds"
  after=$(ticks $pid)
  kill -TERM $pid
  wait $pid || true
  hz=$(getconf CLK_TCK)
  awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}

waiting=$(idle_cpu idle_window)
polling=$(idle_cpu idle_window --poll)
dialog=$(idle_cpu dialog_window --idle)
echo "CPU of a window idle in its message loop for ${seconds} s, in % of one core:"
echo "  WaitMessage loop:            $waiting %   (target 0.00 %; floor: a sleeping process, 0.00 %)"
echo "  polling PeekMessageA loop:   $polling %   (what a loop that never waits costs)"
echo "  name-entry dialog open:      $dialog %   (goal <= 0.1 %; floor: the WaitMessage loop above)"

# From the command that opens a dialog to its first whole frame on the screen, beside one present.
"$bin/dialog_window"
