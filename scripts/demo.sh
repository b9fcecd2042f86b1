#!/usr/bin/env bash
# Sets up what is missing, builds the x86-64 tree and runs the AAX module
# with the equaliser through the command-line host.
set -euo pipefail
cd "$(dirname "$0")/.."

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

./scripts/setup.sh --check || as_root ./scripts/setup.sh

cmake --preset x64 >/dev/null
cmake --build --preset x64 -j "$(nproc)" >/dev/null
exec platform/host/demo.sh build/x64
