# Local clients that misuse the instance socket cost the running qx nothing: a
# later start that gives up before the answer does not end it, and a client
# that trickles its message byte by byte does not hold up a real hand-off.
source "$(dirname "$0")/sandbox.bash"
need_display
unset QT_QPA_PLATFORM

printf '[QX]\nNoWarn=1\n' > "$DPATH/QX.INI"
socket="$XDG_RUNTIME_DIR/qx-${DISPLAY//[:]/_}.sock"
"$QX" & first=$!
wait_for '[ -S "$socket" ]' 30 || fail "first instance did not start"

# A whole hand-off without arguments, sent and dropped before the answer; then
# one naming a directory, dropped too, which shows when they have all been taken.
mkdir taken
python3 - "$socket" "$SANDBOX/start/taken" <<'PY'
import socket, struct, sys
def text(t):
    return struct.pack("<I", len(t)) + t
bare = b"QXH1" + struct.pack("<I", 0) + text(b"/")
naming = b"QXH1" + struct.pack("<I", 1) + text(b"/") + text(sys.argv[2].encode())
for message in (bare, bare, bare, naming):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(sys.argv[1])
    s.sendall(message)
    s.shutdown(socket.SHUT_WR)
    s.close()
PY
wait_for '! kill -0 "$first" 2>/dev/null || [ "$(readlink /proc/$first/cwd)" = "$SANDBOX/start/taken" ]' 30 ||
  fail "the hand-offs that gave up were not taken"
kill -0 "$first" || fail "a later start that gave up ended the first instance"

# One byte every 1.5 seconds, for longer than a real start waits: the slow
# client under test. It says when its first byte is sent.
python3 - "$socket" "$SANDBOX/trickling" <<'PY' & trickler=$!
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(sys.argv[1])
try:
    for _ in range(12):
        s.send(b"Q")
        open(sys.argv[2], "w").close()
        time.sleep(1.5)
except OSError:
    pass
PY
wait_for '[ -e "$SANDBOX/trickling" ]' 30 || fail "the trickling client did not connect"
mkdir tree && echo one > tree/a.txt && (cd tree && zip -q ../one.zip a.txt)
timeout 30 "$QX" "$SANDBOX/start/one.zip" || fail "the hand-off failed beside a trickling client"
wait_for '[ -d "$WORK_DIR/Z\$.1" ]' 10 || fail "the windows did not answer while a client trickled"
kill -0 "$trickler" 2>/dev/null || fail "the trickling client ended too early to prove anything"
kill -0 "$first" || fail "first instance ended"
kill "$trickler" 2>/dev/null || true
