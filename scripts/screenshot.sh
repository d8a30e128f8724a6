#!/usr/bin/env bash
# Takes a picture of the main window as it shows on a screen: the program runs under a private
# Xvfb display, and ImageMagick captures its window. Usage: scripts/screenshot.sh [out.png]
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-docs/screenshot.png}
program=${BUILD_DIR:-build}/bin/BatchPrint
# The window is found by its class (the program's name), not by its caption.
class='"BatchPrint" "BatchPrint"'

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 640x760x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" "$program" 2>"$work/program.log" &
pids+=($!)
window=
for _ in $(seq 200); do
  window=$(xwininfo -root -tree 2>/dev/null | grep -F "($class)" | awk '{print $1}' | head -n 1) || true
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "the window did not appear" >&2; cat "$work/program.log" >&2; exit 1; }
sleep 1  # let it paint

mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "$out"
