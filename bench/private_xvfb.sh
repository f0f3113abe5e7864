# Sourced by the benchmark scripts: start_private_xvfb GEOMETRY starts Xvfb on the first display number nobody
# uses, waits for its socket, exports DISPLAY (and drops any Wayland choice) and leaves its process id in
# $xvfb for the caller's exit trap to stop.
start_private_xvfb() {
  n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  i=0
  while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  export DISPLAY=":$n"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}
