#!/usr/bin/env bash
# Installs, as root on Debian, every package that the build and the tests
# need. Prints nothing and changes nothing when all of them are present.
# With --check it only answers whether something is missing (exit 1).
set -euo pipefail
check_only=0
[ "${1:-}" = "--check" ] && check_only=1

packages=(
  cmake make ninja-build g++ g++-multilib pkg-config file python3
  googletest libgtest-dev libgtest-dev:i386
  juce-modules-source libfreetype-dev libpng-dev libjpeg-dev
  libsndfile1-dev libsndfile1-dev:i386 ccache valgrind dpkg-dev
  clang libfuzzer-14-dev libclang-rt-14-dev
  mingw-w64 libz-mingw-w64-dev wine wine32:i386 wine64
  dpf-plugins-vst
  libgl1:i386 libx11-6:i386 libxcursor1:i386 libxext6:i386 libxrandr2:i386
)
# Packages the build downloads itself (apt-get download) rather than
# installs: apt must know them, which a machine without package lists does
# not.
downloaded=(dpf-plugins-vst:i386)

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  need_i386=1
else
  need_i386=0
fi
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

need_lists=0
for p in "${downloaded[@]}"; do
  if ! apt-cache show "$p" >/dev/null 2>&1; then
    need_lists=1
  fi
done

# The Windows trees' libraries that Debian has no mingw-w64 build of, built
# from Debian's sources once per machine (scripts/windows_deps.sh).
here=$(dirname "$0")
if [ "$need_i386" = 0 ] && [ ${#missing[@]} -eq 0 ] && [ "$need_lists" = 0 ]; then
  "$here/windows_deps.sh" --check && exit 0
  [ "$check_only" = 1 ] && exit 1
  exec "$here/windows_deps.sh"
fi

if [ "$check_only" = 1 ]; then
  exit 1
fi

if [ "$(id -u)" != 0 ]; then
  echo "setup: run as root to install: ${missing[*]}" >&2
  exit 1
fi

[ "$need_i386" = 1 ] && dpkg --add-architecture i386
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
"$here/windows_deps.sh"
