#!/usr/bin/env bash
# Fuzzes every reader of stored bytes for as long as asked:
#   scripts/fuzz.sh [SECONDS] [TARGET...]      (default: 600 s each, all targets)
# Builds the fuzz trees (fuzz: x86-64, fuzz-i386: the RTAS side at -m32),
# makes seeds from states that the trees' command-line hosts save, and runs
# each target in turn with its corpus kept in build/<tree>/fuzz/<target>/corpus.
# A failing input lands in build/<tree>/fuzz/<target>/findings/; once the
# fault is mended, copy it into the target's regressions folder of the source
# tree (its path is printed), where every test run replays it.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
jobs=${TOLVAR_JOBS:-$(nproc)}
declare -A tree_of=(
  [equaliser_bank_chunk_fuzzer]=fuzz [aax_state_block_fuzzer]=fuzz [aax_chunks_fuzzer]=fuzz
  [rtas_complete_state_fuzzer]=fuzz-i386 [dae_controls_chunk_fuzzer]=fuzz-i386)
declare -A folder_of=(
  [equaliser_bank_chunk_fuzzer]=core/equaliser/fuzz [aax_state_block_fuzzer]=aax/fuzz
  [aax_chunks_fuzzer]=aax/fuzz [rtas_complete_state_fuzzer]=rtas/fuzz [dae_controls_chunk_fuzzer]=rtas/fuzz)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(equaliser_bank_chunk_fuzzer aax_state_block_fuzzer aax_chunks_fuzzer
                                     rtas_complete_state_fuzzer dae_controls_chunk_fuzzer)

for tree in fuzz fuzz-i386; do
  cmake --preset "$tree" >/dev/null && cmake --build --preset "$tree" -j "$jobs" >/dev/null || {
    echo "fuzz: the $tree tree does not build"; exit 1; }
done
python3 scripts/fuzz_seeds.py x64 build/fuzz build/fuzz/fuzz/seeds || exit 1
python3 scripts/fuzz_seeds.py i386 build/fuzz-i386 build/fuzz-i386/fuzz/seeds || exit 1

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in "${targets[@]}"; do
  tree=${tree_of[$target]:-}
  if [ -z "$tree" ]; then
    echo "fuzz: no target $target (there are ${!tree_of[*]})"; exit 2
  fi
  binary=build/$tree/${folder_of[$target]}/$target
  work=build/$tree/fuzz/$target
  cases=${folder_of[$target]}/regressions/$target
  mkdir -p "$work/corpus" "$work/findings"
  echo "=== $target: $seconds s"
  if "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
       -artifact_prefix="$work/findings/" "$work/corpus" "$work/../seeds/$target" "$cases" 2>"$work/log"; then
    grep -E "stat::number_of_executed_units|cov:" "$work/log" | tail -2
  else
    status=1
    grep -E "ERROR|SUMMARY|Test unit written" "$work/log" | head -5
    echo "found: see $work/log; once mended, copy the input into $cases"
  fi
done
exit $status
