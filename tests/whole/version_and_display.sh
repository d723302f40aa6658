# qx --version and --help, a start without any display, and one without its window
# module.
source "$(dirname "$0")/sandbox.bash"

[ "$("$QX" --version)" = "QX v1.60" ] || fail "--version printed something else"

set +e
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$QX" 2>&1)"
code=$?
set -e
[ "$code" -ne 0 ] || fail "started without a display but exited 0"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "expected one line, got: $out"
case "$out" in qx:*display*) ;; *) fail "unexpected message: $out" ;; esac

# A qx whose window module is missing says so in one line instead of crashing.
need_display
mkdir -p lone/bin && cp "$QX" lone/bin/
set +e
out="$(lone/bin/qx 2>&1)"
code=$?
set -e
[ "$code" -eq 1 ] || fail "missing window module: exit $code"
case "$out" in "qx: cannot load the window part: "*qxgui.so*) ;; *) fail "unexpected: $out" ;; esac

# --help needs no display and no running QX, and names every form.
out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$QX" --help)" || fail "--help did not exit 0"
for form in "qx PATH" "qx WINDOW" "qx PASSWORD" "qx -- PATH" "--list ARCHIVE" "--detect FILE" \
  "--version" "--help"; do
  case "$out" in *"$form"*) ;; *) fail "--help does not name $form" ;; esac
done
# After "--" it is a name for the windows, which need a display.
set +e
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$QX" -- --help 2>&1)"
set -e
case "$out" in qx:*display*) ;; *) fail "qx -- --help: $out" ;; esac
