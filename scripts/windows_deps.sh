#!/usr/bin/env bash
# Cross-builds, for both Windows widths, the static libraries that the
# Windows trees link and that Debian ships no mingw-w64 build of: libpng and
# libjpeg-turbo (JUCE's image loaders) and libsndfile without external codecs
# (the command-line hosts' audio files). The sources are Debian's own source
# packages, fetched through a private apt state whose deb-src entries are
# derived from the machine's deb entries. The builds go to one prefix per
# target triple under TOLVAR_MINGW_DEPS (default /var/cache/tolvar/mingw-w64),
# which outlives build trees and runs; a stamp of this script and the
# toolchain files says whether they are current.
#   windows_deps.sh          builds what is missing or out of date
#   windows_deps.sh --check  exit 1 when something is missing or out of date
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
deps=${TOLVAR_MINGW_DEPS:-/var/cache/tolvar/mingw-w64}
triples=(i686-w64-mingw32 x86_64-w64-mingw32)
packages=(libpng1.6 libjpeg-turbo libsndfile)

stamp_text=$(cat "$0" "$source_dir"/cmake/toolchains/mingw-*.cmake | sha256sum | cut -d' ' -f1)
current() {
  for triple in "${triples[@]}"; do
    [ "$(cat "$deps/$triple/.stamp" 2>/dev/null)" = "$stamp_text" ] || return 1
  done
}
if current; then exit 0; fi
if [ "${1:-}" = "--check" ]; then exit 1; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

# deb-src twins of the enabled deb entries, one-line and deb822 forms alike.
apt_dir=$deps/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt_dir/sources.list"
done
rm -f "$apt_dir"/sources.list.d/*.sources
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed -E 's/^Types:.*\<deb\>.*$/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
apt-get "${apt_options[@]}" -qq update || echo "windows_deps: some source indexes did not update" >&2

# The newest listed version first; a listed version can be missing from the
# archive, so each older one is tried in turn.
fetch_source() { # package -> extracted folder under $work/src
  local package=$1 version
  mkdir -p "$work/src/$package"
  for version in $(apt-cache "${apt_options[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -u -r -V); do
    if (cd "$work/src/$package" && apt-get "${apt_options[@]}" -qq source --only-source "$package=$version" >/dev/null 2>&1); then
      find "$work/src/$package" -mindepth 1 -maxdepth 1 -type d | head -1
      return 0
    fi
    echo "windows_deps: $package $version could not be fetched, trying the one before" >&2
    rm -rf "${work:?}/src/$package"/*
  done
  echo "windows_deps: no source of $package could be fetched" >&2
  return 1
}

declare -A source_of
for package in "${packages[@]}"; do
  source_of[$package]=$(fetch_source "$package")
done

build() { # triple package cmake-options...
  local triple=$1 package=$2; shift 2
  local tree=$work/build/$triple/$package
  cmake -S "${source_of[$package]}" -B "$tree" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/toolchains/mingw-${triple%%-*}.cmake" \
    -DTOLVAR_MINGW_DEPS="$deps" -DCMAKE_INSTALL_PREFIX="$deps/$triple" "$@" >"$tree.log" 2>&1 \
    && cmake --build "$tree" -j "$jobs" >>"$tree.log" 2>&1 \
    && cmake --install "$tree" >>"$tree.log" 2>&1 \
    || { tail -30 "$tree.log" >&2; echo "windows_deps: $package for $triple failed" >&2; return 1; }
}

for triple in "${triples[@]}"; do
  rm -rf "${deps:?}/$triple"
  mkdir -p "$work/build/$triple"
  build "$triple" libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="/usr/$triple/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$triple/include"
  build "$triple" libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
  # JUCE's JPEG loader reads the library's internal structures too.
  cp "${source_of[libjpeg-turbo]}/jpegint.h" "$deps/$triple/include/"
  build "$triple" libsndfile -DBUILD_SHARED_LIBS=OFF -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF \
    -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF
  echo "$stamp_text" >"$deps/$triple/.stamp"
done
echo "windows_deps: built ${packages[*]} for ${triples[*]} in $deps"
