#!/usr/bin/env bash
# Makes zip, tar.gz, tar.xz and 7z archives of N one-byte members (default
# 100,000 and 1,000,000) into DIR (default /tmp/qx-bench-data), once: an
# archive already there is kept. Members are "d<k>/member file <n>.txt",
# 1,000 to a folder. Usage: bench/make_list_bench_data.sh [DIR] [N...]
set -euo pipefail
DIR="${1:-/tmp/qx-bench-data}"
shift || true
COUNTS=("$@")
[ ${#COUNTS[@]} -gt 0 ] || COUNTS=(100000 1000000)
mkdir -p "$DIR"
for n in "${COUNTS[@]}"; do
  tree="$DIR/tree-$n"
  if [ ! -d "$tree" ]; then
    echo "Making $n members in $tree..."
    mkdir -p "$tree.part"
    (cd "$tree.part" && python3 -c "
import os
for i in range($n):
    d = 'd%04d' % (i // 1000)
    if i % 1000 == 0: os.mkdir(d)
    with open('%s/member file %07d.txt' % (d, i), 'w') as f: f.write('x')
")
    mv "$tree.part" "$tree"
  fi
  make() {  # archive, command...
    local archive="$DIR/$1"; shift
    [ -f "$archive" ] && return
    echo "Making $archive..."
    (cd "$tree" && "$@" "$archive.part") && mv "$archive.part" "$archive"
  }
  make "big-$n.zip" sh -c 'find . -type f | zip -q -@ "$0"'
  make "big-$n.tar.gz" sh -c 'tar -cf - . | gzip -1 >"$0"'
  make "big-$n.tar.xz" sh -c 'tar -cf - . | xz -1 -T2 >"$0"'
  make "big-$n.7z" sh -c '7z a -bd -mx=1 -t7z "$0.7z" . >/dev/null && mv "$0.7z" "$0"'
done
ls -l "$DIR"
