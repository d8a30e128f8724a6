#!/usr/bin/env bash
# Takes a picture of the main window as it shows on a screen, one of its file dialog
# (docs/screenshot-dialog.png, or DIALOG_OUT) and one of its preview of the first copy
# (docs/screenshot-preview.png, or PREVIEW_OUT), and that preview with two more fields given cells
# (docs/screenshot-fields.png, or FIELDS_OUT), and the preview of the certificate filled by its
# placeholders (docs/screenshot-placeholders.png, or PLACEHOLDERS_OUT), and the preview of the staff
# badge with its photo (docs/screenshot-badge.png, or BADGE_OUT): the program runs under a
# private Xvfb display, xdotool opens the dialog and ImageMagick captures the windows.
# Usage: scripts/screenshot.sh [out.png]
# Then the same of the Win32 window, build-windows/bin/BatchPrint.exe (scripts/windows-lane.sh
# builds it), under Wine: docs/screenshot-windows.png, or WINDOWS_OUT.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-docs/screenshot.png}
program=${BUILD_DIR:-build}/bin/BatchPrint
settle=$PWD/${BUILD_DIR:-build}/bin/x11-settle  # built with the tests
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
source "$(dirname "$0")/within.sh"
# window_of TEXT [EXCEPT...]: the first window whose line in the tree holds the text, besides
# those given, once it is shown.
window_of() {
  local text=$1 id
  shift
  for id in $(xwininfo -root -tree 2>/dev/null | grep -F "$text" | awk '{print $1}'); do
    [[ " $* " == *" $id "* ]] && continue
    [[ $(xwininfo -id "$id" 2>/dev/null) == *"Map State: IsViewable"* ]] || continue
    echo "$id"
    return 0
  done
  return 1
}
# capture WINDOW OUT: the picture once it has settled. The program has taken all the server gave
# it, paints included (x11-settle), and a second look after another such round trip sees the same.
capture() {
  local window=$1 out=$2 deadline=$((SECONDS + 30))
  "$settle" "$window" && import -window "$window" "$work/before.ppm" || return 1
  while "$settle" "$window" && import -window "$window" "$work/after.ppm"; do
    if cmp -s "$work/before.ppm" "$work/after.ppm"; then
      convert "$work/after.ppm" "$out"
      return 0
    fi
    ((SECONDS < deadline)) || break
    mv "$work/after.ppm" "$work/before.ppm"
  done
  echo "the window $window did not settle" >&2
  return 1
}

