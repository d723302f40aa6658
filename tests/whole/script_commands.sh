# qx --add, --list --null/--json, --extract, --test and --convert: archive work
# from scripts without a window, on names a shell or a terminal would trip on,
# with exit codes a script can trust and nothing on standard output but what
# it asked for.
source "$(dirname "$0")/sandbox.bash"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

tab=$'\t'
latin=$'lat\xe9in'  # not UTF-8
mkdir src
echo one > "src/tab${tab}here"
echo two > "src/$latin"
echo three > 'src/$(touch x)'
mkdir src/d && echo four > src/d/inner

out="$SANDBOX/out" err="$SANDBOX/err"

# Runs qx with the arguments; fails on a non-zero exit or output on standard
# output. Its standard error is left in $err.
quiet_qx() {
  "$QX" "$@" >"$out" 2>"$err" || fail "qx $* exited $?: $(cat "$err")"
  [ ! -s "$out" ] || fail "qx $* wrote on standard output: $(cat "$out")"
}

# Runs qx expecting exit code $1; its standard error is left in $err.
qx_exits() {
  local expected=$1 code=0
  shift
  timeout 60 "$QX" "$@" >"$out" 2>"$err" || code=$?
  [ "$code" -eq "$expected" ] || fail "qx $* exited $code, expected $expected: $(cat "$err")"
}

# The names of --list --null, and of --list --json decoded back to bytes, are
# exactly the names of src, each marked exact.
check_names() {
  "$QX" --list --null "$1" >null.out 2>"$err" || fail "--list --null $1: $(cat "$err")"
  "$QX" --list --json "$1" >json.out 2>"$err" || fail "--list --json $1: $(cat "$err")"
  python3 - <<'PY' || fail "names of $1 differ"
import json
expected = sorted([b"tab\there", b"lat\xe9in", b"$(touch x)", b"d/", b"d/inner"])
records = open("null.out", "rb").read().split(b"\0")
assert records.pop() == b"", "the last record is not ended by a NUL"
fields = [record.split(b"\t", 4) for record in records]
assert all(len(f) == 5 and f[3] == b"exact" for f in fields), fields
assert sorted(f[4] for f in fields) == expected, fields
decoded = []
for line in open("json.out", "rb").read().decode("utf-8").splitlines():
    member = json.loads(line)
    assert member["exact"] is True, member
    decoded.append(member["name"].encode("utf-8", "surrogateescape"))
assert sorted(decoded) == expected, decoded
PY
}

# The files below directory $1, one a line, sorted.
tree_of() { (cd "$1" && find . -mindepth 1 | sort); }

for ext in zip 7z tar.xz; do
  a="a.$ext"
  # The first --add makes the archive its name says; the second adds to it.
  quiet_qx --add "$a" "src/tab${tab}here" "src/$latin" src/d
  quiet_qx --add "$a" 'src/$(touch x)'
  check_names "$a"
  quiet_qx --test "$a"
  quiet_qx --extract "$a" -d "all.$ext"
  diff -r src "all.$ext" || fail "$a: extracted tree differs"
  # Members by name; a folder brings what is in it.
  mkdir "some.$ext" && cd "some.$ext"
  quiet_qx --extract "../$a" "$latin" d
  cd ..
  [ "$(tree_of "some.$ext")" = "$(printf './d\n./d/inner\n./%s' "$latin")" ] ||
    fail "$a: named members: $(tree_of "some.$ext")"
  qx_exits 1 --extract "$a" "$latin" -d "some.$ext"
  grep -q "already exists" "$err" || fail "$a: extracted over a file: $(cat "$err")"
  qx_exits 1 --extract "$a" "$latin" nothing -d none
  grep -q 'no member named "nothing"' "$err" || fail "$a: missing member: $(cat "$err")"
  [ ! -e none ] || rmdir none
done

