#!/usr/bin/env bash
# Builds the x64 and i386 trees, runs every benchmark program (each times its
# path against its reference, interleaved), counts instructions under
# callgrind (scripts/bench_callgrind.sh), and ends with the table of the
# figures that the audio paths are held to, each beside its goal. Every
# program's own table is kept in build/bench/. The machine must be set up
# (scripts/test.sh does that).
set -uo pipefail
cd "$(dirname "$0")/.."

if ! ./scripts/setup.sh --check; then
  echo "bench: packages are missing; run ./scripts/test.sh (or scripts/setup.sh as root) first" >&2
  exit 1
fi

jobs=$(nproc)
results=build/bench
mkdir -p build/logs "$results"
for preset in x64 i386; do
  echo "=== $preset: configure and build"
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs"; } >"build/logs/$preset-bench-build.log" 2>&1; then
    grep -E "error|Error" "build/logs/$preset-bench-build.log" | head -40
    exit 1
  fi
done

# The module bundle gets its copy of the equaliser when the module links,
# not when only the equaliser changed: bring it up to date.
cmake -E copy_if_different "build/x64/core/ZRV Tarvine2.dll" \
  "build/x64/Plug-Ins/ZRV Tarvine2.aaxplugin/Contents/x64/ZRV Tarvine2.dll" || exit 1

set -e
source scripts/bench_programs.sh
for entry in "${bench_programs[@]}"; do
  read -r tree program <<<"$entry"
  echo "=== $tree: $(basename "$program")"
  "build/$tree/$program" | tee "$results/$tree-$(basename "$program").txt"
  echo
done

# The 32-bit equaliser against the 64-bit one: two processes, so they take
# turns, each a short run; every neighbouring pair of runs gives a ratio.
rounds=9
echo "=== i386 against x64 equaliser, 13 bands, 512 frames: $rounds runs of each, in turn"
: >"$results/width-runs.txt"
for _ in $(seq "$rounds"); do
  for tree in x64 i386; do
    "build/$tree/core/equaliser/bench/equaliser_bench" --setting 13-bands --frames 512 --pairs 9 |
      awk -v tree="$tree" '$1 == "13-bands" { print tree, (tree == "x64" ? $6 : $3) }' >>"$results/width-runs.txt"
  done
done
# Ratios i386 / x64 of each run with the run before and the run after it.
awk '{ tree[NR] = $1; ns[NR] = $2 }
     END { for (i = 2; i <= NR; ++i) print (tree[i] == "i386" ? ns[i] / ns[i - 1] : ns[i - 1] / ns[i]) }' \
  "$results/width-runs.txt" | sort -g >"$results/width-ratios.txt"
echo

echo "=== instruction counts"
scripts/bench_callgrind.sh "$results/callgrind.txt"

# --- the table ---
# The quartiles of sorted numbers on standard input: "median q1 q3".
quartiles() {
  awk 'function at(q,   p, b, low, high) {
         p = q * (NR - 1); b = int(p)
         low = v[b + 1]; high = (b + 2 <= NR) ? v[b + 2] : low
         return low + (high - low) * (p - b)
       }
       { v[NR] = $1 }
       END { printf "%.3f %.3f %.3f\n", at(0.5), at(0.25), at(0.75) }'
}
# A time ratio of a program's table: "median (q1 .. q3)".
ratio() { # file setting frames
  awk -v s="$2" -v f="$3" '$1 == s && $2 == f { printf "%.3f (%.3f .. %.3f)", $3, $4, $5 }' "$results/$1"
}
ratio_median() {
  awk -v s="$2" -v f="$3" '$1 == s && $2 == f { print $3 }' "$results/$1"
}
# Instructions from the counts: per frame of the path, or what the path adds
# to its reference per block or per frame.
count() { # tree bench setting frames per(block|frame) what(path|extra)
  awk -v t="$1" -v b="$2" -v s="$3" -v f="$4" -v per="$5" -v what="$6" '
    $1 == t && $2 == b && $3 == s && $4 == f {
      v = (what == "path") ? $5 : $5 - $6
      printf "%.1f", (per == "frame") ? v / f : v
    }' "$results/callgrind.txt"
}
# Path over reference in instructions: the stable side of a time ratio.
count_ratio() { # tree bench setting frames
  awk -v t="$1" -v b="$2" -v s="$3" -v f="$4" '
    $1 == t && $2 == b && $3 == s && $4 == f { printf "%.3f", $5 / $6 }' "$results/callgrind.txt"
}
meets() { awk -v v="$1" -v g="$2" 'BEGIN { print (v + 0 <= g + 0) ? "met" : "NOT met" }'; }
row() { # what figure goal-number goal-text value-to-compare
  printf "| %-66s | %-24s | %-7s | %-7s |\n" "$1" "$2" "$4" "$(meets "$5" "$3")"
}

read -r width_median width_q1 width_q3 < <(quartiles <"$results/width-ratios.txt")
eq13=$(count x64 equaliser 13-bands 512 frame path)
eqflat=$(count x64 equaliser flat 512 frame path)
juce=$(ratio x64-equaliser_bench.txt 13-bands 512)
aax=$(count x64 aax-native flat 64 block extra)
rtas=$(count i386 rtas-realtime flat 512 frame extra)
rtas_time=$(ratio i386-rtas_realtime_bench.txt flat 512)
suite_time=$(ratio i386-audiosuite_bench.txt flat 4096)

echo
echo "=== the figures and their goals"
echo "(instructions: callgrind, 512-frame blocks unless named; times: medians of interleaved batch pairs, quartiles in parentheses)"
printf "| %-66s | %-24s | %-7s | %-7s |\n" "what" "figure" "goal" ""
printf "|%s|%s|%s|%s|\n" "$(printf -- '-%.0s' {1..68})" "$(printf -- '-%.0s' {1..26})" "---------" "---------"
row "equaliser, 13 bands, instructions per stereo frame (x86-64)" "$eq13" 300 "<= 300" "$eq13"
row "equaliser, flat program, instructions per stereo frame" "$eqflat" 40 "<= 40" "$eqflat"
row "equaliser against JUCE's dsp::IIR cascade, same bands, time" "$juce" 0.35 "<= 0.35" \
  "$(ratio_median x64-equaliser_bench.txt 13-bands 512)"
row "32-bit equaliser against the 64-bit one, same bands, time" "$width_median ($width_q1 .. $width_q3)" 1.3 \
  "<= 1.3" "$width_median"
row "AAX native path overhead per 64-frame block, instructions" "$aax" 300 "<= 300" "$aax"
row "RTAS real-time overhead, instructions per frame" "$rtas" 12 "<= 12" "$rtas"
row "RTAS real time / core at quantum 32, flat program" "$rtas_time" 1.05 "<= 1.05" \
  "$(ratio_median i386-rtas_realtime_bench.txt flat 512)"
row "AudioSuite / core, 4096-frame buffers, flat program" "$suite_time" 1.01 "<= 1.01" \
  "$(ratio_median i386-audiosuite_bench.txt flat 4096)"
echo
echo "(the same two time ratios in instructions, path over reference: real time" \
  "$(count_ratio i386 rtas-realtime flat 512), AudioSuite $(count_ratio i386 audiosuite flat 4096); what holds"
echo " them up are the copies the renders make, six floats a frame and one core hand-over per quantum in real"
echo " time, four floats a frame offline, beside a flat core of 25 to 31 instructions a frame)"
