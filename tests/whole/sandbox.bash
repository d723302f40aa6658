# Sourced by the whole-program tests: a private HOME, XDG directories, DPATH and
# working directory for each run of the real qx binary, removed at the end.
set -euo pipefail
QX="${QX_BINARY:?QX_BINARY names the qx program}"
SANDBOX="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$SANDBOX"' EXIT
mkdir -p "$SANDBOX"/{home,config,cache,data,runtime,dpath,start}
chmod 700 "$SANDBOX/runtime"
export HOME="$SANDBOX/home" XDG_CONFIG_HOME="$SANDBOX/config" XDG_CACHE_HOME="$SANDBOX/cache"
export XDG_DATA_HOME="$SANDBOX/data" XDG_RUNTIME_DIR="$SANDBOX/runtime" XDG_DATA_DIRS="$SANDBOX/data"
export XDG_STATE_HOME="$SANDBOX/state"
export DPATH="$SANDBOX/dpath"
unset XPATH COMSPEC WAYLAND_DISPLAY XDG_SESSION_TYPE
cd "$SANDBOX/start"

# The work directory of the first qx on this display.
set_work_dir() {
  WORK_DIR="$XDG_CACHE_HOME/qx/$(printf %s "${DISPLAY:-none}" | tr -c 'A-Za-z0-9.-' '_')/Z\$"
}
set_work_dir

fail() { echo "FAIL: $*" >&2; exit 1; }

# A test that cannot run here says why and is counted as skipped: ctest knows
# the exit code 77 from SKIP_RETURN_CODE, set where the tests are registered.
skip() { echo "SKIP: $*"; exit 77; }

# Waits up to $2 seconds for the condition in $1 to hold.
wait_for() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    eval "$1" && return 0
    sleep 0.1  # a poll of the condition, not a wait for the result
  done
  return 1
}

# Starts an X server of the test's own and points DISPLAY at it; skipped
# where there is no Xvfb.
start_xvfb() {
  command -v Xvfb >/dev/null || skip "no X display, and no Xvfb to start one"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$SANDBOX/display" >/dev/null 2>&1 &
  wait_for '[ -s "$SANDBOX/display" ]' 30 || fail "no X server"
  export DISPLAY=":$(tr -d '\n' < "$SANDBOX/display")"
  set_work_dir
}

# The X display of the run (as under xvfb-run), or else one of the test's own.
need_display() {
  [ -n "${DISPLAY:-}" ] || start_xvfb
}
