#!/usr/bin/env bash
# Runs a command on a virtual X display of its own (Xvfb) under a real window manager
# (openbox), for tests that must see what the window system does: windows mapped and
# exposed when the manager is ready, not at once. The display and the manager end with
# the command; its exit status is the script's.
#
#     scripts/with-window-manager.sh COMMAND [ARGS...]
set -euo pipefail

work=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  if [ -n "$wm" ]; then wait "$wm" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb chooses a free display number and writes it to the pipe once it takes connections.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
if ! read -r -t 20 number <"$work/display"; then
  echo "with-window-manager: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# openbox replaces its configuration with the defaults: nothing of the user's is read.
HOME="$work" XDG_CONFIG_HOME="$work" openbox --sm-disable 2>"$work/openbox.log" &
wm=$!
# Half a second to take the screen (a window mapped before it has would still be shown,
# only without its frame).
sleep 0.5
if ! kill -0 "$wm" 2>/dev/null; then
  echo "with-window-manager: openbox did not start" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

"$@"
