#!/usr/bin/env bash
# The window as a user has it: BatchPrint under a real window manager (openbox) on the display
# scripts/with-display.sh made, driven by xdotool. The office is stopped, "开始打印" waits for it,
# and meanwhile the caption is dragged and let go. Once the office answers, the window has moved
# by the drag and stays put when the mouse moves on: the drag handed on after the call must not
# leave the window manager moving the window with no button held.
# Usage: caption-drag-under-a-window-manager.sh PROGRAM TEMPLATE
set -euo pipefail
program=$1
template=$2

work=$(mktemp -d)
chmod 700 "$work"
pids=()
office=
cleanup() {
  # The program closes as through its close button, which needs an office that answers.
  [[ -n $office ]] && kill -CONT "$office" 2>/dev/null
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  [[ -n ${SHOT_ON_FAILURE:-} ]] && import -window root "$SHOT_ON_FAILURE"
  [[ -f $work/program.log ]] && cat "$work/program.log" >&2
  exit 1
}
position() { xdotool getwindowgeometry --shell "$window" | grep -E '^[XY]=' | tr '\n' ' '; }

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
mkdir "$work/tmp"
cp "$template" "$work/template.docx"
TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb BATCHPRINT_PRINTER=pdf:$work/pdf \
  "$program" 2>"$work/program.log" &
program_pid=$!
pids+=("$program_pid")

window=
for _ in $(seq 200); do
  window=$(xdotool search --class BatchPrint 2>/dev/null | tail -n 1) || true
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || fail "the window did not appear"

# The office the window starts ahead; on a new profile its first process restarts itself.
stable=0
for _ in $(seq 600); do
  now=$(pgrep -P "$program_pid" -x soffice.bin | head -n 1) || true
  if [[ -n $now && $now == "$office" ]]; then
    stable=$((stable + 1))
    [[ $stable -ge 30 ]] && break
  else
    office=$now
    stable=0
  fi
  sleep 0.1
done
[[ $stable -ge 30 ]] || fail "no office was started ahead"

# Each box is clicked, then typed into: a key sent while the focus moves may be lost. Points
# are the controls' middles, in the window: the client area starts below the 28-pixel caption,
# inside the 4-pixel frame.
click() { xdotool mousemove --window "$window" $((4 + $1)) $((28 + $2)) click 1; sleep 0.2; }
xdotool windowactivate --sync "$window"
click 179 182 && xdotool type --delay 5 "$work/template.docx"  # 模板位置
click 138 223 && xdotool type 1                                  # 行
click 242 223 && xdotool type 2                                  # 列
click 140 426 && xdotool type Zhang                              # the names
kill -STOP "$office"
click 308 495  # 开始打印
sleep 1
start=$(position)
eval "$start"
x0=$X y0=$Y
xdotool mousemove --window "$window" 150 12 mousedown 1
sleep 0.2
xdotool mousemove_relative 60 40
sleep 0.2
xdotool mouseup 1
sleep 0.5
eval "$(position)"
[[ $X == "$x0" && $Y == "$y0" ]] || fail "the window moved while the office worked: $start -> $(position)"
kill -CONT "$office"

for _ in $(seq 300); do
  [[ -n $(ls "$work/pdf" 2>/dev/null) ]] && break
  sleep 0.1
done
[[ -n $(ls "$work/pdf" 2>/dev/null) ]] || fail "nothing was printed"
sleep 1
eval "$(position)"
[[ $X == $((x0 + 60)) && $Y == $((y0 + 40)) ]] || fail "the drag was not taken afterwards: $start -> $(position)"
xdotool mousemove_relative 100 100
sleep 0.5
eval "$(position)"
[[ $X == $((x0 + 60)) && $Y == $((y0 + 40)) ]] || fail "the window follows the mouse with no button held"
echo "moved by the drag once, and no further"
