#!/usr/bin/env bash
# "qx --list" against the archiver's own list command writing to /dev/null, on
# zip, tar.gz, tar.xz and 7z archives of 100,000 and 1,000,000 one-byte
# members (made once by make_list_bench_data.sh into DATA). Runs alternate in
# one process; each figure is the best of RUNS. Targets: at most 1.1x the
# archiver's time at a million members; qx's own peak memory (its resident
# high-water mark, the archiver not counted) at most 1.5x the figure before
# the listing was streamed. QX_BEFORE names an older qx to run alongside.
# Usage: bench/archiver_list_bench.sh [path/to/qx] [DATA] [RUNS]
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
QX="$(realpath "${1:-$HERE/../build/bin/qx}")"
DATA="${2:-/tmp/qx-bench-data}"
RUNS="${3:-3}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
# qx uses the ARCHIVER.BB2 shipped beside it (share/qx), none of the user's.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" LC_ALL=C.UTF-8
unset DPATH XPATH
"$HERE/make_list_bench_data.sh" "$DATA" 100000 1000000 >/dev/null

# Seconds of one run of a command with its output on /dev/null.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN{printf "%.3f", e - s}'
}

# The peak resident KB of the process itself (not its children), read from
# /proc while it runs. A run of its own: the polling would slow a timed one.
peak_kb() {
  local pid peak=0 key value _
  "$@" >/dev/null 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    while read -r key value _; do
      [ "$key" = VmHWM: ] && [ "$value" -gt "$peak" ] && peak=$value
    done 2>/dev/null <"/proc/$pid/status" || true
    sleep 0.02
  done
  wait "$pid" || true
  echo "$peak"
}

min() { awk -v a="$1" -v b="$2" 'BEGIN{print (a == "" || b < a) ? b : a}'; }

report() {  # kind, members, own list command...
  local kind=$1 n=$2; shift 2
  local archive="$DATA/big-$n.$kind" own="" qx="" peak="" before="" beforePeak="" i
  for ((i = 0; i < RUNS; i++)); do
    own=$(min "$own" "$(seconds "$@" "$archive")")
    qx=$(min "$qx" "$(seconds "$QX" --list "$archive")")
    [ -z "${QX_BEFORE:-}" ] || before=$(min "$before" "$(seconds "$QX_BEFORE" --list "$archive")")
  done
  peak=$(peak_kb "$QX" --list "$archive")
  [ -z "${QX_BEFORE:-}" ] || beforePeak=$(peak_kb "$QX_BEFORE" --list "$archive")
  awk -v k="$kind" -v n="$n" -v o="$own" -v q="$qx" -v p="$peak" -v b="$before" -v bp="$beforePeak" 'BEGIN{
    printf "%-7s %8d: own %6.2fs | qx %6.2fs = %.2fx, peak %4d MB", k, n, o, q, q / o, p / 1024
    if (b != "") printf " | before %6.2fs = %.2fx, peak %4d MB", b, b / o, bp / 1024
    printf "\n" }'
}

for n in 100000 1000000; do
  report zip "$n" 7z l --
  report tar.gz "$n" tar --quoting-style=c -tvf
  report tar.xz "$n" tar --quoting-style=c -tvf
  report 7z "$n" 7z l --
done
echo "zip with unzip -v, for comparison:"
for n in 100000 1000000; do report zip "$n" unzip -v --; done
