# Sourced by the benchmark scripts: start_private_home [PARENT] makes a home folder of the run's own under
# PARENT (by default $TMPDIR, else /tmp), with the XDG folders inside it, exports HOME and the XDG variables
# so that nothing the benchmark starts reads or writes the real home, and leaves its path in $home. A
# benchmark whose figures include the flushes passes a folder on the disk it measures (the build's), since
# a tmpfs would hide them. The exit trap it sets stops the Xvfb of start_private_xvfb, if one was started,
# and removes the home.
start_private_home() {
  home=$(mktemp -d "${1:-${TMPDIR:-/tmp}}/brixel-home-XXXXXX")
  mkdir -m 700 "$home/runtime"
  export HOME="$home" XDG_CACHE_HOME="$home/.cache" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/runtime"
  trap end_private_run EXIT
}

end_private_run() {
  if [ -n "${xvfb:-}" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$home"
}
