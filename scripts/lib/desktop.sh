# shellcheck shell=bash
# The desktop around the program on an X display: a window manager (icewm),
# a tray (trayer), and the look-ups and key presses the scripts make on the
# program's windows. Sourced; defines functions only (and checks.sh's):
#   source "$(dirname "${BASH_SOURCE[0]}")/lib/desktop.sh"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }  # a window manager has announced itself

start_icewm() {  # start_icewm <log>: icewm, its task bar and tray; once it is up (10 s at most) and settled; sets wm_pid
  icewm >"$1" 2>&1 &
  wm_pid=$!
  track "$wm_pid"
  eventually 10 wm_running
  sleep 1
}

stop_icewm() { stop "${wm_pid:-}"; wm_pid=; }  # ends the icewm of start_icewm

# start_trayer <log> <height> [trayer options...]: a tray at the bottom right
# of the screen, as wide as its icons; sets tray_pid.
start_trayer() {
  local log=$1 height=$2
  shift 2
  trayer --edge bottom --align right --widthtype request --height "$height" --SetDockType true \
    --transparent false "$@" >"$log" 2>&1 &
  tray_pid=$!
  track "$tray_pid"
}

stop_trayer() { stop "${tray_pid:-}"; tray_pid=; }  # ends the trayer of start_trayer

# docked_tray_icon: prints the program's tray icon, a window of its class that
# speaks XEmbed and that a tray has taken in (its parent is not the root
# window); false when there is none.
docked_tray_icon() {
  local id parent root
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
  for id in $(xdotool search --classname '^kestrane$' 2>/dev/null || true); do
    xprop -id "$id" _XEMBED_INFO 2>/dev/null | grep -q '=' || continue
    parent=$(xwininfo -children -id "$id" 2>/dev/null | awk '/Parent window id:/ {print $4}')
    if [ -n "$parent" ] && [ "$((parent))" != "$((root))" ]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

tray_icon_docked() { docked_tray_icon >/dev/null; }  # a tray holds the program's icon
tray_icon_gone() { ! tray_icon_docked; }  # no tray holds the program's icon

wait_window() {  # wait_window <seconds> <xdotool search arguments...>: prints the first window found; false when none came
  local tries=$(($1 * 10)) found
  shift
  for _ in $(seq "$tries"); do
    found=$(xdotool search "$@" 2>/dev/null | head -n 1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

activate() {  # activate <window>: the window active, or focused where no window manager activates it; never waits long
  timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null
}

map_state() { xwininfo -id "$1" 2>/dev/null | awk '/Map State:/ {print $3}'; }  # map_state <window>: IsViewable, IsUnMapped...

screen_pixel() { import -window root -crop "1x1+$1+$2" txt:- 2>/dev/null | tail -n 1 | grep -o '#[0-9A-F]\{6\}'; }  # screen_pixel <x> <y>: its colour, #RRGGBB
