# What the shell benches share (sourced): timing a command, medians, and the
# paired runs that measure a command against its floor in the same run.
# PAIRS (default 5) runs of each, alternating, so that the neighbours' load
# falls on both alike; the figures are medians.

PAIRS="${PAIRS:-5}"

# Seconds since the epoch, to the nanosecond.
now() { date +%s.%N; }

# Seconds of one run of a command with its output on /dev/null.
seconds() {
  local start
  start=$(now)
  "$@" >/dev/null 2>&1 || true
  awk -v s="$start" -v e="$(now)" 'BEGIN{printf "%.3f", e - s}'
}

# Seconds until the command has written a line holding TEXT (the first
# member of a listing), the rest of its output then read to the end.
first_line_seconds() {  # text, command...
  local text=$1 start mark
  shift
  mark=$(mktemp)
  start=$(now)
  { "$@" 2>/dev/null || true; } | { grep -a -m1 -q -F -- "$text" && now >"$mark"; cat >/dev/null; }
  awk -v s="$start" -v e="$(cat "$mark")" \
    'BEGIN{ if (e == "") print "nan"; else printf "%.3f", e - s}'
  rm -f "$mark"
}

# The median of the numbers given.
median() {
  printf '%s\n' "$@" | sort -g |
    awk '{v[NR] = $1} END{print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# Runs MEASURE (a function printing seconds) on the floor command and on the
# subject command in turn, PAIRS times; sets FLOOR and SUBJECT to the medians.
# Usage: paired MEASURE "floor command" "subject command" (each one string
# for eval, so that redirections and pipes may be part of it).
paired() {
  local measure=$1 floor=$2 subject=$3 i
  local -a f=() s=()
  for ((i = 0; i < PAIRS; i++)); do
    f+=("$(eval "$measure $floor")")
    s+=("$(eval "$measure $subject")")
  done
  FLOOR=$(median "${f[@]}")
  SUBJECT=$(median "${s[@]}")
}

# "a / b" to two places.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{ if (b > 0) printf "%.2fx", a / b; else print "n/a"}'; }

# The peak resident KB of a process and its children's memory files: its
# own high-water mark (children not counted) plus the largest size that the
# memory files it holds open ("memfd:") reached, read from /proc while it
# runs. A run of its own: the polling would slow a timed one.
peak_kb() {
  local pid peak=0 memfd=0 key value _ f size
  "$@" >/dev/null 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    while read -r key value _; do
      [ "$key" = VmHWM: ] && [ "$value" -gt "$peak" ] && peak=$value
    done 2>/dev/null <"/proc/$pid/status" || true
    for f in /proc/"$pid"/fd/*; do
      case "$(readlink "$f" 2>/dev/null)" in
        /memfd:*)
          size=$(stat -L -c %s "$f" 2>/dev/null || echo 0)
          [ $((size / 1024)) -gt "$memfd" ] && memfd=$((size / 1024)) ;;
      esac
    done
    sleep 0.02
  done
  wait "$pid" || true
  echo $((peak + memfd))
}

# What the listing benches run in: a work directory removed at the end, qx
# with the ARCHIVER.BB2 shipped beside it (share/qx) and none of the user's,
# and the archives of make_list_bench_data.sh in DATA; says the machine.
# Sets QX and DATA from the script's arguments: [path/to/qx] [DATA].
list_bench_setup() {
  local here
  here="$(dirname "${BASH_SOURCE[0]}")"
  QX="$(realpath "${1:-$here/../build/bin/qx}")"
  DATA="${2:-/tmp/qx-bench-data}"
  WORK="$(mktemp -d)"
  trap 'rm -rf "$WORK"' EXIT
  export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" LC_ALL=C.UTF-8
  unset DPATH XPATH
  "$here/make_list_bench_data.sh" "$DATA" 100000 1000000 >/dev/null
  echo "Machine: $(machine); $PAIRS alternating pairs, medians"
}

# The machine the figures come from.
machine() {
  printf '%s, %s cores, %s GB RAM, load %s\n' \
    "$(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -1)" "$(nproc)" \
    "$(awk '/MemTotal/{printf "%.0f", $2 / 1048576}' /proc/meminfo)" \
    "$(cut -d' ' -f1-3 /proc/loadavg)"
}
