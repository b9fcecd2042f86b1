#!/usr/bin/env bash
# The AAX module as a real Windows DLL: the win64 tree's command-line host
# and module render under Wine what the x64 tree's render natively, with the
# same three bands set, and save the state. The two states are the same
# bytes and the two renders the same samples (the files differ only in the
# time stamp of the peak chunk that libsndfile writes).
set -euo pipefail
cd "$(dirname "$0")/.."

native_host=build/x64/platform/host/tolvar-host
native_bundle="build/x64/Plug-Ins/ZRV Tarvine2.aaxplugin"
windows_host=build/win64/platform/host/tolvar-host.exe
windows_bundle="build/win64/Plug-Ins/ZRV Tarvine2.aaxplugin"
wine_host() {
  WINEPREFIX="$PWD/build/win64/wine" WINEPATH="$PWD/build/win64/bin" scripts/wine_run.sh "$windows_host" "$@"
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Low shelf gain down (4), peak 2 at 1 kHz up (11), high cut on (23).
bands=(--set 4=0.2 --set 11=0.85 --set 23=1)

echo "--- native (x64, ELF):"
"$native_host" aax render "$native_bundle" --signal noise --out "$work/native.wav" "${bands[@]}"
"$native_host" aax save "$native_bundle" --state "$work/native.state" "${bands[@]}"
echo "--- Windows (win64, PE) under Wine:"
wine_host aax render "$windows_bundle" --signal noise --out "$work/windows.wav" "${bands[@]}"
wine_host aax save "$windows_bundle" --state "$work/windows.state" "${bands[@]}"
file -b "$windows_bundle/Contents/x64/ZRV Tarvine2.aaxplugin"

status=0
if cmp -s "$work/native.state" "$work/windows.state"; then
  echo "passed: the Windows module saves the same state bytes ($(wc -c <"$work/native.state") bytes)"
else
  echo "failed: the saved states differ"; status=1
fi
if python3 - "$work/native.wav" "$work/windows.wav" <<'EOF'
import sys
def samples(path):
    data = open(path, "rb").read()
    return data[data.index(b"data") + 8:]
native, windows = (samples(p) for p in sys.argv[1:3])
sys.exit(0 if native == windows and native else 1)
EOF
then
  echo "passed: the Windows module renders the same samples"
else
  echo "failed: the renders differ"; status=1
fi
exit $status
