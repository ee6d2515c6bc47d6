# Sourced by the scripts that run the real program on a private Xvfb display
# to take pictures (xvfb-demo.sh, xvfb-mars-now.sh), and by bench/footprint.sh
# for its helpers:
#   xvfb_session <script name> <first display number> <screen geometry>
# picks a display number nobody uses, makes a temporary folder $work with a
# private XDG_RUNTIME_DIR, starts Xvfb and, on exit, ends $program_pid,
# $tray_pid and Xvfb, shows what the program wrote to $work/program.log and
# removes $work. Then the helpers below drive the display.

xvfb_session() {
  session_name=$1
  local number=$2
  while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
  export DISPLAY=":$number"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  work=$(mktemp -d)
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  xvfb_pid=
  program_pid=
  tray_pid=
  trap end_xvfb_session EXIT
  # -noreset: the desktop colour must outlive the short-lived clients that set it.
  Xvfb "$DISPLAY" -screen 0 "$3" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "$session_name: Xvfb did not start" >&2
  exit 1
}

end_xvfb_session() {
  if [ -s "$work/program.log" ]; then sed 's/^/kestrane: /' "$work/program.log" >&2; fi
  local pid
  for pid in "$program_pid" "$tray_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}

wait_for() {  # wait_for <xdotool search arguments...>: prints the first window found
  local found=
  for _ in $(seq 300); do
    found=$(xdotool search "$@" 2>/dev/null | head -n 1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  echo "$session_name: no window for: $*" >&2
  return 1
}

press() {  # press <window> <key>: focus the window (there may be no window manager to do it) and type
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  sleep 0.2
  xdotool key --window "$1" --clearmodifiers "$2" 2>/dev/null || xdotool key "$2"
}

keys() {  # keys <window> <key>...: focus the window, then type the keys one by one
  local window=$1
  shift
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  sleep 0.2
  for key in "$@"; do xdotool key --clearmodifiers "$key"; sleep 0.15; done
}

crop() {  # crop <x> <y> <width> <height> <file>: that part of the screen
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "${3}x${4}+${1}+${2}" +repage "$5"
  echo "saved $5"
}

shot() {  # shot <window> <margin> <file>: the screen around a window (leaves its X, Y, WIDTH, HEIGHT set)
  local x y
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  x=$((X - $2)); y=$((Y - $2))
  ((x < 0)) && x=0
  ((y < 0)) && y=0
  crop "$x" "$y" $((WIDTH + 2 * $2)) $((HEIGHT + 2 * $2)) "$3"
}

open_mars_now() {  # open_mars_now <window>: "Mars Now..." from that window's menu, by its key; prints Mars Now's window
  local pid found X Y WIDTH HEIGHT SCREEN
  pid=$(xdotool getwindowpid "$1")
  eval "$(xdotool getwindowgeometry --shell "$1")"
  for _ in 1 2 3; do
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
    sleep 0.6
    xdotool key n  # "Mars &Now...": the only N in the menu
    for _ in $(seq 20); do
      found=$(xdotool search --all --pid "$pid" --onlyvisible --name '^Mars Now' 2>/dev/null | head -n 1 || true)
      [ -n "$found" ] && { echo "$found"; return 0; }
      sleep 0.2
    done
    xdotool key Escape || true
  done
  return 1
}