Xvfb -displayfd 3 -screen 0 640x760x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
# Xvfb writes its display's number once it takes connections.
xvfb_up() {
  [[ -s $work/display ]] && return 0
  kill -0 "${pids[0]}" 2>/dev/null || { echo "Xvfb ended:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  return 1
}
within 30 xvfb_up || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

# Started in the examples' folder, where the file dialog first opens: it has a template to show.
(cd examples && QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" exec "$OLDPWD/$program") 2>"$work/program.log" &
program_pid=$!
pids+=("$program_pid")
window=
found_window() { window=$(window_of "($class)"); }
within 30 found_window || { echo "the window did not appear" >&2; cat "$work/program.log" >&2; exit 1; }

mkdir -p "$(dirname "$out")"
capture "$window" "$out"
echo "$out"

# The file dialog behind "选择文件", in Qt's own words, which are Chinese: focus starts in the
# path box, and the button is next in tab order.
dialog_out=${DIALOG_OUT:-docs/screenshot-dialog.png}
xdotool windowfocus --sync "$window" key Tab space
dialog=
found_dialog() { dialog=$(window_of "($class)" "$window"); }
within 30 found_dialog || { echo "the file dialog did not appear" >&2; cat "$work/program.log" >&2; exit 1; }
# The dialog reads the folder on a thread of its own, which waits for more work once it is done.
folder_read() {
  local task
  for task in /proc/"$program_pid"/task/*; do
    [[ $(cat "$task/comm" 2>/dev/null) == QFileInfoGather ]] || continue
    [[ $(sed 's/.*) //' "$task/stat" 2>/dev/null) == S* ]] || return 1
  done
}
within 30 folder_read || { echo "the file dialog did not read its folder" >&2; exit 1; }
capture "$dialog" "$dialog_out"
echo "$dialog_out"
xdotool windowfocus --sync "$dialog" key Escape

# The preview of the first copy over the example certificate, the boxes filled in as a user
# fills them: clicks on the window's client area (below its own caption bar) and keys.
preview_out=${PREVIEW_OUT:-docs/screenshot-preview.png}
dialog_closed() { ! window_of "($class)" "$window" >/dev/null; }
within 30 dialog_closed || { echo "the file dialog did not close" >&2; exit 1; }
click() { xdotool mousemove --window "$window" $((4 + $1)) $((28 + $2)) click 1; }
click 179 182 && xdotool type --delay 5 "$PWD/examples/certificate.docx"  # 模板位置
click 138 223 && xdotool type 1                                           # 行
click 242 223 && xdotool type 2                                           # 列
click 190 255 && xdotool type --delay 20 "获奖者："                       # 单元格前面内容
click 140 426 && xdotool type --delay 20 "王小明"                         # the names
click 332 223                                                             # 预览
preview=
found_preview() { preview=$(window_of '"预览第一份"' "$window"); }
within 30 found_preview || { echo "the preview did not appear" >&2; cat "$work/program.log" >&2; exit 1; }
# Shown once the page is: its title, table and text, not just the note under an empty page.
page_shown() {
  "$settle" "$preview" && import -window "$preview" "$work/preview.ppm" || return 1
  [[ $(convert "$work/preview.ppm" -colorspace gray -threshold 50% -negate -format '%[fx:mean > 0.01]' info:) == 1 ]]
}
within 60 page_shown || { echo "the preview showed no page" >&2; cat "$work/program.log" >&2; exit 1; }
capture "$preview" "$preview_out"
echo "$preview_out"
xdotool windowfocus --sync "$preview" key Escape

# Three columns pasted as from a spreadsheet, and the award's and the date's cells given to the
# 2nd and 3rd fields in the preview: the choice moved by a key, a click, a click with Ctrl.
fields_out=${FIELDS_OUT:-docs/screenshot-fields.png}
preview_closed() { ! window_of '"预览第一份"' "$window" >/dev/null; }
within 30 preview_closed || { echo "the preview did not close" >&2; exit 1; }
pasted=$'王小明\t优秀新人\t2026年12月\n赵丽\t优秀员工\t2026年11月'
printf '%s\n' "$pasted" | xclip -quiet -selection clipboard &
pids+=($!)
# offered TEXT: xclip holds the clipboard and hands out the text.
offered() { [[ $(xclip -o -selection clipboard 2>/dev/null) == "$1" ]]; }
within 30 offered "$pasted" || { echo "xclip did not take the clipboard" >&2; exit 1; }
click 308 422 && click 308 351  # 清除名单, 粘贴名单
click 332 223                   # 预览
within 30 found_preview || { echo "the preview did not appear again" >&2; exit 1; }
within 60 page_shown || { echo "the preview showed no page again" >&2; exit 1; }
capture "$preview" "$work/first.png"
# The boxes' cell is filled in the Qt view's amber: the rows below it are the award's and the date's.
box=$(convert "$work/first.png" -alpha off -fuzz 4% -fill red -opaque 'srgb(255,236,165)' -fill black +opaque red \
  -fill white -opaque red -format '%@' info:)
[[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || { echo "no filled cell in the preview ($box)" >&2; exit 1; }
x=$((BASH_REMATCH[3] + BASH_REMATCH[1] / 2))
pitch=$((BASH_REMATCH[2] + 2))  # a row and its border
middle=$((BASH_REMATCH[4] + BASH_REMATCH[2] / 2))
# greens N Y: at least N pixels of a further field's green fill in the row at Y, once the look is done.
greens() {
  "$settle" "$preview" && import -window "$preview" "$work/now.ppm" || return 1
  local count
  count=$(convert "$work/now.ppm" -crop "40x6+$((x - 20))+$(($2 - 3))" +repage -alpha off -fuzz 6% -fill red \
    -opaque 'srgb(186,240,218)' -fill black +opaque red -fill white -opaque red -format '%[fx:round(mean*w*h)]' info:)
  ((count >= $1))
}
xdotool windowfocus --sync "$preview" key Down                             # 第 2 列
xdotool mousemove --window "$preview" "$x" $((middle + pitch)) click 1      # its cell
within 60 greens 60 $((middle + pitch)) || { echo "the 2nd field got no cell" >&2; exit 1; }
xdotool mousemove --window "$preview" "$x" $((middle + 2 * pitch)) keydown ctrl click 1 keyup ctrl  # the 3rd
within 60 greens 60 $((middle + 2 * pitch)) || { echo "the 3rd field got no cell" >&2; exit 1; }
capture "$preview" "$fields_out"
echo "$fields_out"
xdotool windowfocus --sync "$preview" key Escape

# The certificate without a table: its list pasted with the header row, as a spreadsheet's lines,
# the cell's boxes emptied, and "第一行是列名" ticked in the preview so that {{奖项}} and {{年度}}
# name columns.
placeholders_out=${PLACEHOLDERS_OUT:-docs/screenshot-placeholders.png}
within 30 preview_closed || { echo "the preview did not close" >&2; exit 1; }
# Its fields hold no comma or quote: each comma is a column's end.
lines=$(sed '1s/^\xEF\xBB\xBF//; s/\r$//; s/,/\t/g' examples/awards-placeholders.csv)
printf '%s\n' "$lines" | xclip -quiet -selection clipboard &
pids+=($!)
within 30 offered "$lines" || { echo "xclip did not take the clipboard" >&2; exit 1; }
click 308 422 && click 308 351                                     # 清除名单, 粘贴名单
click 179 182 && xdotool key ctrl+a BackSpace && xdotool type --delay 5 "$PWD/examples/certificate-placeholders.docx"
click 138 223 && xdotool key ctrl+a BackSpace                      # 行
click 242 223 && xdotool key ctrl+a BackSpace                      # 列
click 332 223                                                      # 预览
within 30 found_preview || { echo "the preview did not appear for the placeholders" >&2; exit 1; }
within 60 page_shown || { echo "the preview showed no page for the placeholders" >&2; exit 1; }
# purples PICTURE MASK: where the placeholders' dashed outlines and badges are, white on black,
# in 8 bits whatever the picture's depth (import's are 16).
purples() {
  convert "$1" -alpha off -fuzz 4% -fill red -opaque 'srgb(150,0,200)' -fill black +opaque red -fill white -opaque red \
    -depth 8 "$2"
}
# outlines_changed MASK: the placeholders' outlines are no longer those of the mask, once a look
# has drawn the page again.
outlines_changed() {
  "$settle" "$preview" && import -window "$preview" "$work/now.ppm" || return 1
  purples "$work/now.ppm" "$work/now.pgm" && ! cmp -s "$1" "$work/now.pgm"
}
capture "$preview" "$work/unticked.ppm"
purples "$work/unticked.ppm" "$work/unticked.pgm"
[[ $(convert "$work/unticked.pgm" -format '%[fx:mean > 0]' info:) == 1 ]] ||
  { echo "no placeholder outlined in the preview" >&2; exit 1; }
# The check box is the last in the dialog's tab order, so Shift+Tab from where focus starts, the
# field choice, reaches it.
# Ticked, it looks again: {{奖项}} and {{年度}} get their columns' numbers instead of a question mark.
xdotool windowfocus --sync "$preview" key shift+Tab space
within 60 outlines_changed "$work/unticked.pgm" || { echo "ticking 第一行是列名 changed no placeholder" >&2; exit 1; }
capture "$preview" "$work/ticked.ppm"
purples "$work/ticked.ppm" "$work/ticked.pgm"
# The cells the fields step gave the 2nd and 3rd fields are in no table here and keep every field
# out: "清除其他列", just before the check box in the tab order, takes them back and the
# placeholders are filled, their outlines as wide as the values.
xdotool windowfocus --sync "$preview" key shift+Tab space
within 60 outlines_changed "$work/ticked.pgm" || { echo "清除其他列 changed no placeholder" >&2; exit 1; }
capture "$preview" "$placeholders_out"
echo "$placeholders_out"
xdotool windowfocus --sync "$preview" key Escape

# The staff badge: its list pasted as a spreadsheet's lines without the header row, each photo's
# name relative to the template's folder, where the window takes photos from; the boxes name the
# name's cell and no text before it. In the preview the 2nd field gets the photo cell, the 3rd and
# 4th the department's and the number's cells.
badge_out=${BADGE_OUT:-docs/screenshot-badge.png}
within 30 preview_closed || { echo "the preview did not close" >&2; exit 1; }
lines=$(sed '1d; s/\r$//; s/,/\t/g' examples/badges.csv)
printf '%s\n' "$lines" | xclip -quiet -selection clipboard &
pids+=($!)
within 30 offered "$lines" || { echo "xclip did not take the clipboard" >&2; exit 1; }
click 308 422 && click 308 351                                     # 清除名单, 粘贴名单
click 179 182 && xdotool key ctrl+a BackSpace && xdotool type --delay 5 "$PWD/examples/badge.docx"
click 138 223 && xdotool key ctrl+a BackSpace && xdotool type 2    # 行
click 242 223 && xdotool key ctrl+a BackSpace && xdotool type 2    # 列
click 190 255 && xdotool key ctrl+a BackSpace                      # 单元格前面内容
click 332 223                                                      # 预览
within 30 found_preview || { echo "the preview did not appear for the badge" >&2; exit 1; }
within 60 page_shown || { echo "the preview showed no page for the badge" >&2; exit 1; }
capture "$preview" "$work/badge.png"
# The page is drawn smaller as the note under it gains a line for each field, so each click's place
# is found in the page as drawn then. locate PICTURE: x, top and name_cell from the name's cell,
# the only one in the view's amber.
locate() {
  name_cell=$(convert "$1" -alpha off -fuzz 4% -fill red -opaque 'srgb(255,236,165)' -fill black +opaque red \
    -fill white -opaque red -format '%@' info:)
  [[ $name_cell =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] ||
    { echo "no name's cell in the badge's preview ($name_cell)" >&2; return 1; }
  x=$((BASH_REMATCH[3] + BASH_REMATCH[1] / 2))
  top=${BASH_REMATCH[4]}
}
locate "$work/badge.png" || exit 1
# header_tick PICTURE: "ticked" or "unticked", as "第一行是列名" shows. Its box's inside is the one
# white square of about 12 pixels; the tick takes some of it.
header_tick() {
  local squares
  squares=$(convert "$1" -alpha off -fuzz 2% -fill black +opaque white -colorspace gray -threshold 50% -depth 8 \
    -define connected-components:verbose=true -connected-components 8 null: |
    awk 'NR > 1 && $NF != "gray(0)" { split($2, size, /[x+]/)
      if (size[1] >= 10 && size[1] <= 14 && size[2] >= 10 && size[2] <= 14) print size[1] * size[2], $4 }')
  [[ $squares =~ ^([0-9]+)\ ([0-9]+)$ ]] || return 1
  if ((BASH_REMATCH[2] * 10 < BASH_REMATCH[1] * 9)); then echo ticked; else echo unticked; fi
}
# unticked_look: the box shows no tick and the look it started has drawn the name's cell again.
unticked_look() {
  "$settle" "$preview" && import -window "$preview" "$work/now.ppm" || return 1
  [[ $(header_tick "$work/now.ppm") == unticked ]] &&
    convert "$work/now.ppm" -crop "$name_cell" +repage "$work/name.ppm" &&
    ! cmp -s "$work/name.ppm" "$work/name-ticked.ppm"
}
# The window keeps the tick the placeholder step gave: the first line would be taken for the
# columns' names. That step's 清除其他列 took back the further fields' cells, so none is carried over.
tick=$(header_tick "$work/badge.png") || { echo "no single box for 第一行是列名 in the badge's preview" >&2; exit 1; }
if [[ $tick == ticked ]]; then
  convert "$work/badge.png" -crop "$name_cell" +repage "$work/name-ticked.ppm"
  xdotool windowfocus --sync "$preview" key shift+Tab space
  within 60 unticked_look || { echo "第一行是列名 stayed ticked for the badge" >&2; exit 1; }
  capture "$preview" "$work/badge.png"
  locate "$work/badge.png" || exit 1
  xdotool windowfocus --sync "$preview" key Tab  # back to the field choice, the first in the tab order
fi
# The photo cell spans the top row: up from the name's cell, the column's first of the view's blue
# cell outlines is its top. A strip a few pixels wide: ImageMagick finds no bounds in one line.
edge=$(convert "$work/badge.png" -crop "9x$((top - 3))+$((x - 4))+0" +repage -alpha off -fuzz 4% -fill red \
  -opaque 'srgb(0,120,215)' -fill black +opaque red -fill white -opaque red -format '%@' info:)
[[ $edge =~ ^[0-9]+x[0-9]+\+[0-9]+\+([0-9]+)$ ]] || { echo "no top for the photo cell ($edge)" >&2; exit 1; }
photo_top=${BASH_REMATCH[1]}
# photo_shown: above the name's cell, a further field's green frame around a cell that is mostly
# neither white nor that field's green over white: a picture is in it.
photo_shown() {
  "$settle" "$preview" && import -window "$preview" "$work/now.ppm" && locate "$work/now.ppm" || return 1
  local frame
  # Before the look, no frame: ImageMagick warns that it finds no bounds.
  frame=$(convert "$work/now.ppm" -crop "x$((top - 1))+0+0" +repage -alpha off -fuzz 4% -fill red \
    -opaque 'srgb(0,140,80)' -fill black +opaque red -fill white -opaque red -format '%@' info: 2>/dev/null)
  [[ $frame =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && ((BASH_REMATCH[1] > 20 && BASH_REMATCH[2] > 20)) ||
    return 1
  [[ $(convert "$work/now.ppm" -crop "$((BASH_REMATCH[1] - 8))x$((BASH_REMATCH[2] - 8))+$((BASH_REMATCH[3] + 4))+$((
    BASH_REMATCH[4] + 4))" +repage -alpha off -fuzz 6% -fill white -opaque 'srgb(186,240,218)' -fill black \
    -opaque white -fill white +opaque black -format '%[fx:mean > 0.25]' info:) == 1 ]]
}
xdotool windowfocus --sync "$preview" key Down                                                # 第 2 列
xdotool mousemove --window "$preview" "$x" $(((photo_top + top) / 2)) click 1                  # the photo cell
within 60 photo_shown || { echo "no photo in the badge's photo cell" >&2; exit 1; }
# below PICTURE N: the middle and the height of the N-th cell under the name's, from where the
# view's outlines (blue, or the filled cells' amber and green frames) cross the column under the
# name cell's top.
below() {
  local from=$((top + 2))
  convert "$1" -crop "1x$(($(identify -format %h "$1") - from))+$x+$from" +repage -alpha off -fuzz 4% -fill red \
    -opaque 'srgb(0,120,215)' -opaque 'srgb(220,60,0)' -opaque 'srgb(0,140,80)' -fill black +opaque red -depth 8 txt:- |
    awk -v from="$from" -v n="$2" -F '[,:]' 'BEGIN { last = -2 }
      /#FF0000/ { if ($2 > last + 1) edges[count++] = $2; last = $2 }
      END { if (count > n) print from + int((edges[n - 1] + edges[n]) / 2), edges[n] - edges[n - 1] }'
}
# marked N: the N-th cell under the name's is mostly a further field's green, once the look is done.
marked() {
  "$settle" "$preview" && import -window "$preview" "$work/now.ppm" && locate "$work/now.ppm" || return 1
  local cell
  cell=($(below "$work/now.ppm" "$1"))
  ((${#cell[@]} == 2 && cell[1] > 10)) || return 1
  [[ $(convert "$work/now.ppm" -crop "40x$((cell[1] - 8))+$((x - 20))+$((cell[0] - cell[1] / 2 + 4))" +repage \
    -alpha off -fuzz 6% -fill red -opaque 'srgb(186,240,218)' -fill black +opaque red -fill white -opaque red \
    -format '%[fx:mean > 0.3]' info:) == 1 ]]
}
for n in 1 2; do  # the department's and the number's cells: the 3rd and the 4th fields
  capture "$preview" "$work/badge.png" && locate "$work/badge.png" || exit 1
  cell=($(below "$work/badge.png" "$n"))
  ((${#cell[@]} == 2)) || { echo "no cell $n under the name's in the badge's preview" >&2; exit 1; }
  xdotool mousemove --window "$preview" "$x" "${cell[0]}" keydown ctrl click 1 keyup ctrl
  within 60 marked "$n" || { echo "field $((n + 2)) got no cell in the badge" >&2; exit 1; }
done
capture "$preview" "$badge_out"
echo "$badge_out"
xdotool windowfocus --sync "$preview" key Escape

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
found_desktop() { desktop=$(window_of '"screenshot - Wine desktop": ("explorer.exe"'); }
within 60 found_desktop || { echo "Wine's desktop did not appear" >&2; cat "$work/wine.log" >&2; exit 1; }
program_window=
found_program() { program_window=$(window_of '"岚舟word表格智能批量打印": ("batchprint.exe"'); }
within 60 found_program || { echo "the program's window did not appear" >&2; cat "$work/wine.log" >&2; exit 1; }
# Wine paints the window in parts, each reaching the display as it is done, and answers a ping
# between them. The picture is the desktop with its plain background cut away: taken once that
# is the whole window, and a look after another round trip to the program sees the same.
painted() {
  local size
  size=$(xwininfo -id "$program_window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  "$settle" "$program_window" && import -window "$desktop" "$work/desktop.ppm" || return 1
  convert "$work/desktop.ppm" -trim +repage "$work/now.ppm"
  if [[ $(identify -format %wx%h "$work/now.ppm") == "$size" ]] && cmp -s "$work/now.ppm" "$work/before.ppm"; then
    return 0
  fi
  mv "$work/now.ppm" "$work/before.ppm"
  return 1
}
within 60 painted || { echo "the program's window did not finish painting" >&2; exit 1; }
convert "$work/now.ppm" "$windows_out"
wineserver -k || true
echo "$windows_out"
