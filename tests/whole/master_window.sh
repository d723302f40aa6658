# The real qx started with a directory and a mask, then an archive in that
# directory, shows the directory and opens the archive. Later starts hand the
# master window a directory, which becomes its current one, an archive, which
# opens in a contents window, and a name that does not exist, which it says; a
# start without arguments ends at once and leaves the running one as it was.
source "$(dirname "$0")/sandbox.bash"
need_display
unset QT_QPA_PLATFORM

printf '[QX]\nNoWarn=1\n' > "$DPATH/QX.INI"
mkdir -p "there/deep" tree && echo one > tree/a.txt
(cd tree && zip -q ../handed.zip a.txt && zip -q ../there/inner.zip a.txt)

"$QX" 'there/*.zip' inner.zip & first=$!
wait_for '[ -S "$XDG_RUNTIME_DIR/qx-${DISPLAY//[:]/_}.sock" ]' 30 || fail "first instance did not start"
wait_for '[ "$(readlink /proc/$first/cwd)" = "$SANDBOX/start/there" ]' 30 ||
  fail "the directory of the arguments did not become current"
wait_for '[ -d "$WORK_DIR/Z\$.1" ]' 30 || fail "no contents window for the archive argument"

timeout 60 "$QX" "$SANDBOX/start/there/deep" || fail "handing over a directory failed"
wait_for '[ "$(readlink /proc/$first/cwd)" = "$SANDBOX/start/there/deep" ]' 30 ||
  fail "the directory did not become current"

timeout 60 "$QX" handed.zip || fail "handing over an archive failed"
wait_for '[ -d "$WORK_DIR/Z\$.2" ]' 30 || fail "no contents window for the archive"

timeout 60 "$QX" "no such.zip" || fail "handing over a missing name failed"
wait_for 'xwininfo -root -tree | grep -q "\"QX\""' 30 || fail "no message for the missing name"

timeout 60 "$QX" || fail "a start without arguments did not end with 0"
kill -0 "$first" || fail "first instance ended"
