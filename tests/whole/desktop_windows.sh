# Minimize all and Restore all in the real qx's master window act on the
# window of another process and leave QX's own window alone. They need a
# window manager, so the test runs an X server and openbox of its own.
source "$(dirname "$0")/sandbox.bash"
unset QT_QPA_PLATFORM
GUI="${QX_TEST_GUI:?QX_TEST_GUI names a window program}"

start_xvfb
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

# How many windows of qx are on the screen: its own and the menus open.
shown_of_qx() { { xdotool search --onlyvisible --pid "$qx" 2>/dev/null || true; } | wc -l; }

# Misc, then System Commands (the second item from the bottom), then the key $1.
system_command() {
  xdotool windowactivate --sync "$qx_window"
  local shown
  shown="$(shown_of_qx)"
  xdotool key alt+m
  wait_for "[ \$(shown_of_qx) -gt $shown ]" 10 || fail "the Misc menu did not open"
  xdotool key Up Up Right
  wait_for "[ \$(shown_of_qx) -gt $((shown + 1)) ]" 10 || fail "System Commands did not open"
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
