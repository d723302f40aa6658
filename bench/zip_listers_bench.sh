#!/usr/bin/env bash
# The zip listers QX could run, against unzip -v (the floor) in the same run:
# the time to the first member line (what the contents window waits for),
# the whole list to /dev/null, and the lister's peak memory, on zips of
# 100,000 and 1,000,000 one-byte members (make_list_bench_data.sh). Only
# listers that carry names exactly, or say which names they could not carry,
# are fit: unzip shows a control character as "^A" (so "^" marks a name to
# ask again), bsdtar turns "\" in a name into "/", 7z prints names as they are.
# Usage: bench/zip_listers_bench.sh [path/to/qx] [DATA]
set -euo pipefail
source "$(dirname "$0")/bench_support.sh"
list_bench_setup "$@"

for n in 100000 1000000; do
  zip="$DATA/big-$n.zip"
  printf '\n%d members          first member      whole list        peak\n' "$n"
  for lister in "unzip -v --" "unzip -Z --" "bsdtar -tvf" "7z l --" "$QX --list"; do
    paired "first_line_seconds 'member file'" "unzip -v -- '$zip'" "$lister '$zip'"
    local_first="$SUBJECT"; floor_first="$FLOOR"
    paired seconds "unzip -v -- '$zip'" "$lister '$zip'"
    # shellcheck disable=SC2086
    printf '%-18s %6.2fs = %-7s %6.2fs = %-7s %5d MB\n' "${lister/#$QX/qx}" \
      "$local_first" "$(ratio "$local_first" "$floor_first")" \
      "$SUBJECT" "$(ratio "$SUBJECT" "$FLOOR")" $(($(peak_kb $lister "$zip") / 1024))
  done
done
