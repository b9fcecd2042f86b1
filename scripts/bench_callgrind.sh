#!/usr/bin/env bash
# Counts, under callgrind, the instructions of every benchmark program's path
# and reference, per block and per frame, in both trees (build them first:
# scripts/bench.sh does). Prints one table per program and writes the
# counts, one line per case, to the file given (build/bench/callgrind.txt by
# default): tree bench setting frames path-per-block reference-per-block.
#
# Each program, run with --callgrind, resets callgrind's counters before the
# counted blocks of a side and dumps them, labelled, after them; a case's
# count is the dump's summary divided by its blocks.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build/bench/callgrind.txt}
mkdir -p "$(dirname "$out")"
source scripts/bench_programs.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$out"
for entry in "${bench_programs[@]}"; do
  read -r tree program <<<"$entry"
  binary="build/$tree/$program"
  if [ ! -x "$binary" ]; then
    echo "bench_callgrind: $binary is not built" >&2
    exit 1
  fi
  rm -f "$work"/cg*
  if ! valgrind --tool=callgrind --callgrind-out-file="$work/cg" --dump-instr=no --dump-line=no \
      "$binary" --callgrind >"$work/stdout" 2>"$work/stderr"; then
    cat "$work/stderr" >&2
    echo "bench_callgrind: $binary failed under callgrind" >&2
    exit 1
  fi
  mapfile -t dumps < <(printf '%s\n' "$work"/cg.* | sort -V)
  # One labelled dump per side and case: "bench=... setting=... frames=...
  # side=path|reference blocks=N", then "summary: <instructions>".
  awk -v tree="$tree" '
    /^desc: Trigger: Client Request: bench=/ {
      delete field
      for (i = 5; i <= NF; ++i) { split($i, kv, "="); field[kv[1]] = kv[2] }
    }
    /^summary: / && ("side" in field) {
      key = field["bench"] " " field["setting"] " " field["frames"]
      if (!(key in order)) { order[key] = ++cases; keys[cases] = key }
      count[key, field["side"]] = $2 / field["blocks"]
      delete field
    }
    END {
      for (c = 1; c <= cases; ++c) {
        key = keys[c]
        reference = ((key, "reference") in count) ? sprintf("%.1f", count[key, "reference"]) : "-"
        printf "%s %s %.1f %s\n", tree, key, count[key, "path"], reference
      }
    }' "${dumps[@]}" >"$work/counts"
  cat "$work/counts" >>"$out"

  echo "== $(basename "$program") ($tree): instructions per block and per frame, from callgrind"
  awk '{
      if (NR == 1) printf "%-9s %6s %12s %10s %12s %10s %14s %12s\n", "setting", "frames", "path/block", "path/frame",
                          "ref/block", "ref/frame", "extra/block", "extra/frame"
      frames = $4; path = $5
      if ($6 == "-") {
        printf "%-9s %6d %12.1f %10.1f %12s %10s %14s %12s\n", $3, frames, path, path / frames, "-", "-", "-", "-"
      } else {
        reference = $6
        printf "%-9s %6d %12.1f %10.1f %12.1f %10.1f %14.1f %12.2f\n", $3, frames, path, path / frames, reference,
               reference / frames, path - reference, (path - reference) / frames
      }
    }' "$work/counts"
  echo
done
