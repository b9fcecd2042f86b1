#!/usr/bin/env bash
# Sets up what is missing, builds every tree and runs every test. Ends with
# CTest's summary for each tree; exits non-zero when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

./scripts/setup.sh --check || as_root ./scripts/setup.sh || exit 1

jobs=${TOLVAR_JOBS:-$(nproc)}
# fuzz and fuzz-i386 build only their fuzz targets and run each for a bounded
# time (scripts/fuzz.sh runs them for as long as asked).
presets=(x64 i386 x64-asan x64-tsan i386-asan fuzz fuzz-i386 win32 win64)
status=0
mkdir -p build/logs && rm -f build/logs/*-test.log build/logs/*-retr*
for preset in "${presets[@]}"; do
  started=$SECONDS
  echo "=== $preset: configure and build"
  if ! cmake --preset "$preset" >"build/logs/$preset-configure.log" 2>&1; then
    cat "build/logs/$preset-configure.log"; status=1; continue
  fi
  if ! cmake --build --preset "$preset" -j "$jobs" >"build/logs/$preset-build.log" 2>&1; then
    grep -E "error|Error" "build/logs/$preset-build.log" | head -40; status=1; continue
  fi
  echo "=== $preset: test"
  test_jobs=$jobs
  # Under Wine every test program goes through the one wineserver of the
  # tree's prefix; with eight or more at once Wine itself now and then
  # failed to start a program or lost a message box's state.
  case "$preset" in win*) [ "$test_jobs" -gt 4 ] && test_jobs=4 ;; esac
  ctest --preset "$preset" -j "$test_jobs" 2>&1 | tee "build/logs/$preset-test.log"
  tested=${PIPESTATUS[0]}
  # Wine itself now and then fails a program that passed (seen: a crash as
  # the process ended, after every test had passed): under Wine a failed test
  # runs once more, and the summary names every test that needed it.
  if [ "$tested" != 0 ] && [[ "$preset" == win* ]]; then
    sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' \
      "build/logs/$preset-test.log" >"build/logs/$preset-retried"
    echo "=== $preset: once more under Wine: $(paste -sd' ' "build/logs/$preset-retried")"
    ctest --preset "$preset" --rerun-failed -j "$test_jobs" 2>&1 | tee "build/logs/$preset-retry.log"
    tested=${PIPESTATUS[0]}
  fi
  [ "$tested" = 0 ] || status=1
  echo "$((SECONDS - started)) s" >"build/logs/$preset-seconds"
done

echo "=== cross-module state"
if ! ./scripts/cross_module_state.sh 2>&1 | tee build/logs/cross-module.log; then
  status=1
fi

echo "=== the Windows module beside the native one"
if ! ./scripts/windows_module.sh 2>&1 | tee build/logs/windows-module.log; then
  status=1
fi

# The Windows trees' programs ran under Wine in each tree's own prefix: end
# the servers that the runs left waiting.
for preset in win32 win64; do
  [ -d "build/$preset/wine" ] && WINEPREFIX="$PWD/build/$preset/wine" wineserver -k 2>/dev/null
done

echo
echo "=== summary"
echo "--- cross-module state (x64 and i386): $(grep -c '^passed:' build/logs/cross-module.log) checks passed, $(grep -c '^failed:' build/logs/cross-module.log) failed"
echo "--- Windows module (win64 under Wine, x64): $(grep -c '^passed:' build/logs/windows-module.log) checks passed, $(grep -c '^failed:' build/logs/windows-module.log) failed"
for preset in "${presets[@]}"; do
  echo "--- $preset"
  if [ -f "build/logs/$preset-test.log" ]; then
    grep -E "tests passed|tests failed|Total Test time" "build/logs/$preset-test.log" | tail -2
    if [ -s "build/logs/$preset-retried" ]; then
      echo "run once more under Wine: $(paste -sd' ' "build/logs/$preset-retried")"
      grep -E "tests passed|tests failed" "build/logs/$preset-retry.log" | tail -1
    fi
    echo "built and tested in $(cat "build/logs/$preset-seconds" 2>/dev/null || echo '?')"
  else
    echo "not built"
  fi
done
exit $status
