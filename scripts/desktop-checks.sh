#!/usr/bin/env bash
# Kestrane on a real X display (Xvfb, a private display number) with the
# desktops a user meets today. Each check prints PASS or FAIL:
#   - no window manager: a tray (trayer) started 5 s after the program gets
#     its icon, and gets it back after the tray restarts; a second start
#     restores the window;
#   - icewm (task bar and tray): the icon in icewm's tray; a second start
#     brings the window to the front over another window and shows "Already
#     loaded" with the program's icon; F1 opens the help, Esc closes it,
#     Ctrl+Q ends the program with status 0;
#   - icewm at QT_SCALE_FACTOR=2: the restored window lies wholly inside the
#     work area, clear of the task bar.
# Everything it starts is ended by its process id.
#
# Usage: bash scripts/desktop-checks.sh [path/to/kestrane]   (default: the default preset's build)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/desktop.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/program.sh"
cd "$(dirname "$0")/.."
program=${1:-build/default/desktop/kestrane}
if [ ! -x "$program" ]; then
  cmake --preset default >/dev/null || exit 1
  cmake --build --preset default -j2 --target kestrane || exit 1
fi
program=$(readlink -f "$program")

for tool in Xvfb xdotool xprop xwininfo xdpyinfo trayer icewm import display; do
  command -v "$tool" >/dev/null || { echo "desktop-checks: $tool is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
done
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR

scratch_folder work
scratch_home "$work/home"  # icewm's and Qt's own files stay in here
private_runtime "$work/runtime"  # each program's its own, in its folder; this one for the rest

start_display() {  # a fresh Xvfb on a display number nobody uses
  start_xvfb 120 1024x768x24 "$work/xvfb.log" -noreset || { echo "desktop-checks: Xvfb did not start" >&2; exit 1; }
}

stop_display() {
  stop "${program_pid:-}"
  stop_trayer
  stop_icewm
  program_pid=
  stop_xvfb  # waits until the number is free again, for the next Xvfb
}

start_kestrane() {  # in a folder with this version's settings, so no first-run dialog; sets program_pid and window
  program_dir="$work/session-$RANDOM"
  start_with_settings "$program_dir" DaylightSavingsTime=0 SystemTimeZone=1
  program_pid=$started_pid
  window=$(wait_window 10 --name '^Mars C\.M\.')
  [ -n "$window" ] || { echo "desktop-checks: the program's window did not come up" >&2; exit 1; }
}

# A second start of the program: its box is answered with Enter. Sets
# second_status to its exit status; the box's window is left in $box.
second_start() {
  start_program "$program_dir" "$work/second.log"
  local second=$started_pid
  # The box is the second copy's one window on screen (its tray icon, were
  # there one, would be named Kestrane too, but the second copy has none).
  box=$(wait_window 10 --onlyvisible --pid "$second" --name '^Kestrane$')
  sleep 0.5
  "$@"  # what to look at while the box is up
  if [ -n "$box" ]; then
    activate "$box"
    xdotool key Return
  fi
  if eventually 10 ended "$second"; then
    wait "$second" 2>/dev/null
    second_status=$?
  else
    second_status="still running"
  fi
}

window_is_restored() {  # the two lines show: white inside the window
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  [ "$(screen_pixel $((X + WIDTH - 10)) $((Y + HEIGHT - 10)))" = "#FFFFFF" ]
}
active_window() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | awk '{print $NF}'; }
# The client windows from bottom to top, as icewm stacks them.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*# //' | tr -d ','; }
above() {  # above <window> <other>: window is stacked over other
  local i=0 id at_window=-1 at_other=-1
  for id in $(stacking); do
    (( id == $1 )) && at_window=$i
    (( id == $2 )) && at_other=$i
    i=$((i + 1))
  done
  ((at_window >= 0 && at_other >= 0 && at_window > at_other))
}
has_icon() { xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -q '='; }

press() {  # press <window> <keys>: the window active, then the keys
  activate "$1"
  sleep 0.3
  xdotool key --clearmodifiers "$2"
}

echo "== no window manager, trayer"
start_display
start_kestrane
sleep 5  # as at a login where the tray comes later
check "no tray yet: the program runs without one" tray_icon_gone
start_trayer "$work/trayer.log" 24
check "a tray started 5 s after the program shows its icon" eventually 10 tray_icon_docked
stop_trayer
check "the icon leaves with the tray" eventually 5 tray_icon_gone
start_trayer "$work/trayer.log" 24
check "the icon comes back when the tray restarts" eventually 10 tray_icon_docked
second_start true
check "a second start restores the window of the running copy" window_is_restored
check "the second start ends with status 0 after its box" test "$second_status" = 0
stop_display

echo "== icewm"
start_display
start_icewm "$work/icewm.log"
start_kestrane
check "the icon in icewm's tray" eventually 10 tray_icon_docked
check "the window starts minimized (iconic)" eventually 5 test "$(map_state "$window")" = IsUnMapped
display -size 600x400 -geometry +100+250 -title cover xc:gray60 >/dev/null 2>&1 &
track $!
cover=$(wait_window 10 --onlyvisible --name '^cover$')
activate "$cover"
look_at_box() {
  box_title=$(xprop -id "$box" _NET_WM_NAME 2>/dev/null | sed -e 's/^[^"]*"//' -e 's/"$//')
  box_icon=no
  eventually 5 has_icon "$box" && box_icon=yes
  forward=no
  eventually 5 test "$(map_state "$window")" = IsViewable && above "$window" "$cover" && forward=yes
}
second_start look_at_box
check "a second start shows \"Already loaded\" under the caption Kestrane" test "$box_title" = Kestrane
check "the box carries the program's icon" test "$box_icon" = yes
check "a second start brings the running copy's window forward, over another window" test "$forward" = yes
check "the second start ends with status 0 after its box" test "$second_status" = 0
press "$window" F1
help=$(wait_window 10 --onlyvisible --name '^Kestrane Help$')
check "F1 opens the help" test -n "$help"
if [ -n "$help" ]; then
  press "$help" Escape
  check "Esc closes the help" eventually 5 test "$(map_state "$help")" != IsViewable
fi
press "$window" ctrl+q
check "Ctrl+Q ends the program" eventually 10 ended "$program_pid"
if ended "$program_pid"; then
  wait "$program_pid" 2>/dev/null
  status=$?
  program_pid=
else
  status="still running"
fi
check "... with status 0" test "$status" = 0
stop_display

echo "== icewm at QT_SCALE_FACTOR=2"
start_display
start_icewm "$work/icewm.log"
export QT_SCALE_FACTOR=2
start_kestrane
second_start true
unset QT_SCALE_FACTOR
inside_work_area() {
  local x y w h left top right bottom X Y WIDTH HEIGHT
  read -r x y w h < <(xprop -root _NET_WORKAREA | sed 's/.*= //' | tr -d ',' | awk '{print $1, $2, $3, $4}')
  # The whole frame, title bar included, as the window manager placed it.
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //' | tr -d ',')
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  [ "$(map_state "$window")" = IsViewable ] &&
    ((X - left >= x && Y - top >= y && X + WIDTH + right <= x + w && Y + HEIGHT + bottom <= y + h))
}
check "the restored window lies wholly inside the work area, clear of the task bar" eventually 5 inside_work_area
stop_display

end_checks desktop-checks
