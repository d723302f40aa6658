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
export DPATH="$SANDBOX/dpath"
unset XPATH COMSPEC
cd "$SANDBOX/start"

# The work directory of the first qx on this display.
WORK_DIR="$XDG_CACHE_HOME/qx/$(printf %s "${DISPLAY:-none}" | tr -c 'A-Za-z0-9.-' '_')/Z\$"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits up to $2 seconds for the condition in $1 to hold.
wait_for() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do eval "$1" && return 0; sleep 0.1; done
  return 1
}
