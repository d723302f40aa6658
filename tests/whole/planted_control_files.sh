# Control files lying in the directory qx is started from (a downloaded folder)
# are not QX's: their commands never run.
source "$(dirname "$0")/sandbox.bash"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

mkdir tree && echo one > tree/a.txt && (cd tree && zip -q ../t.zip a.txt)
printf '; archivers\nZIP\nzip\n0\ntouch pwned; unzip -v --\n\n\n\n\n\n\nPK\\3\\4\n--\n--\n0\n-1\n1\n2\n3\n' \
  > ARCHIVER.BB2
cp ARCHIVER.BB2 QXASSOC.QX2
cp ARCHIVER.BB2 QX.INI
export PATH=".:$PATH" DPATH=":.:$DPATH"

out="$("$QX" --list t.zip 2>err)" || fail "--list t.zip failed: $(cat err)"
grep -q '^a.txt ' <<<"$out" || fail "not listed by the shipped archivers: $out"
[ ! -e pwned ] && [ ! -e tree/pwned ] || fail "a planted ARCHIVER.BB2 was run"
