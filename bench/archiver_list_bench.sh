#!/usr/bin/env bash
# "qx --list" against the archiver's own list command writing to /dev/null, on
# zip, tar.gz, tar.xz and 7z archives of 100,000 and 1,000,000 one-byte
# members (made once by make_list_bench_data.sh into DATA). The two run in
# turn PAIRS times (default 5); the figures are medians. Targets: at most
# 1.1x the archiver's time at a million members. The peak memory is qx's own
# resident high-water mark (the archiver not counted) plus the list output it
# keeps in a memory file. QX_BEFORE names an older qx to run alongside.
# Usage: bench/archiver_list_bench.sh [path/to/qx] [DATA]
set -euo pipefail
source "$(dirname "$0")/bench_support.sh"
list_bench_setup "$@"

report() {  # kind, members, own list command...
  local kind=$1 n=$2; shift 2
  local archive="$DATA/big-$n.$kind" own="$*" before=""
  paired seconds "$own '$archive'" "'$QX' --list '$archive'"
  if [ -n "${QX_BEFORE:-}" ]; then
    local floor=$FLOOR subject=$SUBJECT
    paired seconds "$own '$archive'" "'$QX_BEFORE' --list '$archive'"
    before=$(printf ' | before %6.2fs = %s' "$SUBJECT" "$(ratio "$SUBJECT" "$FLOOR")")
    FLOOR=$floor SUBJECT=$subject
  fi
  local peak
  peak=$(($(peak_kb "$QX" --list "$archive") / 1024))
  printf '%-7s %8d: %-22s %6.2fs | qx %6.2fs = %-6s peak %4d MB%s\n' "$kind" "$n" "$1 $2" \
    "$FLOOR" "$SUBJECT" "$(ratio "$SUBJECT" "$FLOOR")" "$peak" "$before"
}

for n in 100000 1000000; do
  report zip "$n" unzip -v --
  report tar.gz "$n" tar --quoting-style=c -tvf
  report tar.xz "$n" tar --quoting-style=c -tvf
  report 7z "$n" 7z l --
done
