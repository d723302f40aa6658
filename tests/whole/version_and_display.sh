# qx --version, and a start without any display.
source "$(dirname "$0")/sandbox.bash"

[ "$("$QX" --version)" = "QX v1.60" ] || fail "--version printed something else"

set +e
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$QX" 2>&1)"
code=$?
set -e
[ "$code" -ne 0 ] || fail "started without a display but exited 0"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "expected one line, got: $out"
case "$out" in qx:*display*) ;; *) fail "unexpected message: $out" ;; esac
