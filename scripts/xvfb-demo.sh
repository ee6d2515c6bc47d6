#!/usr/bin/env bash
# Runs the real program on a private Xvfb display, goes through the first run
# by keyboard (Enter on the welcome box, Enter on the settings dialog) and
# saves these pictures:
#   docs/screenshot-dialog.png    the settings dialog of the first run
#   docs/screenshot-zones.png     the dialog with its zone list open
#   docs/screenshot-icon.png      the minimized window: its icon and caption
#   docs/screenshot-tray-menu.png the tray icon (in trayer) and its menu
#   docs/screenshot-restored.png  the window after "Current Meridian"
#   docs/screenshot-scale2.png    at QT_SCALE_FACTOR=2: the minimized window
#                                 drawing its picture, and the restored window
# Xvfb has no window manager, so nothing iconifies for real: the icon picture
# is the one the program gave the window (_NET_WM_ICON, its largest picture
# shown twice enlarged) with the window's title (_NET_WM_NAME) as its
# caption; and a minimized window stays on screen, drawing its own picture.
#
# Usage: bash scripts/xvfb-demo.sh [path/to/kestrane]   (default: the default preset's build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/pictures.sh"
cd "$(dirname "$0")/.."
root_dir=$(pwd)
program=${1:-build/default/desktop/kestrane}
if [ ! -x "$program" ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j"$(nproc)" --target kestrane
fi
program=$(readlink -f "$program")

for tool in Xvfb xdotool xprop xwininfo import convert display trayer; do
  command -v "$tool" >/dev/null || { echo "xvfb-demo: $tool is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
done

picture_session xvfb-demo 90 1024x768x24
# A desktop colour, so the icon's transparent corners show.
display -window root -size 1024x768 xc:'#3a6e8f' 2>/dev/null || true

mkdir -p docs
# A fresh working directory: no KESTRANE.INI, so this is a first run.
start_program "$work" "$work/program.log"
program_pid=$started_pid

welcome=$(wait_for --onlyvisible --name '^Welcome to Kestrane!$')
sleep 0.5
press "$welcome" Return

# The dialog has no title of its own: it is the program's window on screen
# that is not the welcome box, once the box has gone.
dialog=
for _ in $(seq 300); do
  for candidate in $(xdotool search --onlyvisible --classname '^kestrane$' 2>/dev/null || true); do
    name=$(xdotool getwindowname "$candidate" 2>/dev/null) || continue
    [ "$name" = "Welcome to Kestrane!" ] && continue
    xwininfo -id "$candidate" >/dev/null 2>&1 && dialog=$candidate
  done
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || { echo "xvfb-demo: the settings dialog did not come up" >&2; exit 1; }
sleep 0.8
shot "$dialog" 16 "$root_dir/docs/screenshot-dialog.png"

# The zone list open: "Use this computer's time zone" cleared first (the
# list means nothing while it is ticked), then the list opened with F4.
# From the title field, the box is three steps back (past "Site & Zone..."
# and the precise ephemeris) and the list four on.
keys "$dialog" shift+Tab shift+Tab shift+Tab space Tab Tab Tab Tab F4
sleep 0.8
eval "$(xdotool getwindowgeometry --shell "$dialog" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
crop $((X - 16)) $((Y - 16)) $((WIDTH + 32)) $((HEIGHT + 200)) "$root_dir/docs/screenshot-zones.png"
# The list closed, the box ticked again: the first run's choices stay.
keys "$dialog" Escape shift+Tab shift+Tab shift+Tab shift+Tab space
press "$dialog" Return

window=$(wait_for --onlyvisible --name '^Mars')
sleep 1.5
# The icon the program gave its window, and its caption.
caption=$(xprop -id "$window" -notype _NET_WM_NAME | sed -e 's/^[^"]*"//' -e 's/"$//')
# The property holds a picture for each size offered (width, height, then
# the pixels); the largest is shown.
xprop -id "$window" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON | tr -d ' ' | cut -d= -f2 | tr ',' '\n' |
  awk '{ v[NR] = $1 + 0 }
       END {
         for (at = 1; at + 1 <= NR; at += 2 + v[at] * v[at + 1]) if (v[at] > w) { w = v[at]; h = v[at + 1]; start = at + 2 }
         printf "# ImageMagick pixel enumeration: %d,%d,255,srgba\n", w, h
         for (i = 0; i < w * h; i++) { p = v[start + i]
           printf "%d,%d: (%d,%d,%d,%d)\n", i % w, int(i / w), int(p / 65536) % 256, int(p / 256) % 256, p % 256, int(p / 16777216) % 256 } }' \
  >"$work/icon.txt"
icon_side=$(sed -n '1s/.*: \([0-9]*\),.*/\1/p' "$work/icon.txt")
convert "$work/icon.txt" -filter point -resize 200% "$work/icon.png"
convert -size 460x230 xc:'#3a6e8f' "$work/icon.png" -gravity north -geometry +0+24 -composite \
  -font DejaVu-Sans -fill white -pointsize 15 -annotate +0+168 "$caption" \
  -fill '#c8d8e4' -pointsize 10 -annotate +0+200 "the window's icon ($icon_side x $icon_side, its largest size, shown twice enlarged) and its caption" \
  "$root_dir/docs/screenshot-icon.png"
echo "saved $root_dir/docs/screenshot-icon.png"

# A tray (trayer, at the bottom right) started now takes the icon; a right
# click on it opens its menu.
start_trayer "$work/trayer.log" 32 --tint 0x3a6e8f
eventually 10 tray_icon_docked || { echo "xvfb-demo: the tray icon did not appear" >&2; exit 1; }
tray_icon=$(docked_tray_icon)
sleep 0.8
eval "$(xdotool getwindowgeometry --shell "$tray_icon" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
# Clicked at its top left corner, the menu opens clear of the icon.
xdotool mousemove "$X" "$Y" click 3
sleep 0.8
crop $((1024 - 260)) $((768 - 160)) 260 160 "$work/tray-menu.png"
convert "$work/tray-menu.png" -filter point -resize 200% "$root_dir/docs/screenshot-tray-menu.png"
echo "saved $root_dir/docs/screenshot-tray-menu.png (twice the size)"
xdotool key Escape
sleep 0.3

# "C&urrent Meridian" from the window's menu restores it; the window turning
# white shows that it did.
eval "$(xdotool getwindowgeometry --shell "$window")"
restored_white() { [ "$(screen_pixel $((X + WIDTH - 10)) $((Y + HEIGHT - 10)))" = "#FFFFFF" ]; }
restore_from_menu() {  # "C&urrent Meridian" from the menu of the window at X, Y
  for attempt in 1 2; do
    menu_key "$window" u
    for _ in $(seq 15); do sleep 0.2; restored_white && return 0; done
    # The first menu of a run loads its fonts and can miss a key pressed early.
    echo "xvfb-demo: no restore yet (attempt $attempt), opening the menu again" >&2
  done
}
restore_from_menu
sleep 0.5
shot "$window" 16 "$root_dir/docs/screenshot-restored.png"

# Close ends the program.
menu_key "$window" c
for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program_pid" 2>/dev/null; then
  echo "xvfb-demo: the program did not end on Close" >&2
  exit 1
fi
wait "$program_pid" && status=0 || status=$?
program_pid=
echo "kestrane ended with status $status"

# At a scale of 2, as on a HiDPI screen: the same settings, the minimized
# window drawing its own picture (no window manager iconifies it) with every
# pixel doubled, then restored from its menu.
start_program "$work" "$work/program.log" QT_SCALE_FACTOR=2
program_pid=$started_pid
window=$(wait_for --onlyvisible --name '^Mars')
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
crop "$X" "$Y" 240 "$HEIGHT" "$work/scaled-minimized.png"
restore_from_menu
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
crop "$X" "$Y" "$WIDTH" "$HEIGHT" "$work/scaled-restored.png"
convert -background '#3a6e8f' -fill white -font DejaVu-Sans -pointsize 15 \
  \( "$work/scaled-minimized.png" -gravity south -splice 0x30 -annotate +0+6 'minimized: its own picture' \) \
  \( "$work/scaled-restored.png" -gravity south -splice 0x30 -annotate +0+6 'restored' \) \
  -gravity north -bordercolor '#3a6e8f' -border 12 +append +repage \
  -gravity south -splice 0x26 -fill '#c8d8e4' -pointsize 13 \
  -annotate +0+8 'QT_SCALE_FACTOR=2: the picture scaled by a whole factor, every pixel doubled' \
  "$root_dir/docs/screenshot-scale2.png"
echo "saved $root_dir/docs/screenshot-scale2.png"
keys "$window" ctrl+q
for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
wait "$program_pid" 2>/dev/null && status=0 || status=$?
program_pid=
echo "kestrane at scale 2 ended with status $status (Ctrl+Q)"
