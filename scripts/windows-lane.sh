#!/usr/bin/env bash
# The Windows lane: cross-builds the core, the COM binding, their tests and the window's
# resources with MinGW-w64 into build-windows/, and runs the tests under Wine (labels core and
# windows). Installs what it needs; the Wine prefix lives in build-windows/wine-prefix and is
# reused from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-windows
prefix=$PWD/$build_dir/wine-prefix

packages=(
  g++-mingw-w64-x86-64          # the cross compilers (posix thread model) and binutils
  wine wine64                   # runs the 64-bit test programs; no wine32 is needed
  googletest                    # GoogleTest's source, built for the target
  cmake ninja-build
)
missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The same settings as cmake/wine-run.sh, which ctest and test discovery go through.
export WINEPREFIX=$prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$prefix"
# One server for the whole lane, instead of one started and stopped around every test program.
wineserver -p
trap 'wineserver -k || true' EXIT

stamp=$prefix/.batchprint-ready
if [[ ! -f $stamp ]]; then
  echo "Setting up the Wine prefix $prefix"
  wineboot -i
  touch "$stamp"
fi
if [[ ! -f $build_dir/CMakeCache.txt ]]; then
  cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DBATCHPRINT_WINE_PREFIX="$prefix" \
    -DBATCHPRINT_GUI=OFF
fi
cmake --build "$build_dir" --parallel "$(nproc)"
# Test programs spend much of their time waiting on the Wine server: run twice as many.
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(($(nproc) * 2))"
