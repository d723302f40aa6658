# qx --list and qx --detect: no display needed, clear errors, no hang on a
# password, nothing run that the archive chose.
source "$(dirname "$0")/sandbox.bash"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

mkdir tree && echo one > 'tree/$(touch pwned)' && echo two > 'tree/with space.txt'
(cd tree && zip -q -r ../t.zip . && zip -q -P secret ../enc.zip ./*)
(cd tree && 7z a -bd -psecret -mhe=on ../enc.7z . >/dev/null)
printf 'PK\003\004 only smells like a zip' > smell.zip
head -c 4096 /dev/urandom > garbage.bin

[ "$("$QX" --detect t.zip)" = ZIP ] || fail "--detect t.zip"
out="$("$QX" --list t.zip 2>err)" || fail "--list t.zip failed: $(cat err)"
[ "$(cat err)" = ZIP ] || fail "type on stderr: $(cat err)"
grep -q '^\$(touch pwned) ' <<<"$out" || fail "member missing: $out"
grep -q '^with space.txt ' <<<"$out" || fail "member with a blank missing: $out"

# An encrypted zip lists without its password.
"$QX" --list enc.zip >/dev/null 2>&1 || fail "encrypted zip not listed"

# Each bad input ends quickly with a non-zero exit and a reason.
check_fails() {  # file, expected exit code, text expected on stderr
  local code=0
  timeout 60 "$QX" --list "$1" >/dev/null 2>err || code=$?
  [ "$code" -eq "$2" ] || fail "--list $1 exited $code, expected $2: $(cat err)"
  grep -q -- "$3" err || fail "--list $1 said: $(cat err)"
}
check_fails missing.zip 1 'File ".*missing.zip" not found.'
ln -s missing.zip dangling.zip
check_fails dangling.zip 1 'File ".*dangling.zip" not found.'
check_fails '' 2 'needs a name that is not empty'
check_fails garbage.bin 1 'not a recognised archive'
check_fails smell.zip 1 'The archiver could not list .*exit code 2'
check_fails enc.7z 1 'could not be listed'
check_fails . 1 'not a recognised archive'
code=0; "$QX" --detect garbage.bin 2>err || code=$?
[ "$code" -eq 1 ] || fail "--detect garbage.bin exited $code"

# A qx with no shipped ARCHIVER.BB2 beside it and none on the search paths.
mkdir -p lone/bin && cp "$QX" lone/bin/
code=0; lone/bin/qx --list t.zip 2>err || code=$?
[ "$code" -eq 2 ] && grep -q "can't find ARCHIVER.BB2" err || fail "no ARCHIVER.BB2: $code $(cat err)"

[ ! -e pwned ] && [ ! -e tree/pwned ] || fail "a member name was run"

# A lister that hangs ends with the batch run that is ended (timeout's SIGTERM).
mkdir hung
printf '#!/bin/sh\necho $$ > %s/hung/lister.pid\nexec sleep 1000\n' "$SANDBOX/start" > hung/unzip
chmod +x hung/unzip
code=0; PATH="$SANDBOX/start/hung:$PATH" timeout -s TERM 3 "$QX" --list t.zip >/dev/null 2>&1 ||
  code=$?
[ "$code" -eq 124 ] || fail "the hung listing ended with $code"
[ -s hung/lister.pid ] || fail "the hung lister did not start"
wait_for '! kill -0 "$(cat hung/lister.pid)" 2>/dev/null' 10 || fail "the hung lister outlived qx"

# Members are written as they are cut, not when the lister has ended: this
# lister writes its second member only once the first has reached the output.
mkdir slow
cat > slow/unzip <<SCRIPT
#!/bin/sh
echo '--------  ------  ------- ---- ---------- ----- --------  ----'
echo '       1  Stored        1   0% 2026-12-13 22:22 00000000  first.txt'
while [ ! -e "$SANDBOX/start/slow/go" ]; do sleep 0.05; done
echo '       1  Stored        1   0% 2026-12-13 22:22 00000000  second.txt'
echo '--------          -------  ---                            -------'
SCRIPT
chmod +x slow/unzip
PATH="$SANDBOX/start/slow:$PATH" timeout 30 "$QX" --list t.zip >slow/out 2>slow/err &
lister=$!
wait_for 'grep -q first.txt slow/out' 10 || fail "the first member waited for the lister's end"
touch slow/go
wait "$lister" || fail "the slow listing failed: $(cat slow/err)"
grep -q second.txt slow/out || fail "the second member is missing: $(cat slow/out)"
