# Minimize all and Restore all in the real qx's master window act on the
# window of another process and leave QX's own window alone. They need a
# window manager, so the test runs an X server and openbox of its own.
source "$(dirname "$0")/sandbox.bash"
unset QT_QPA_PLATFORM
GUI="${QX_TEST_GUI:?QX_TEST_GUI names a window program}"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
  3>"$SANDBOX/display" >/dev/null 2>&1 &
wait_for '[ -s "$SANDBOX/display" ]' 30 || fail "no X server"
export DISPLAY=":$(tr -d '\n' < "$SANDBOX/display")"
# openbox finds its theme in the system's data directories.
XDG_DATA_DIRS=/usr/local/share:/usr/share openbox --sm-disable >/dev/null 2>&1 &
wait_for 'xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "window id"' 30 ||
  fail "no window manager"

# The managed window of process $1, if any.
window_of() {
  local w
  for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed 's/.*#//; s/,/ /g'); do
    if xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $1\$"; then echo "$w"; return; fi
  done
}
state_of() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }

# Misc, then System Commands (the second item from the bottom), then the key $1.
system_command() {
  xdotool windowactivate --sync "$qx_window"
  xdotool key alt+m; sleep 0.4
  xdotool key Up Up Right; sleep 0.4
  xdotool key "$1"
}

printf '[QX]\nNoWarn=1\n' > "$DPATH/QX.INI"
"$GUI" >/dev/null 2>&1 & gui=$!
"$QX" > "$SANDBOX/qx.log" 2>&1 & qx=$!
wait_for '[ -n "$(window_of $gui)" ] && [ -n "$(window_of $qx)" ]' 30 ||
  fail "the windows were not managed"
gui_window="$(window_of $gui)"
qx_window="$(window_of $qx)"

system_command m
wait_for '[ "$(state_of $gui_window)" = Iconic ]' 20 || fail "Minimize all left the other window"
[ "$(state_of $qx_window)" = Normal ] || fail "Minimize all minimized QX's own window"

system_command r
wait_for '[ "$(state_of $gui_window)" = Normal ]' 20 || fail "Restore all did not restore it"
kill -0 "$qx" || fail "qx ended"
