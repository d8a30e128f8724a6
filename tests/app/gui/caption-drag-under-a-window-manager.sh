#!/usr/bin/env bash
# The window as a user has it: BatchPrint under a real window manager (openbox) on the display
# scripts/with-display.sh made, driven by xdotool. The office is stopped, "开始打印" waits for it,
# and meanwhile the caption is dragged and let go. Once the office answers, the window has moved
# by the drag and stays put when the mouse moves on: the drag handed on after the call must not
# leave the window manager moving the window with no button held.
# Usage: caption-drag-under-a-window-manager.sh PROGRAM TEMPLATE X11_SETTLE
set -euo pipefail
program=$1
template=$2
settle=$3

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
source "$(dirname "$0")/../../../scripts/within.sh"
position() { xdotool getwindowgeometry --shell "$window" | grep -E '^[XY]=' | tr '\n' ' '; }
at() { eval "$(position)" && [[ $X == "$1" && $Y == "$2" ]]; }
# Everything sent so far has been taken by the program and by the window manager.
settled() { "$settle" "$window" || fail "no answer from the program or the window manager"; }

# Up once the root window names the window manager's check window and that window names itself,
# as EWMH has a window manager announce itself; xdotool's activation also needs it listed.
window_manager_up() {
  kill -0 "$openbox" 2>/dev/null || fail "openbox ended: $(cat "$work/openbox.log")"
  local named
  named=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
  [[ $named =~ \#\ (0x[0-9a-f]+)$ ]] || return 1
  [[ $(xprop -id "${BASH_REMATCH[1]}" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null) == "$named" ]] &&
    [[ $(xprop -root -notype _NET_SUPPORTED 2>/dev/null) == *_NET_ACTIVE_WINDOW* ]]
}
openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox=$!
pids+=("$openbox")
within 30 window_manager_up || fail "openbox did not take the screen"

mkdir "$work/tmp"
cp "$template" "$work/template.docx"
TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb BATCHPRINT_PRINTER=pdf:$work/pdf \
  "$program" 2>"$work/program.log" &
program_pid=$!
pids+=("$program_pid")

# The program's window, once the window manager manages it.
managed_window() {
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended"
  local clients id
  clients=$(xprop -root -notype _NET_CLIENT_LIST 2>/dev/null) || return 1
  for id in $(xdotool search --class BatchPrint 2>/dev/null); do
    if [[ "${clients//,/ } " == *" $(printf '0x%x' "$id") "* ]]; then
      window=$id
      return 0
    fi
  done
  return 1
}
window=
within 30 managed_window || fail "the window did not appear"
xdotool windowactivate "$window"
has_focus() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$window" ]]; }
within 30 has_focus || fail "the window did not get the focus"

# Each box is clicked, then typed into. The server hands the clicks and keys to the program in
# the order sent, so each key goes to the box clicked before it. Points are the controls'
# middles, in the window: the client area starts below the 28-pixel caption, inside the
# 4-pixel frame.
click() { xdotool mousemove --window "$window" $((4 + $1)) $((28 + $2)) click 1; }
click 179 182 && xdotool type --delay 5 "$work/template.docx"  # 模板位置
click 138 223 && xdotool type 1                                  # 行
click 242 223 && xdotool type 2                                  # 列
click 140 426 && xdotool type Zhang                              # the names

# The office the window started ahead, once it has taken the window's connection on its pipe:
# on a new profile the first office process restarts itself before it listens, so the one
# connected is the one that stays.
connected_office() {
  local candidate inode
  for candidate in $(pgrep -P "$program_pid" -x soffice.bin); do
    # /proc/net/unix: connected (state 03) sockets bound to the pipe's path are accepted ones.
    for inode in $(awk -v pipe="_batchprint-$program_pid-" '$6 == "03" && index($8, pipe) { print $7 }' /proc/net/unix); do
      if [[ -n $(find "/proc/$candidate/fd" -lname "socket:\[$inode\]" 2>/dev/null) ]]; then
        office=$candidate
        return 0
      fi
    done
  done
  return 1
}
within 60 connected_office || fail "no office was started ahead"
all_stopped() {
  local task
  for task in /proc/"$office"/task/*/stat; do
    [[ $(sed 's/.*) //' "$task" 2>/dev/null) == T* ]] || return 1
  done
}
kill -STOP "$office"
within 30 all_stopped || fail "the office did not stop"
click 308 495  # 开始打印
# The click taken: the run now waits on the stopped office, the program in its first call.
settled
start=$(position)
eval "$start"
x0=$X y0=$Y
xdotool mousemove --window "$window" 150 12 mousedown 1
xdotool mousemove_relative 60 40
xdotool mouseup 1
settled
at "$x0" "$y0" || fail "the window moved while the office worked: $start -> $(position)"
kill -CONT "$office"

printed() { [[ -n $(ls "$work/pdf" 2>/dev/null) ]]; }
within 60 printed || fail "nothing was printed"
[[ $(pdftotext "$work/pdf/0001-Zhang.pdf" - 2>/dev/null) == *Zhang* ]] || fail "the copy does not hold the name typed"
within 30 at $((x0 + 60)) $((y0 + 40)) || fail "the drag was not taken afterwards: $start -> $(position)"
xdotool mousemove_relative 100 100
settled
at $((x0 + 60)) $((y0 + 40)) || fail "the window follows the mouse with no button held"
echo "moved by the drag once, and no further"
