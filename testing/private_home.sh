#!/bin/sh
# Runs a command with a home folder of its own (HOME and the XDG folders inside it), made fresh and removed
# after, so no test reads or writes the home folder of whoever runs it. Usage: private_home.sh command...
set -u
home=$(mktemp -d "${TMPDIR:-/tmp}/brixel-home-XXXXXX") || exit 1
mkdir -p "$home/.cache" "$home/.config" "$home/.local/share" && mkdir -m 700 "$home/runtime" || exit 1
HOME=$home XDG_CACHE_HOME=$home/.cache XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
  XDG_RUNTIME_DIR=$home/runtime "$@"
status=$?
rm -rf "$home"
exit $status
