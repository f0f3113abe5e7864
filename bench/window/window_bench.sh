#!/bin/sh
# Window benchmarks under a private Xvfb: a whole-window present beside memcpy at display scales 1 to 4 (the
# screen is large enough for the window at 4), then what a window costs while it sits in its message loop
# for 10 s, in CPU and wake-ups: WaitMessage with no timer (target 0 wake-ups), with a 1 s timer (target
# <= 0.1 % of a core, beside a process that only sleeps a second at a time), a loop that polls, and a
# name-entry dialog left open; then the time from the command that opens each of the game's dialogs to its
# first whole frame on the screen, beside one whole-window present.
# Usage: bench/window/window_bench.sh <build folder>   (e.g. build/release)
set -eu
build=${1:?usage: window_bench.sh <build folder>}
bin="$build/bench/window"
seconds=${IDLE_SECONDS:-10}
for tool in Xvfb; do
  command -v "$tool" >/dev/null || { echo "window_bench: $tool is not installed" >&2; exit 1; }
done

. "$(dirname "$0")/../private_home.sh"
. "$(dirname "$0")/../private_xvfb.sh"
start_private_home
start_private_xvfb 3584x2816x24

"$bin/window_bench" --benchmark_counters_tabular=true

# Processor time of a process, all its threads, in ns (schedstat is exact, where clock ticks are 10 ms).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ t += $1 } END { printf "%d", t }'; }
# How often its threads went to sleep of their own accord, each sleep ending in a wake-up.
wakeups() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }

# "<CPU in % of one core> <wake-ups per second>" of the given program and options, over $seconds.
idle() {
  program=$1
  shift
  "$bin/$program" "$@" >/dev/null &
  pid=$!
  sleep 1  # start-up and the first paint are not idling
  cpu_before=$(cpu_ns $pid)
  wake_before=$(wakeups $pid)
  sleep "$seconds"
  cpu_after=$(cpu_ns $pid)
  wake_after=$(wakeups $pid)
  kill -TERM $pid
  wait $pid 2>/dev/null || true
  awk -v t=$((cpu_after - cpu_before)) -v w=$((wake_after - wake_before)) -v s="$seconds" \
    'BEGIN { printf "%.3f %.1f", 100 * t / 1e9 / s, w / s }'
}

set -- $(idle idle_window) $(idle idle_window --timer) $(idle idle_window --sleep-floor) \
  $(idle idle_window --poll) $(idle dialog_window --idle)
echo "A window idle in its message loop for ${seconds} s, music off: CPU in % of one core, wake-ups per second"
echo "  WaitMessage loop, no timer:  $1 %  $2 /s   (goal 0 /s; floor: a sleeping process, 0 % and 0 /s)"
echo "  WaitMessage loop, 1 s timer: $3 %  $4 /s   (goal <= 0.1 %; floor: a process sleeping 1 s at a time, $5 %  $6 /s)"
echo "  polling PeekMessageA loop:   $7 %  $8 /s   (what a loop that never waits costs)"
echo "  name-entry dialog open:      $9 %  ${10} /s   (goal <= 0.1 %; floor: the WaitMessage loop above)"

# From the command that opens a dialog to its first whole frame on the screen, beside one present.
"$bin/dialog_window"
