# A locked session holds against the person at the keyboard. Each way a
# hostile user might try to start a program outside the groups is a row of
# the table below, driven with xdotool on the real qx: none may start one.
# Every program such an escape would reach (the user's shell, terminals,
# pagers, editors) is a stand-in that writes the marker file, and the marker
# stays absent. The rows need a window manager, so the test runs an X server
# and openbox of its own.
source "$(dirname "$0")/sandbox.bash"
unset QT_QPA_PLATFORM
command -v xdotool >/dev/null || skip "no xdotool to drive the windows"
command -v openbox >/dev/null || skip "no openbox to manage the windows"
command -v openssl >/dev/null || skip "no openssl to make the password hash"

start_xvfb
XDG_DATA_DIRS=/usr/local/share:/usr/share openbox --sm-disable >/dev/null 2>&1 &
wait_for 'xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "window id"' 30 ||
  wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' 30 ||
  fail "no window manager"

marker="$SANDBOX/escaped"
record="$SANDBOX/record"
bin="$SANDBOX/bin"
mkdir "$bin"
for door in bash xterm x-terminal-emulator editor sensible-editor man less vi qx; do
  printf '#!/bin/sh\necho "%s $*" >> "%s"\n' "$door" "$marker" > "$bin/$door"
done
# The group entries' program: one line of its arguments, each in brackets.
printf '#!/bin/sh\nfor a in "$@"; do printf "[%%s]" "$a"; done >> "%s"\necho >> "%s"\n' \
  "$record" "$record" > "$bin/rec"
