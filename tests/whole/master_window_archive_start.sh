# The real qx started with an archive in another directory opens the archive
# and shows that directory, as it would a directory named beside it.
source "$(dirname "$0")/sandbox.bash"
need_display
unset QT_QPA_PLATFORM

printf '[QX]\nNoWarn=1\n' > "$DPATH/QX.INI"
mkdir -p tree there && echo one > tree/a.txt
(cd tree && zip -q ../there/inner.zip a.txt)

"$QX" there/inner.zip & first=$!
wait_for '[ -d "$WORK_DIR/Z\$.1" ]' 30 || fail "no contents window for the archive argument"
wait_for '[ "$(readlink /proc/$first/cwd)" = "$SANDBOX/start/there" ]' 30 ||
  fail "the directory of the archive did not become current"
