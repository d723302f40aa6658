# Another local user makes the directories that XDG_CACHE_HOME and
# XDG_STATE_HOME point into, with links where QX keeps its tree cache and its
# backups: a link "qx/QXTREE.<mount>" to the victim's file and a link
# "qx/backup" to the victim's directory of files that look like temporaries.
# QX run by the victim says it does not use those directories, keeps its files
# in fresh private ones, and leaves the victim's files as they were.
source "$(dirname "$0")/sandbox.bash"
unset QT_QPA_PLATFORM
[ "$(id -u)" = 0 ] || skip "a second user can be played only by root"
command -v setpriv >/dev/null || skip "no setpriv to act as a second user"
command -v openbox >/dev/null || skip "no window manager to drive the windows"
[ -d /dev/shm ] && mountpoint -q /dev/shm || skip "no small file system (/dev/shm) to walk"
SHM="$(mktemp -d -p /dev/shm)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$SANDBOX" "$SHM"' EXIT

as_attacker() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }

# The victim's files.
echo "the victim's text" > "$HOME/victim.txt"
mkdir -m 755 "$HOME/papers"
echo "kept" > "$HOME/papers/.notes.2023.backup"
echo "kept" > "$HOME/papers/.bashrc.31337.before"

# The attacker's directories, made as the attacker in a directory all may write to.
chmod 711 "$SANDBOX"
mkdir -m 1777 "$SANDBOX/shared"
as_attacker mkdir -p "$SANDBOX/shared/cache/qx" "$SANDBOX/shared/state/qx"
as_attacker ln -s "$HOME/victim.txt" "$SANDBOX/shared/cache/qx/QXTREE.%2Fdev%2Fshm"
as_attacker ln -s "$HOME/papers" "$SANDBOX/shared/state/qx/backup"

start_xvfb
XDG_DATA_DIRS=/usr/local/share:/usr/share openbox --sm-disable >/dev/null 2>&1 &
wait_for 'xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "window id"' 30 ||
  fail "no window manager"

printf '[QX]\nNoWarn=1\nSaveTrees=1\n' > "$DPATH/QX.INI"
cd "$SHM"
XDG_CACHE_HOME="$SANDBOX/shared/cache" XDG_STATE_HOME="$SANDBOX/shared/state" \
  "$QX" > "$SANDBOX/qx.log" 2>&1 & qx=$!

shown() { xdotool search --onlyvisible --pid "$qx" 2>/dev/null | head -1; }
# The two boxes that say which directories are not used, each answered with Enter.
for box in cache state; do
  wait_for '[ -n "$(shown)" ] && xdotool getwindowname "$(shown)" | grep -qx QX' 30 ||
    fail "no box for the $box directory"
  xdotool windowactivate --sync "$(shown)" key Return
  wait_for '! xdotool getwindowname "$(shown)" 2>/dev/null | grep -qx QX' 10 || true
done

# The Directory Tree of /dev/shm, walked and saved in QX's own cache.
wait_for '[ -n "$(shown)" ]' 30 || fail "no master window"
xdotool windowactivate --sync "$(shown)" key ctrl+t
wait_for 'ls "$XDG_RUNTIME_DIR"/qx-0.*/QXTREE.%2Fdev%2Fshm >/dev/null 2>&1' 30 ||
  fail "no tree cache in a private directory of QX's own: $(cat "$SANDBOX/qx.log")"

[ "$(cat "$HOME/victim.txt")" = "the victim's text" ] || fail "the victim's file was overwritten"
[ "$(stat -c %a "$HOME/papers")" = 755 ] || fail "the victim's directory was chmodded"
[ -e "$HOME/papers/.notes.2023.backup" ] && [ -e "$HOME/papers/.bashrc.31337.before" ] ||
  fail "the victim's files were deleted"
[ "$(find "$SANDBOX/shared" -user 0 | wc -l)" = 1 ] ||
  fail "QX made files in the other user's directories: $(find "$SANDBOX/shared" -user 0)"

kill -TERM "$qx"
wait "$qx" || true
[ -z "$(ls -d "$XDG_RUNTIME_DIR"/qx-0.*/QXTREE.* 2>/dev/null)" ] ||
  fail "the cache standing in was left behind"
