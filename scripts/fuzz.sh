#!/usr/bin/env bash
# Runs one libFuzzer target for SECONDS (default 600) in its own clang build
# (build-fuzz/), growing its corpus in build-fuzz/corpus/TARGET from the seeds
# in fuzz/corpus/TARGET. Crashes land in build-fuzz/crashes/TARGET/.
#   scripts/fuzz.sh TARGET [SECONDS]
# Targets: hand_off masks profile associations signature archiver_file
# archiver_round_trip listing listing_positions.
set -euo pipefail
target="${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}"
seconds="${2:-600}"
cd "$(dirname "$0")/.."

if ! command -v clang++ >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang
fi

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_FUZZ=ON >/dev/null
cmake --build build-fuzz -j2 --target "fuzz_$target"

corpus="build-fuzz/corpus/$target"
crashes="build-fuzz/crashes/$target"
mkdir -p "$corpus" "$crashes"
exec "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$crashes/" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  "$corpus" "fuzz/corpus/$target"
