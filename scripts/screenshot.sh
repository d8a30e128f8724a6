#!/usr/bin/env bash
# Takes a picture of the main window as it shows on a screen, and one of its file dialog
# (docs/screenshot-dialog.png, or DIALOG_OUT): the program runs under a private Xvfb display,
# xdotool opens the dialog and ImageMagick captures the windows. Usage: scripts/screenshot.sh [out.png]
# Then the same of the Win32 window, build-windows/bin/BatchPrint.exe (scripts/windows-lane.sh
# builds it), under Wine: docs/screenshot-windows.png, or WINDOWS_OUT.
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

# Started in the examples' folder, where the file dialog first opens: it has a template to show.
(cd examples && QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" exec "$OLDPWD/$program") 2>"$work/program.log" &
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

# The file dialog behind "选择文件", in Qt's own words, which are Chinese: focus starts in the
# path box, and the button is next in tab order.
dialog_out=${DIALOG_OUT:-docs/screenshot-dialog.png}
xdotool windowfocus --sync "$window" key Tab space
dialog=
for _ in $(seq 100); do
  dialog=$(xwininfo -root -tree 2>/dev/null | grep -F "($class)" | awk '{print $1}' | grep -vx "$window" | head -n 1) || true
  [[ -n $dialog ]] && break
  sleep 0.1
done
[[ -n $dialog ]] || { echo "the file dialog did not appear" >&2; cat "$work/program.log" >&2; exit 1; }
sleep 1
import -window "$dialog" "$dialog_out"
echo "$dialog_out"
xdotool windowfocus --sync "$dialog" key Escape

windows_out=${WINDOWS_OUT:-docs/screenshot-windows.png}
windows_program=$PWD/${WINDOWS_BUILD_DIR:-build-windows}/bin/BatchPrint.exe
if [[ ! -f $windows_program ]]; then
  echo "no $windows_program: scripts/windows-lane.sh builds it; no picture of the Win32 window" >&2
  exit 0
fi
scripts/setup-debian.sh windows
# A prefix of its own, kept: the lane's tests never share a Wine server with the picture.
export WINEPREFIX=$PWD/${WINDOWS_BUILD_DIR:-build-windows}/screenshot-prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -f $WINEPREFIX/.batchprint-ready ]]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i
  wineserver -w
  fonts=$WINEPREFIX/drive_c/windows/Fonts
  # Chinese glyphs: Tahoma falls back to WenQuanYi as it falls back to SimSun on a Chinese
  # Windows, and 新宋体 is WenQuanYi too. Marlett draws the caption buttons' glyphs.
  cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc /usr/share/wine/fonts/marlett.ttf "$fonts/"
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma \
    /t REG_MULTI_SZ /d "wqy-microhei.ttc,WenQuanYi Micro Hei" /f >/dev/null
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 新宋体 /d "WenQuanYi Micro Hei" /f >/dev/null
  wineserver -w
  touch "$WINEPREFIX/.batchprint-ready"
fi
# Wine's own desktop, the size of the Qt picture's screen, draws the frame; the window is
# centred on it.
wine explorer /desktop=screenshot,640x760 "$windows_program" >"$work/wine.log" 2>&1 &
pids+=($!)
desktop=
for _ in $(seq 300); do
  desktop=$(xwininfo -root -tree 2>/dev/null | grep -F '"screenshot - Wine desktop"' | awk '{print $1}' | head -n 1) || true
  [[ -n $desktop ]] && break
  sleep 0.1
done
[[ -n $desktop ]] || { echo "Wine's desktop did not appear" >&2; cat "$work/wine.log" >&2; exit 1; }
sleep 5  # the program starts, then paints
import -window "$desktop" "$work/desktop.png"
# The desktop's plain background cut away: the window alone.
convert "$work/desktop.png" -trim +repage "$windows_out"
wineserver -k || true
echo "$windows_out"
