# shellcheck shell=bash
# For the scripts that run the real program on a private Xvfb display to
# take pictures of it or to watch it (xvfb-demo.sh, xvfb-mars-now.sh,
# xvfb-night.sh, xvfb-caps-night.sh, clock-step-check.sh,
# second-start-flood.sh), and for bench/footprint.sh's open_mars_now: a
# session on its own display, and the helpers that drive it with xdotool and
# ImageMagick. Sourced; defines functions only (and those of checks.sh,
# display.sh, program.sh and desktop.sh):
#   source "$(dirname "${BASH_SOURCE[0]}")/lib/pictures.sh"
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

# picture_session <script name> <first display number> <screen geometry>:
# a scratch folder $work with a private runtime folder $work/runtime
# (exported as XDG_RUNTIME_DIR), and Xvfb on the first free number from
# there (DISPLAY). At the end finish ends what the script started and Xvfb,
# shows what the program wrote to $work/program.log on stderr and removes
# $work.
picture_session() {
  session_name=$1
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  scratch_folder work
  private_runtime "$work/runtime"
  on_finish show_program_log "$work/program.log"
  # -noreset: the desktop colour must outlive the short-lived clients that set it.
  start_xvfb "$2" "$3" "$work/xvfb.log" -noreset || { echo "$session_name: Xvfb did not start" >&2; exit 1; }
}

# picture_program <script name> <program, or empty> <tool>...: the program to
# run as $program (by default the default preset's build), and each tool on
# PATH; a missing one ends the script with a word on what to do.
picture_program() {
  local name=$1 given=$2 tool
  shift 2
  program=$(readlink -f "${given:-build/default/desktop/kestrane}")
  [ -x "$program" ] || { echo "$name: no program at $program" >&2; exit 1; }
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
  done
}

# fake_time <script name>: libfaketime as $fake_time_library, preloaded into
# the program itself so that its process id is the program's.
fake_time() {
  fake_time_library=/usr/lib/$(gcc -print-multiarch)/faketime/libfaketime.so.1
  [ -r "$fake_time_library" ] || { echo "$1: faketime is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
}

show_program_log() {  # show_program_log <file>: its lines on stderr, each after "kestrane: "
  if [ -s "$1" ]; then sed 's/^/kestrane: /' "$1" >&2; fi
}

wait_for() {  # wait_for <xdotool search arguments...>: prints the first window found within 30 s
  wait_window 30 "$@" && return 0
  echo "${session_name:-${0##*/}}: no window for: $*" >&2
  return 1
}

press() {  # press <window> <key>: focus the window (there may be no window manager to do it) and type
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  sleep 0.2
  xdotool key --window "$1" --clearmodifiers "$2" 2>/dev/null || xdotool key "$2"
}

keys() {  # keys <window> <key>...: focus the window, then type the keys one by one
  local window=$1 key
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

menu_key() {  # menu_key <window> <key>: the window's menu, by a right click in its middle, then the key
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
  sleep 0.6
  xdotool key "$2"
}

open_mars_now() {  # open_mars_now <window>: "Mars Now..." from that window's menu, by its key; prints Mars Now's window
  local pid found
  pid=$(xdotool getwindowpid "$1")
  for _ in 1 2 3; do
    menu_key "$1" n  # "Mars &Now...": the only N in the menu
    for _ in $(seq 20); do
      found=$(xdotool search --all --pid "$pid" --onlyvisible --name '^Mars Now' 2>/dev/null | head -n 1 || true)
      [ -n "$found" ] && { echo "$found"; return 0; }
      sleep 0.2
    done
    xdotool key Escape || true
  done
  return 1
}
