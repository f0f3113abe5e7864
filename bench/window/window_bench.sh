#!/bin/sh
# Window benchmarks under a private Xvfb: a whole-window present beside memcpy at display scales 1 to 4 (the
# screen is large enough for the window at 4), then the CPU a window costs
# while it sits in its message loop for 10 s (WaitMessage; target 0.00% of a core), beside a loop that polls
# without waiting. Usage: bench/window/window_bench.sh <build folder>   (e.g. build/release)
set -eu
build=${1:?usage: window_bench.sh <build folder>}
bin="$build/bench/window"
seconds=${IDLE_SECONDS:-10}
for tool in Xvfb; do
  command -v "$tool" >/dev/null || { echo "window_bench: $tool is not installed" >&2; exit 1; }
done

# A home folder of the run's own: nothing it starts reads or writes the real one.
home=$(mktemp -d "${TMPDIR:-/tmp}/brixel-home-XXXXXX")
mkdir -m 700 "$home/runtime"
export HOME="$home" XDG_CACHE_HOME="$home/.cache" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/runtime"

# The first display number nobody uses.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 3584x2816x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true; rm -rf "$home"' EXIT
i=0
while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
export DISPLAY=":$n"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

"$bin/window_bench" --benchmark_counters_tabular=true

# utime + stime of a process, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

idle_cpu() {
  "$bin/idle_window" "$@" >/dev/null &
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

waiting=$(idle_cpu)
polling=$(idle_cpu --poll)
echo "CPU of a window idle in its message loop for ${seconds} s, in % of one core:"
echo "  WaitMessage loop:            $waiting %   (target 0.00 %; floor: a sleeping process, 0.00 %)"
echo "  polling PeekMessageA loop:   $polling %   (what a loop that never waits costs)"
