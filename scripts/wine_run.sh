#!/bin/sh
# Runs a Windows program of a build tree under Wine, headless, in the tree's
# own prefix (WINEPREFIX, set by the tree's emulator line). The prefix is set
# up once: the null graphics driver (without it CreateWindowExA answers null
# and MessageBoxA -1) and no crash dialog (without it a crash hangs instead of
# failing). A wineserver that outlives each program keeps every later start
# short; it ends by itself a minute after its last program.
set -e
: "${WINEPREFIX:?WINEPREFIX names the build tree's prefix}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer on the first start.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

stamp="$WINEPREFIX/.tolvar-headless"
if [ ! -f "$stamp" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$stamp" ]; then
      wineboot -i >/dev/null 2>&1
      wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
      wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
      wineserver -w
      touch "$stamp"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
[ "${1:-}" = "--prepare" ] && exit 0
# Answers 2 at once when a server is already there.
wineserver -p60 2>/dev/null || true
exec wine "$@"
