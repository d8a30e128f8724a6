#!/usr/bin/env bash
# The Windows lane: cross-builds the core, the COM binding, batchprint-cli.exe, their tests and
# the window's resources with MinGW-w64 into build-windows/, packs the programs into
# build-windows/BatchPrint-<version>-win64.zip, and runs the tests under Wine (labels core and
# windows). Installs what it needs; the Wine prefix lives in build-windows/wine-prefix and is
# reused from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-windows
prefix=$PWD/$build_dir/wine-prefix

scripts/setup-debian.sh windows

# Wine's console answers console calls only where Wine's desktop has a display, and the desktop
# keeps what its first program had: the whole lane runs with one private display.
if [[ -z ${BATCHPRINT_LANE_DISPLAY:-} ]]; then
  BATCHPRINT_LANE_DISPLAY=1 exec scripts/with-display.sh "$PWD/scripts/windows-lane.sh" "$@"
fi

# The same settings as cmake/wine-run.sh, which ctest and test discovery go through.
export WINEPREFIX=$prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$prefix"
# A run that was interrupted can leave the prefix's Wine server behind: stop that one (and
# whatever of the old run still hangs on it) before anything else.
if wineserver -k 2>/dev/null; then
  echo "A Wine server of $prefix was still running from an earlier run: stopped it"
  wineserver -w || true
fi

stamp=$prefix/.batchprint-ready
if [[ ! -f $stamp ]]; then
  echo "Setting up the Wine prefix $prefix"
  status=0
  wineboot -i || status=$?
  if [[ $status -ne 0 ]]; then
    echo "wineboot -i could not set up the Wine prefix $prefix (exit code $status)" >&2
    exit "$status"
  fi
  # A new prefix goes on being set up in the background. A session that begins before that is
  # over cannot start Wine's services, COM's RpcSs among them, and local servers then never
  # register: wait until the first session has ended.
  wineserver -w || true
  touch "$stamp"
fi

# One server for the whole lane, instead of one started and stopped around every test program.
# It returns once the server holds its lock and listens on its socket: ready for the first one.
wineserver -p
trap 'wineserver -k || true' EXIT

if [[ ! -f $build_dir/CMakeCache.txt ]]; then
  cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DBATCHPRINT_WINE_PREFIX="$prefix"
fi
cmake --build "$build_dir" --parallel "$(nproc)"
# Test programs spend much of their time waiting on the Wine server: run twice as many.
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(($(nproc) * 2))"
echo "The Windows package: $(ls "$build_dir"/BatchPrint-*-win64.zip)"
