# The real qx on the test's X display opens a zip named on its command line in
# a contents window with its own directory Z$.1 in the work directory; ending
# qx removes that directory with the work directory.
source "$(dirname "$0")/sandbox.bash"
need_display
unset QT_QPA_PLATFORM

printf '[QX]\nNoWarn=1\n' > "$DPATH/QX.INI"
mkdir tree && echo one > 'tree/a b.txt' && echo two > 'tree/$(touch pwned)'
(cd tree && zip -q ../two.zip -- *)

"$QX" "$SANDBOX/start/two.zip" & qx=$!
wait_for '[ -d "$WORK_DIR/Z\$.1" ]' 30 || fail "no window directory Z\$.1"
kill -0 "$qx" || fail "qx ended"
[ ! -e "$WORK_DIR/Z\$.2" ] || fail "one archive, two window directories"

kill -TERM "$qx"
set +e
wait "$qx"
set -e
[ ! -e "$WORK_DIR" ] && [ ! -e "$SANDBOX/start/Z\$" ] || fail "work directory left behind"
[ ! -e pwned ] && [ ! -e tree/pwned ] || fail "a member name was run"
