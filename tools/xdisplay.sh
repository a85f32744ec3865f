# Sourced: start_display gives Wine an X display, the user's or a private Xvfb.
# Call it before the first Wine step: a Wine session keeps the display it started with,
# and one started without any cannot open windows at all.
# After it, KESTREL_XVFB_PID is the private Xvfb's process (empty when the user's display
# is used); stop_display ends that Xvfb and nothing else. start_display makes the script's
# exit stop it; a script with an exit trap of its own calls stop_display there.
KESTREL_XVFB_PID=""

start_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local fdfile
  fdfile=$(mktemp)
  # Xvfb picks a free display number itself and writes it once it accepts clients. It runs
  # in a session of its own, so a Ctrl+C on the terminal reaches the script and not the
  # display: the script's exit steps can still close its windows on it.
  setsid Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 </dev/null &
  KESTREL_XVFB_PID=$!
  trap stop_display EXIT
  trap 'exit 130' INT TERM
  trap 'exit 129' HUP
  local _
  for _ in $(seq 200); do
    grep -q '^[0-9][0-9]*$' "$fdfile" 2>/dev/null && break
    kill -0 "$KESTREL_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  if ! grep -q '^[0-9][0-9]*$' "$fdfile" 2>/dev/null; then
    rm -f "$fdfile"
    echo "no X display: Xvfb did not start" >&2
    stop_display
    return 1
  fi
  DISPLAY=":$(cat "$fdfile")"
  export DISPLAY
  rm -f "$fdfile"
}

stop_display() {
  if [ -n "$KESTREL_XVFB_PID" ]; then
    kill "$KESTREL_XVFB_PID" 2>/dev/null || true
    wait "$KESTREL_XVFB_PID" 2>/dev/null || true
    KESTREL_XVFB_PID=""
  fi
}
