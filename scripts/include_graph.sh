#!/bin/sh
# The include graph of the folders of src/: a folder leads to every other
# folder whose header one of its files, logic or window, includes as
# "<folder>/file.h". Prints the folders in an order where each comes after all
# it includes; fails naming a cycle, with a file of each of its edges, when
# there is one.
#   scripts/include_graph.sh [SRC_DIR]
set -eu
cd "${1:-$(dirname "$0")/../src}"

find . -mindepth 2 \( -name '*.h' -o -name '*.cpp' \) | sort |
  xargs grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]*/' |
  awk -F: -v folders="$(find . -mindepth 1 -maxdepth 1 -type d | sed 's|^\./||' | sort)" '
    BEGIN { n = split(folders, list, "\n"); for (i = 1; i <= n; i++) known[list[i]] = 1 }
    {
      file = substr($1, 3); from = file; sub("/.*", "", from)
      to = $2; sub(/^[^"]*"/, "", to); sub("/.*", "", to)
      if (!(to in known) || to == from || (from SUBSEP to) in via) next
      via[from, to] = file; out[from]++
    }
    END {
      # Take away, again and again, the folders that lead to no folder left;
      # what stays is a cycle or leads into one.
      left = n
      do {
        taken = 0
        for (i = 1; i <= n; i++) {
          f = list[i]
          if (gone[f] || out[f] > 0) continue
          gone[f] = 1; left--; taken++; order = order (order == "" ? "" : " ") f
          for (e in via) { split(e, ends, SUBSEP); if (ends[2] == f) out[ends[1]]-- }
        }
      } while (taken > 0)
      if (left == 0) { print "no cycle: " order; exit 0 }
      # Walk from a folder left through folders left until one repeats.
      for (i = 1; i <= n; i++) if (!gone[list[i]]) { f = list[i]; break }
      while (!(f in step)) {
        for (e in via) {
          split(e, ends, SUBSEP)
          if (ends[1] == f && !gone[ends[2]]) { step[f] = ends[2]; break }
        }
        f = step[f]
      }
      print "include cycle among the folders of src/:"
      start = f
      do { print "  " f " -> " step[f] "  (" via[f, step[f]] ")"; f = step[f] } while (f != start)
      exit 1
    }'
