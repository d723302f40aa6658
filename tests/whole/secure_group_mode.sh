# With a password in the profile the real qx starts in secure group mode
# without the single-instance guard: a second start is an instance of its own,
# each with its own work directory, removed when it ends. "qx --unlock" given
# the password through a pipe starts normally; so does "qx PASSWORD", whose
# command line shows the password no more once it runs, and a later start
# does not hand it on. The password shows in no command line, environment,
# profile or output.
source "$(dirname "$0")/sandbox.bash"
need_display
unset QT_QPA_PLATFORM

password='Zq7secret'
hash="$(openssl passwd -6 -salt qxtestsalt "$password")"
printf '[QX]\nNoWarn=1\nPassword=%s\nShutdownCommand=false\n' "$hash" > "$DPATH/QX.INI"
socket="$XDG_RUNTIME_DIR/qx-${DISPLAY//[:]/_}.sock"

"$QX" > "$SANDBOX/first.log" 2>&1 & first=$!
wait_for '[ -d "$WORK_DIR" ]' 30 || fail "secure group mode did not start"

mkdir "$SANDBOX/other"
(cd "$SANDBOX/other" && exec "$QX" > "$SANDBOX/second.log" 2>&1) & second=$!
# Another instance on the display works in a directory of its own.
wait_for '[ -d "${WORK_DIR%/*}.$second/Z\$" ]' 30 || fail "the second start made no instance of its own"
kill -0 "$first" && kill -0 "$second" || fail "an instance ended"
[ ! -e "$socket" ] || fail "secure group mode kept a single-instance socket"
[ ! -e "$DPATH/QXGROUP.QX2" ] || fail "the default groups were written without a change"

mkdir "$SANDBOX/third"
cd "$SANDBOX/third"
printf '%s\n' "$password" | "$QX" --unlock > "$SANDBOX/third.log" 2>&1 & third=$!
wait_for '[ -S "$socket" ]' 30 || fail "the password through a pipe did not start a normal qx"
kill -TERM "$third"
set +e
wait "$third"
set -e
wait_for '[ ! -S "$socket" ]' 30 || fail "the unlocked qx did not end"

"$QX" "$password" > "$SANDBOX/third.log" 2>&1 & third=$!
wait_for '[ -S "$socket" ]' 30 || fail "the password as argument did not start a normal qx"
! grep -qa -- "$password" "/proc/$third/cmdline" || fail "the password stayed on the command line"
# A later start with the password hands the running qx the rest alone.
"$QX" "$password" > "$SANDBOX/fourth.log" 2>&1 || fail "a later start failed to hand over"

for pid in /proc/[0-9]*; do
  ! grep -qa -- "$password" "$pid/cmdline" 2>/dev/null || fail "the password is on a command line"
  [ "$pid" = "/proc/$$" ] || ! grep -qa -- "$password" "$pid/environ" 2>/dev/null ||
    fail "the password is in the environment of ${pid#/proc/}"
done

for pid in "$second" "$third" "$first"; do
  kill -TERM "$pid"
  set +e
  wait "$pid"
  set -e
done
! compgen -G "$XDG_CACHE_HOME/qx/*/Z\$" >/dev/null || fail "a work directory was left behind"
grep -q "^Password=" "$DPATH/QX.INI" || fail "the password hash went from the profile"
! grep -rqa -- "$password" "$DPATH" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$SANDBOX"/*.log ||
  fail "the password was written down"