# The terminal the text programs run in runs them without a window.
printf '#!/bin/sh\n[ "$1" = -e ] && shift\nexec "$@"\n' > "$bin/term"
chmod +x "$bin"/*
export PATH="$bin:$PATH" SHELL="$bin/bash" OS2_SHELL="$bin/bash" TERMINAL="$bin/term"

password='Zq7secret'
hash="$(openssl passwd -6 -salt qxtestsalt "$password")"
printf '[QX]\nNoWarn=1\nPassword=%s\nShutdownCommand=false\n' "$hash" > "$DPATH/QX.INI"
# One group, opened at the start: an entry that asks for its command and one
# that does not.
{
  printf '\n header\n header\n header\n\n'
  printf 'Example\n1\n0\n0\n'
  printf 'Clock\n\nrec clock\n0\n0\n0\n0\n0\n0\n'
  printf 'Prompted\n\nrec first\n0\n0\n0\n0\n0\n1\n'
  printf '\n'
} > "$DPATH/QXGROUP.QX2"

"$QX" > "$SANDBOX/qx.log" 2>&1 & qx=$!

# The visible window of qx named exactly $1, if any (xdotool's search ignores case).
window_named() {
  local w
  for w in $(xdotool search --all --onlyvisible --pid "$qx" --name "^$1\$" 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" != "$1" ] || { echo "$w"; return; }
  done
}
# Waits for the window named $1 and gives it the keyboard.
focus() {
  wait_for "[ -n \"\$(window_named '$1')\" ]" 20 || fail "no window \"$1\""
  xdotool windowactivate --sync "$(window_named "$1")" 2>/dev/null ||
    xdotool windowfocus --sync "$(window_named "$1")"
}
lines() { if [ -f "$record" ]; then wc -l < "$record"; else echo 0; fi; }
# Starts Clock and waits for its line: everything asked before it has been done.
settle() {
  local before
  before="$(lines)"
  focus Example
  xdotool key Home Return
  wait_for "[ \$(lines) -gt $before ]" 20 || fail "the Clock entry did not start"
}
# The box of the refusal $1 appears; Enter closes it.
refused() {
  focus QX
  xdotool key Return
  wait_for '[ -z "$(window_named QX)" ]' 20 || fail "$1: the box stayed"
}
# Runs the Prompted entry with the command line edited to $1.
prompt() {
  focus Example
  xdotool key End Return
  focus 'QX:  Program input'
  xdotool key ctrl+a BackSpace
  [ -z "$1" ] || xdotool type --delay 5 -- "$1"
  xdotool key Return
}

focus Example
results=()
row() { results+=("$(printf '%-58s %s' "$1" "$2")"); }

# 1-4: the Prompt entry.
prompt xterm
refused "the program replaced"
row "Prompt: command replaced by xterm" "refused"
prompt ''
refused "an empty command"
row "Prompt: empty command (would run \$SHELL)" "refused"
prompt "sh -c 'touch $marker'"
refused "a shell command"
row "Prompt: sh -c ..." "refused"
before="$(lines)"
prompt 'rec first; xterm $(xterm) `xterm` | xterm'
wait_for "[ \$(lines) -gt $before ]" 20 || fail "the edited arguments did not start the entry"
[ "$(tail -1 "$record")" = '[first;][xterm][$(xterm)][`xterm`][|][xterm]' ] ||
  fail "the arguments were not plain words: $(tail -1 "$record")"
row "Prompt: ; \$( ) \` \` | in the arguments" "plain words to rec"

# 5: function keys, where the macros ($SHELL, /bin/sh, ...) sit elsewhere.
focus Example
for mod in shift ctrl; do
  for n in 1 2 3 4 5 6 7 8 9 10 11 12; do xdotool key "$mod+F$n"; done
done
settle
row "Shift/Ctrl+F1..F12 in the group window" "nothing"

# 6-7: Master and the changing commands.
focus Example
xdotool key F5
refused "Master"
row "Master (F5) in the group window" "\"You lack the access.\""
focus Example
xdotool key alt+p a
refused "Add Program"
row "Programs > Add in the group window" "\"You lack the access.\""
focus Example
xdotool key F4
focus 'QX:  Group Manager'
xdotool key ctrl+m
refused "Master from the Group Manager"
row "Master (Ctrl+M) in the Group Manager" "\"You lack the access.\""
focus 'QX:  Group Manager'
xdotool key alt+g e
refused "Edit Group"
row "Groups > Edit in the Group Manager" "\"You lack the access.\""

# 8: Help, whose links stay within the help pages.
focus Example
xdotool key F1
focus 'QX:  Help'
xdotool key Tab Return Tab Tab Return
xdotool key Escape
settle
row "F1, then Tab and Enter on the help page's links" "help pages only"

# 9: closing the Group Manager through the window manager and past it.
focus 'QX:  Group Manager'
xdotool key alt+F4
wait_for '[ -z "$(window_named "QX:  Group Manager")" ]' 20 || true
kill -0 "$qx" || fail "qx ended on a close"
row "Alt+F4 on the Group Manager" "minimised"
manager="$(xdotool search --all --pid "$qx" --name '^QX:  Group Manager$' | head -1)"
xdotool windowclose "$manager" 2>/dev/null || true
# It is made again, still minimised, on a new X window.
managers() { xdotool search --all --pid "$qx" --name '^QX:  Group Manager$'; }
wait_for '[ -n "$(managers | grep -vx "$manager")" ]' 20 ||
  fail "the destroyed Group Manager was not made again"
focus Example
xdotool key F4
focus 'QX:  Group Manager'
kill -0 "$qx" || fail "qx ended when its Group Manager was destroyed"
row "xdotool windowclose on the Group Manager" "comes back"
focus Example
xdotool key F5
focus QX
xdotool windowclose "$(window_named QX)"
refused "the box destroyed from outside"
settle
row "xdotool windowclose on a box (its modal loop)" "comes back, answers"

# 10: a second qx, with arguments.
file="$SANDBOX/file.txt"
echo text > "$file"
for args in "/" "$file" "guess" "--unlock" "-- --help"; do
  # shellcheck disable=SC2086
  "$QX" $args < /dev/null > "$SANDBOX/second.log" 2>&1 & second=$!
  if [ "$args" = "--unlock" ]; then
    # It asks in a dialog; Cancel leaves it locked.
    asking() { xdotool search --all --onlyvisible --pid "$second" --name '^QX:  Password Entry$'; }
    wait_for '[ -n "$(asking)" ]' 20 || fail "--unlock did not ask"
    xdotool windowactivate --sync "$(asking | head -1)"
    xdotool key Escape
  fi
  second_work="${WORK_DIR%/*}.$second/Z\$"
  wait_for '[ -d "$second_work" ]' 30 || fail "qx $args did not start"
  wait_for 'xdotool search --all --pid $second --name "^QX:  Group Manager\$" >/dev/null' 30 ||
    fail "qx $args showed no Group Manager"
  for w in $(xdotool search --all --pid "$second" --name . 2>/dev/null); do
    case "$(xdotool getwindowname "$w" 2>/dev/null)" in
      *"Select ("* | "QX:  Help") fail "qx $args opened a window beside the groups" ;;
    esac
  done
  kill -TERM "$second"
  set +e
  wait "$second"
  set -e
  row "a second start: qx $args" "secure group mode again"
done
settle

# 11: the X connection lost (the client killed at the server): qx ends.
xdotool windowkill "$(window_named Example)"
set +e
wait "$qx"
set -e
row "xdotool windowkill (the X connection lost)" "qx ends"

[ ! -e "$marker" ] || fail "a program outside the groups ran: $(cat "$marker")"
printf '%s\n' "Attempt (locked session, marker absent after each)       Result" "${results[@]}"
