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

# A display number nobody uses.
number=120
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
export DISPLAY=":$number"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR

work=$(mktemp -d)
export HOME="$work/home"  # icewm's and Qt's own files stay in here
mkdir -p "$HOME"
pids=()      # everything started, ended in reverse order
failures=0

stop() {  # stop <pid>...: ends each and waits for it
  local pid
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  return 0
}
finish() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop "${pids[i]}"; done
  rm -rf "$work"
}
trap finish EXIT

check() {  # check <name> <command...>: PASS when the command succeeds
  local name=$1
  shift
  if "$@"; then
    echo "PASS  $name"
  else
    echo "FAIL  $name"
    failures=$((failures + 1))
  fi
}

eventually() {  # eventually <seconds> <command...>: true once the command is
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}

start_display() {  # a fresh Xvfb on $DISPLAY
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  pids+=("$xvfb_pid")
  eventually 5 xdpyinfo >/dev/null 2>&1 || { echo "desktop-checks: Xvfb did not start" >&2; exit 1; }
}

stop_display() {
  stop "${program_pid:-}" "${tray_pid:-}" "${wm_pid:-}" "$xvfb_pid"
  program_pid= tray_pid= wm_pid=
  # The next Xvfb takes the same number once this one has let it go.
  eventually 5 test ! -e "/tmp/.X$number-lock"
}

start_program() {  # in a folder with this version's settings, so no first-run dialog
  local folder="$work/session-$RANDOM"
  mkdir -p "$folder/runtime"
  chmod 700 "$folder/runtime"
  printf '[Kestrane]\nVersionMajor=2\nVersionMinor=6\nDaylightSavingsTime=0\nSystemTimeZone=1\n' >"$folder/KESTRANE.INI"
  export XDG_RUNTIME_DIR="$folder/runtime"
  program_dir=$folder
  (cd "$folder" && exec "$program") >"$folder/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  window=$(wait_window 10 --name '^Mars C\.M\.')
  [ -n "$window" ] || { echo "desktop-checks: the program's window did not come up" >&2; exit 1; }
}

wait_window() {  # wait_window <seconds> <xdotool search arguments...>: prints the first window found
  local tries=$(($1 * 10)) found
  shift
  for _ in $(seq "$tries"); do
    found=$(xdotool search "$@" 2>/dev/null | head -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
ended() { ! kill -0 "$1" 2>/dev/null; }

# The program's tray icon: a window of the program's class that a tray has
# taken in (its parent is not the root window) and that speaks XEmbed.
tray_icon_docked() {
  local id parent root
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
  for id in $(xdotool search --classname '^kestrane$' 2>/dev/null); do
    xprop -id "$id" _XEMBED_INFO 2>/dev/null | grep -q '=' || continue
    parent=$(xwininfo -children -id "$id" 2>/dev/null | awk '/Parent window id:/ {print $4}')
    [ -n "$parent" ] && [ "$((parent))" != "$((root))" ] && return 0
  done
  return 1
}
tray_icon_gone() { ! tray_icon_docked; }

start_trayer() {
  trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
    --transparent false >"$work/trayer.log" 2>&1 &
  tray_pid=$!
  pids+=("$tray_pid")
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_icewm() {
  icewm >"$work/icewm.log" 2>&1 &
  wm_pid=$!
  pids+=("$wm_pid")
  eventually 10 wm_running
  sleep 1
}

# A second start of the program: its box is answered with Enter. Sets
# second_status to its exit status; the box's window is left in $box.
second_start() {
  (cd "$program_dir" && exec "$program") >"$work/second.log" 2>&1 &
  local second=$!
  pids+=("$second")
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

# The colour of one pixel of the screen, as ImageMagick names it.
pixel() { import -window root -crop "1x1+$1+$2" txt:- 2>/dev/null | tail -n 1 | grep -o '#[0-9A-F]\{6\}'; }
window_is_restored() {  # the two lines show: white inside the window
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  [ "$(pixel $((X + WIDTH - 10)) $((Y + HEIGHT - 10)))" = "#FFFFFF" ]
}
map_state() { xwininfo -id "$1" 2>/dev/null | awk '/Map State:/ {print $3}'; }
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

activate() {  # the window active, or focused where no window manager activates it; never waits long
  timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null
}
press() {  # press <window> <keys>: the window active, then the keys
  activate "$1"
  sleep 0.3
  xdotool key --clearmodifiers "$2"
}

echo "== no window manager, trayer"
start_display
start_program
sleep 5  # as at a login where the tray comes later
check "no tray yet: the program runs without one" tray_icon_gone
start_trayer
check "a tray started 5 s after the program shows its icon" eventually 10 tray_icon_docked
stop "$tray_pid"
check "the icon leaves with the tray" eventually 5 tray_icon_gone
start_trayer
check "the icon comes back when the tray restarts" eventually 10 tray_icon_docked
second_start true
check "a second start restores the window of the running copy" window_is_restored
check "the second start ends with status 0 after its box" test "$second_status" = 0
stop_display

echo "== icewm"
start_display
start_icewm
start_program
check "the icon in icewm's tray" eventually 10 tray_icon_docked
check "the window starts minimized (iconic)" eventually 5 test "$(map_state "$window")" = IsUnMapped
display -size 600x400 -geometry +100+250 -title cover xc:gray60 >/dev/null 2>&1 &
pids+=($!)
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
start_icewm
export QT_SCALE_FACTOR=2
start_program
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

if ((failures)); then
  echo "desktop-checks: $failures check(s) failed"
  exit 1
fi
echo "desktop-checks: all passed"
