#!/usr/bin/env bash
# A state saved by either module restores in the other: the AAX module
# (x86-64 tree) and the RTAS module (i386 tree) exchange the core state block
# with the equaliser behind both.
set -euo pipefail
cd "$(dirname "$0")/.."

aax_host=build/x64/platform/host/tolvar-host
aax_bundle="build/x64/Plug-Ins/ZRV Tarvine2.aaxplugin"
rtas_host=build/i386/platform/host-rtas/tolvar-host-rtas
rtas_module=build/i386/rtas/Wrapper.dpm
rtas_core=build/i386/core
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect() { # what, text, pattern
  if grep -qE -- "$3" <<<"$2"; then
    echo "passed: $1"
  else
    echo "failed: $1"; echo "$2" | tail -5; exit 1
  fi
}

# Output gain (parameter 24, RTAS control 26) up in the AAX module ...
"$aax_host" aax save "$aax_bundle" --core-state "$work/from-aax.block" --set 24=0.9 >/dev/null
listing=$("$rtas_host" --core-dir "$rtas_core" --type 1 --load "$work/from-aax.block" --list "$rtas_module")
expect "AAX state restores in the RTAS module" "$listing" "24: Output Gain = \+19\.2 dB"

# ... and down in the RTAS module.
"$rtas_host" --core-dir "$rtas_core" --type 1 --set 26=0.1 --save "$work/from-rtas.block" "$rtas_module" >/dev/null
listing=$("$aax_host" aax params "$aax_bundle" --core-state "$work/from-rtas.block")
expect "RTAS state restores in the AAX module" "$listing" "^24 +24: Output Gain .*-19\.2dB"

if cmp -s "$work/from-aax.block" "$work/from-rtas.block"; then
  echo "failed: the two saved states should differ"; exit 1
fi
