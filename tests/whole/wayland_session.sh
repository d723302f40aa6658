# QX on a Wayland session: under a headless weston and the Qt wayland platform
# (no X display at all) the master window opens, a second start hands an archive
# to it and its contents window opens; the window titles are read from the
# client's protocol log (WAYLAND_DEBUG), as no X tool can see these windows.
source "$(dirname "$0")/sandbox.bash"
command -v weston >/dev/null || skip "no weston to run a Wayland compositor"
plugins="$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)"
ls "$plugins"/platforms/libqwayland-generic.so >/dev/null 2>&1 || skip "no Qt wayland platform plugin"

unset DISPLAY
weston --backend=headless-backend.so --socket=wayland-qx --idle-time=0 --no-config \
  >"$SANDBOX/weston.log" 2>&1 &
wait_for '[ -S "$XDG_RUNTIME_DIR/wayland-qx" ]' 30 ||
  skip "weston could not start here: $(tail -3 "$SANDBOX/weston.log")"
export WAYLAND_DISPLAY=wayland-qx QT_QPA_PLATFORM=wayland

printf '[QX]\nNoWarn=1\n' > "$DPATH/QX.INI"
echo one > "member.txt" && zip -q sample.zip member.txt

titled() { grep -q "set_title(\"$1" "$SANDBOX/qx.log"; }
WAYLAND_DEBUG=client "$QX" "$SANDBOX/start" 2>"$SANDBOX/qx.log" & qx=$!
wait_for 'titled "QX:  Select (Master)"' 30 || fail "no master window: $(grep -v '^\[' "$SANDBOX/qx.log" | tail -5)"

"$QX" "$SANDBOX/start/sample.zip" || fail "the second start failed"
wait_for 'titled ".*sample.zip"' 30 || fail "no contents window for sample.zip"
kill -0 "$qx" || fail "qx ended"
kill -TERM "$qx"
