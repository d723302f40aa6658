# qx --list prints members by the names the archive stores, and an archiver
# that is not installed is reported as missing, not as a damaged archive.
source "$(dirname "$0")/sandbox.bash"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

mkdir tree && cd tree
for name in '  lead.txt' 'back\slash.txt' 'a -> b.txt' '-dash.txt'; do echo x > "$name"; done
ln -s -- '-dash.txt' sym
tar -cf ../t.tar -- * && zip -q -y ../t.zip -- * && cd ..

for archive in t.tar t.zip; do
  out="$("$QX" --list "$archive" 2>err)" || fail "--list $archive failed: $(cat err)"
  for name in '  lead.txt' 'back\slash.txt' 'a -> b.txt' '-dash.txt' 'sym'; do
    grep -qF -- "$name " <<<"$(cut -c1-15 <<<"$out")" || fail "$archive: \"$name\" missing: $out"
  done
  ! grep -q -- '-> -dash' <<<"$out" || fail "$archive: a link's target in its name: $out"
done

# Without 7z on PATH the zip's list command cannot run.
mkdir bin && for tool in sed cut cat; do ln -s "$(command -v "$tool")" "bin/$tool"; done
code=0
timeout 60 env PATH="$PWD/bin" "$QX" --list t.zip >/dev/null 2>err || code=$?
[ "$code" -eq 1 ] && grep -q 'List attempt failed' err || fail "missing 7z: $code $(cat err)"
