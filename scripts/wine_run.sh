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
quietly() { "$@" </dev/null >/dev/null 2>&1 9>&-; }
mkdir -p "$(dirname "$WINEPREFIX")"
(
  # One caller at a time sets up; what it starts must not hold the lock.
  flock 9
  if [ ! -f "$stamp" ]; then
    quietly wineboot -i
    quietly wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
    quietly wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    quietly wineserver -w
    touch "$stamp"
  fi
  # A new server (the command answers 2 at once when one is there) and the
  # services that Wine's first program starts outlive the program: they get
  # streams of their own, or whoever reads this program's output to its end
  # (CTest, CMake) would wait for them too.
  if quietly wineserver -p60; then
    quietly wine cmd /c exit || true
  fi
) 9>"$WINEPREFIX.lock"
[ "${1:-}" = "--prepare" ] && exit 0
exec wine "$@"
