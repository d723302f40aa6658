#!/usr/bin/env bash
# Lists a zip and a tar.gz of 100,000 members through "qx --list" and through
# the archiver's own list command, and compares time and peak memory. Targets:
# qx's time within 1.3x of the archiver's, its peak memory under 3x the size of
# its list output. Usage: bench/archiver_list_bench.sh [path/to/qx] [members]
set -euo pipefail
QX="$(realpath "${1:-$(dirname "$0")/../build/bin/qx}")"
MEMBERS="${2:-100000}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
# qx uses the ARCHIVER.BB2 shipped beside it (share/qx), none of the user's.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" LC_ALL=C.UTF-8
unset DPATH XPATH
mkdir -p "$WORK/tree"

echo "Making $MEMBERS members..."
(cd "$WORK/tree" && python3 -c "
import os
for i in range($MEMBERS):
    d = 'd%03d' % (i % 1000)
    os.makedirs(d, exist_ok=True)
    open('%s/member file %06d.txt' % (d, i), 'w').close()
")
(cd "$WORK/tree" && find . -type f | zip -q -@ "$WORK/big.zip" && tar -czf "$WORK/big.tar.gz" .)

# Runs a command 3 times with output to a file; prints the best seconds and its peak KB.
measure() {
  local best="" rss="" i
  for i in 1 2 3; do
    /usr/bin/time -f "%e %M" -o "$WORK/time" "$@" >"$WORK/out" 2>/dev/null
    read -r secs kb <"$WORK/time"
    if [ -z "$best" ] || awk "BEGIN{exit !($secs < $best)}"; then best=$secs; rss=$kb; fi
  done
  echo "$best $rss"
}

# The program's own image (Qt libraries mapped in) without any listing.
read -r _ BASE_KB < <(measure "$QX" --detect "$WORK/big.zip")
echo "qx image alone (qx --detect): $BASE_KB KB"

report() {  # name, archive, own list command...
  local name=$1 archive=$2; shift 2
  read -r own_s own_kb < <(measure "$@" "$archive")
  read -r qx_s qx_kb < <(measure "$QX" --list "$archive")
  "$QX" --list "$archive" >"$WORK/qx.out" 2>/dev/null
  "$@" "$archive" >"$WORK/own.out" 2>/dev/null
  local own_out_kb=$(( $(stat -c %s "$WORK/own.out") / 1024 ))
  local out_kb=$(( $(stat -c %s "$WORK/qx.out") / 1024 ))
  local lines; lines=$(wc -l <"$WORK/qx.out")
  awk -v n="$name" -v l="$lines" -v os="$own_s" -v qs="$qx_s" -v qk="$qx_kb" -v ok="$out_kb" -v ownk="$own_kb" -v oo="$own_out_kb" -v b="$BASE_KB" 'BEGIN{
    printf "%-7s %d members: own %.2fs %d KB | qx %.2fs %d KB | time %.2fx (target <= 1.3) | peak/output %.2fx of %d KB (target < 3)\n",
      n, l, os, ownk, qs, qk, (os > 0 ? qs / os : 0), qk / ok, ok
    printf "        peak/archiver output %.2fx of %d KB; listing above the image %d KB = %.2fx of qx output\n",
      qk / oo, oo, qk - b, (qk - b) / ok }'
}

report zip "$WORK/big.zip" unzip -v --
report tar.gz "$WORK/big.tar.gz" tar -tvf
