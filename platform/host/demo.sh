#!/usr/bin/env bash
# Shows the AAX module with the equaliser through the command-line host:
# what the module describes, its parameters, a test signal rendered dry and
# with three bands set, the band levels that changed, a saved state that
# renders the same again, and a picture of the editor with the three bands
# set, written to BUILD_DIR/demo/editor.png.
#   platform/host/demo.sh [BUILD_DIR]     (default: build/x64)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/x64}
host="$build/platform/host/tolvar-host"
bundle="$build/Plug-Ins/ZRV Tarvine2.aaxplugin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$build/demo"
mkdir -p "$out"

step() { printf '\n=== %s\n' "$*"; }

step "describe"
"$host" aax describe "$bundle"

step "parameters (stereo)"
"$host" aax params "$bundle"

# Low shelf gain down (4), peak 2 at 1 kHz up (11), high cut on (23).
bands=(--set 4=0.2 --set 11=0.85 --set 23=1)

step "render white noise: dry (master bypass) and with three bands set"
"$host" aax render "$bundle" --signal noise --out "$work/dry.wav" --bypass
"$host" aax render "$bundle" --signal noise --out "$work/eq.wav" "${bands[@]}"

step "band levels, dry against equalised (* marks a change over 0.5 dB)"
"$host" compare "$work/dry.wav" "$work/eq.wav"

step "save the state with the same bands, render again from it"
"$host" aax save "$bundle" --state "$work/eq.state" "${bands[@]}"
"$host" aax render "$bundle" --signal noise --out "$work/restored.wav" --state "$work/eq.state"

step "band levels, equalised against restored (no change expected)"
"$host" compare "$work/eq.wav" "$work/restored.wav"

step "the core's editor in a host window, with the same three bands set"
"$host" aax editor "$bundle" --wakeups 5 "${bands[@]}" --picture "$out/editor.png"
printf 'picture of the editor: %s\n' "$out/editor.png"
