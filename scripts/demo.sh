#!/usr/bin/env bash
# Sets up what is missing, builds the x86-64 and i386 trees and shows what
# was built.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo_if_needed() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
sudo_if_needed ./scripts/setup.sh

for preset in x64 i386; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)" >/dev/null
done

if [ -x platform/host/demo.sh ]; then
  exec platform/host/demo.sh build/x64
fi

echo "Built:"
find build/x64 build/i386 -type f \( -name '*.dll' -o -name '*.aaxplugin' -o -name '*.so' \) \
  -not -path '*/CMakeFiles/*' | sort | while read -r f; do
  printf '  %s\n    %s\n' "$f" "$(file -b "$f" | cut -d, -f1-2)"
done
