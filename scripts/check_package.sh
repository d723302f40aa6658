#!/usr/bin/env bash
# Installs the Debian package named by $1, uses it as an ordinary user (nobody)
# would, and purges it. Needs root or sudo; refuses when qx is installed already,
# since the purge would remove the user's own copy.
set -euo pipefail
deb="$(realpath "$1")"  # apt-get takes a file only by a path with a "/"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
fail() { echo "package check: FAIL: $*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' qx 2>/dev/null | grep -q 'install ok installed'; then
  fail "a qx package is installed already; remove it first"
fi

user=nobody
scratch="$(mktemp -d)"
xvfb_pid=
runner_pid=
# Ends the qx this check started (a child of its runuser), no other.
end_qx() {
  [ -z "$runner_pid" ] || pkill -P "$runner_pid" -x qx 2>/dev/null || true
}
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  end_qx
  rm -rf "$scratch"
  "${as_root[@]}" apt-get purge -y -qq qx >/dev/null 2>&1 || true
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "$deb" >/dev/null
mapfile -t files < <(dpkg -L qx | while read -r f; do [ -d "$f" ] || echo "$f"; done)
((${#files[@]} > 5)) || fail "the package holds almost nothing: ${files[*]}"

chmod 755 "$scratch"
home="$scratch/home"
mkdir -p "$home" && chown "$user" "$home"
# Runs a command as the ordinary user in a home of its own, with no DPATH.
as_user() {
  runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" \
    XDG_RUNTIME_DIR="$home/runtime" DISPLAY="${DISPLAY:-}" "$@"
}
as_user mkdir -m 700 "$home/runtime"

version="$(as_user /usr/bin/qx --version)"
[ "$version" = "QX v$(dpkg-query -W -f='${Version}' qx)" ] || fail "qx --version said: $version"

as_user sh -c "cd '$home' && echo packaged > 'member one.txt' && zip -q sample.zip 'member one.txt'"
listing="$(as_user /usr/bin/qx --list "$home/sample.zip")" || fail "qx --list failed: $listing"
case "$listing" in *"member one.txt"*) ;; *) fail "qx --list shows no member: $listing" ;; esac

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -ac 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(tr -d '\n' < "$scratch/display")"
as_user /usr/bin/qx "$home/sample.zip" >"$scratch/qx.log" 2>&1 &
runner_pid=$!
window=
for _ in $(seq 150); do
  window="$(DISPLAY="$DISPLAY" xdotool search --name 'sample\.zip' 2>/dev/null | head -1)" || true
  [ -n "$window" ] && break
  sleep 0.1  # polls for the window to appear
done
[ -n "$window" ] || fail "no window for sample.zip: $(cat "$scratch/qx.log")"
end_qx

DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get purge -y -qq qx >/dev/null
for f in "${files[@]}"; do [ ! -e "$f" ] || fail "left after purge: $f"; done
echo "package check: installed, ran as $user (version, list, window) and purged: $(basename "$deb")"
