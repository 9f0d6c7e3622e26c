#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, with a system tray host (trayer, an XEmbed tray)
# running on it. The session bus is left out, so that Qt's tray icon takes the XEmbed road.
set -u
if [ -z "${VORUZE_ON_DISPLAY:-}" ]; then
  export VORUZE_ON_DISPLAY=1
  # Xvfb picks a free display itself and names it once it accepts clients: unlike guessing a free
  # number (xvfb-run -a), two test runs started at once can never end up on one display
  state=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$state/display" 2>"$state/log" &
  server=$!
  for _ in $(seq 1 600); do
    [ -s "$state/display" ] || ! kill -0 "$server" 2>/dev/null && break
    sleep 0.1
  done
  if [ ! -s "$state/display" ]; then
    echo "with_display: Xvfb did not start:" >&2
    cat "$state/log" >&2
    kill "$server" 2>/dev/null
    rm -rf "$state"
    exit 1
  fi
  DISPLAY=:$(head -n 1 "$state/display")
  export DISPLAY
  "$0" "$@"
  status=$?
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$state"
  exit $status
fi

# a test function that hangs fails with its name and stack before the run's own time limit
export QTEST_FUNCTION_TIMEOUT=${QTEST_FUNCTION_TIMEOUT:-150000}
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# Now and then, on a loaded machine, the tray host never takes up the tray. One that has not done so
# within a while, or that has ended, is ended and started anew: a failing test is the program's own.
waiter=$(dirname "$1")/wait_for_tray_host
tray=
for attempt in 1 2 3 4 5; do
  trayer --edge bottom --align right --widthtype request --height 32 --transparent false \
    --SetDockType true --expand true >/dev/null 2>&1 &
  tray=$!
  for _ in $(seq 1 30); do
    "$waiter" 1 && break 2
    kill -0 "$tray" 2>/dev/null || break
  done
  echo "with_display: the tray host did not take up the tray (start $attempt), starting it again" >&2
  kill -9 "$tray" 2>/dev/null
  wait "$tray" 2>/dev/null
  tray=
done
if [ -z "$tray" ]; then
  echo "with_display: the tray host never took up the tray" >&2
  exit 1
fi

"$@"
status=$?
kill "$tray" 2>/dev/null
wait "$tray" 2>/dev/null
exit $status