# Convert zip -> 7z (old kept) -> tar.xz -> zip, names and contents intact.
mkdir conv && cp a.zip conv/c.zip
quiet_qx --convert --keep conv/c.zip 7Z
[ -f conv/c.zip ] || fail "--keep erased the old archive"
check_names conv/c.7z
rm conv/c.zip
quiet_qx --convert conv/c.7z TAR.XZ
[ ! -e conv/c.7z ] || fail "the converted archive stayed"
check_names conv/c.tar.xz
quiet_qx --convert conv/c.tar.xz zip
check_names conv/c.zip
quiet_qx --extract conv/c.zip -d conv/out
diff -r src conv/out || fail "converted tree differs"
qx_exits 1 --convert conv/c.zip ZIP
grep -q "archive already" "$err" || fail "converted into its own kind: $(cat "$err")"
qx_exits 2 --convert conv/c.zip NOSUCH
grep -q 'no archiver named "NOSUCH"' "$err" || fail "unknown archiver: $(cat "$err")"

# A damaged archive: non-zero, and the archiver's own words on standard error.
cp a.7z bad.7z && printf 'garbage!garbage!' | dd of=bad.7z bs=1 seek=40 conv=notrunc 2>/dev/null
head -c 100 a.tar.xz > bad.tar.xz
for bad in bad.7z bad.tar.xz; do
  qx_exits 1 --test "$bad"
  grep -qiE 'error|unexpected end' "$err" || fail "--test $bad said: $(cat "$err")"
  qx_exits 1 --extract "$bad" -d "x.$bad"
  [ -s "$err" ] || fail "--extract $bad said nothing"
done
# A list the archiver broke off is not passed off as the whole archive.
qx_exits 1 --list bad.tar.xz
grep -q "incomplete" "$err" || fail "--list bad.tar.xz said: $(cat "$err")"

# A directory that cannot be made is said with the system's reason.
qx_exits 1 --extract a.tar.xz -d a.zip/sub
grep -q 'Not a directory' "$err" || fail "-d under a file said: $(cat "$err")"

# A run ended by Ctrl+C leaves no work directory behind.
head -c 50000000 /dev/urandom > big.bin && tar -czf big.tar.gz big.bin && rm big.bin
"$QX" --test big.tar.gz >/dev/null 2>&1 &
started=$!
for _ in $(seq 100); do [ -n "$(ls -A "$XDG_RUNTIME_DIR")" ] && break; sleep 0.05; done
kill -INT "$started"
wait "$started" || true
[ -z "$(ls -A "$XDG_RUNTIME_DIR")" ] || fail "left behind: $(ls -A "$XDG_RUNTIME_DIR")"
rm big.tar.gz

# Extraction stays inside the directory: a link there is refused, "../" and
# absolute member names land below it.
mkdir -p safe/outside safe/dest evil
echo p > evil/pwned && tar -cf link.tar evil/pwned
ln -s ../outside safe/dest/evil
qx_exits 1 --extract link.tar -d safe/dest
grep -q "symbolic link" "$err" || fail "link not refused: $(cat "$err")"
echo up > up && tar -cPf escape.tar --transform "s,^up,../up,;s,^src,$SANDBOX/start/safe/outside," \
  up src/d/inner
"$QX" --extract escape.tar -d safe/dest >/dev/null 2>&1 || true  # tar's warnings may fail it
[ -z "$(ls -A safe/outside)" ] && [ ! -e safe/up ] ||
  fail "written outside: $(ls -A safe safe/outside)"
[ -f "safe/dest/$SANDBOX/start/safe/outside/d/inner" ] || fail "absolute member: $(find safe)"

# Wrong command lines exit 2 at once, with the reason and a pointer to --help.
for args in "--list --bogus a.zip" "--bogus" "-x" "--extract" "--extract a.zip -d" \
  "--list --null --json a.zip" "--convert a.zip" "--add a.zip" "--help more" "--test ''"; do
  eval "set -- $args"
  qx_exits 2 "$@"
  grep -q '^qx: ' "$err" && grep -q 'qx --help' "$err" || fail "qx $args said: $(cat "$err")"
done

[ -z "$(find "$SANDBOX" -name x)" ] || fail "a member name was run: $(find "$SANDBOX" -name x)"
