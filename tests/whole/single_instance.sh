# Two real qx processes on the test's X display: the second hands its paths to
# the first and ends with 0; the first removes its work directory when it is
# terminated.
source "$(dirname "$0")/sandbox.bash"
need_display
unset QT_QPA_PLATFORM

printf '[QX]\nNoWarn=1\n' > "$DPATH/QX.INI"

"$QX" & first=$!
wait_for '[ -S "$XDG_RUNTIME_DIR/qx-${DISPLAY//[:]/_}.sock" ]' 30 || fail "first instance did not start"
wait_for '[ -d "$WORK_DIR" ]' 30 || fail "no work directory"

mkdir -p "$SANDBOX/x"
touch "$SANDBOX/x/a b;c.txt"
timeout 60 "$QX" "$SANDBOX/x/a b;c.txt" '$(touch pwned)' "two
lines" || fail "second start did not end with 0"
kill -0 "$first" || fail "first instance ended"
[ ! -e pwned ] && [ ! -e "$SANDBOX/x/pwned" ] || fail "an argument was run"

kill -TERM "$first"
set +e
wait "$first"
code=$?
set -e
[ "$code" -eq $((128 + 15)) ] || fail "first instance ended with $code"
[ ! -e "$WORK_DIR" ] || fail "work directory left behind"
[ ! -e "$XDG_RUNTIME_DIR/qx-${DISPLAY//[:]/_}.sock" ] || fail "socket left behind"
