#!/usr/bin/env bash
# Sets up what is missing, builds both trees and the 64-bit Windows tree,
# runs the AAX module with the equaliser through the command-line host,
# moves a saved state between the AAX and the RTAS module, and renders
# through the AAX module as a Windows DLL under Wine beside the native one.
set -euo pipefail
cd "$(dirname "$0")/.."

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

./scripts/setup.sh --check || as_root ./scripts/setup.sh

for preset in x64 i386 win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)" >/dev/null
done
platform/host/demo.sh build/x64

printf '\n=== the RTAS module (i386) as the DAE host sees it\n'
build/i386/platform/host-rtas/tolvar-host-rtas --core-dir build/i386/core --list build/i386/rtas/Wrapper.dpm \
  2>/dev/null | head -12

printf '\n=== one state, both modules\n'
./scripts/cross_module_state.sh

printf '\n=== the AAX module as a Windows DLL under Wine, beside the native one\n'
./scripts/windows_module.sh
