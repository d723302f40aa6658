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
HERE="$(cd "$(dirname "$0")" && pwd)"
QX="$(realpath "${1:-$HERE/../build/bin/qx}")"
DATA="${2:-/tmp/qx-bench-data}"
source "$HERE/bench_support.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
# qx uses the ARCHIVER.BB2 shipped beside it (share/qx), none of the user's.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" LC_ALL=C.UTF-8
unset DPATH XPATH
"$HERE/make_list_bench_data.sh" "$DATA" 100000 1000000 >/dev/null
echo "Machine: $(machine); $PAIRS alternating pairs, medians"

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
  printf '%-7s %8d: %-22s %6.2fs | qx %6.2fs = %-6s peak %4d MB%s\n' "$kind" "$n" "$1 $2" \
    "$FLOOR" "$SUBJECT" "$(ratio "$SUBJECT" "$FLOOR")" $(($(peak_kb "$QX" --list "$archive") / 1024)) \
    "$before"
}

for n in 100000 1000000; do
  report zip "$n" unzip -v --
  report tar.gz "$n" tar --quoting-style=c -tvf
  report tar.xz "$n" tar --quoting-style=c -tvf
  report 7z "$n" 7z l --
done
