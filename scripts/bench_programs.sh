# The benchmark programs, as "tree program" pairs; sourced by scripts/bench.sh
# and scripts/bench_callgrind.sh.
# shellcheck disable=SC2034
bench_programs=(
  "x64 core/equaliser/bench/equaliser_bench"
  "x64 aax/bench/aax_processor_bench"
  "x64 aax/module_bench/aax_module_bench"
  "i386 core/equaliser/bench/equaliser_bench"
  "i386 rtas/bench/rtas_realtime_bench"
  "i386 rtas/bench/audiosuite_bench"
)
