#!/usr/bin/env bash
# Kestrane under Wayland, as on today's GNOME and Plasma sessions: sway with
# no screen and no input devices (WLR_BACKENDS=headless,
# WLR_LIBINPUT_NO_DEVICES=1), the program with QT_QPA_PLATFORM=wayland, keys
# through wtype's virtual keyboard, the pointer through
# tests/wayland/virtual_pointer.c, pictures with grim. Each check prints PASS
# or FAIL:
#   - the first run: the welcome notice, then the settings dialog; Clear
#     Skies saves the settings and the window shows under its caption, named
#     by the application's ID;
#   - the window: started minimized, and minimized from its menu, on a
#     compositor that keeps no minimized windows (sway) it stays on screen,
#     restored with its two lines; a second start says "Already loaded" and
#     the window is there, restored;
#   - F1 opens the help and Esc closes it; "Mars Now..." from the window's
#     menu opens Mars Now;
#   - Ctrl+Q ends the program with status 0;
#   - nothing on stderr: what Wayland does not let a program do (place its
#     windows, stay on top, which the second run asks for) is left quietly.
# The screenshots go to $KESTRANE_WAYLAND_SHOTS (default build/wayland-shots).
# sway will not run as root: run as root, it runs as nobody, and the rest as
# root reaches it by its socket's path. Everything started is ended by its
# process id.
#
# Usage: bash scripts/wayland-checks.sh [path/to/kestrane]   (default: the default preset's build)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/program.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/users.sh"
cd "$(dirname "$0")/.."
program=${1:-build/default/desktop/kestrane}
if [ ! -x "$program" ]; then
  cmake --preset default >/dev/null || exit 1
  cmake --build --preset default -j2 --target kestrane || exit 1
fi
program=$(readlink -f "$program")

for tool in sway swaymsg grim wtype jq cc pkg-config convert setpriv; do
  command -v "$tool" >/dev/null || { echo "wayland-checks: $tool is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
done
pkg-config --exists wayland-client || { echo "wayland-checks: libwayland-dev is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
[ -n "$(find /usr/lib -path '*qt6/plugins/platforms/libqwayland-generic.so' -print -quit 2>/dev/null)" ] ||
  { echo "wayland-checks: Qt's Wayland plugin is missing (qt6-wayland; bash scripts/setup.sh installs it)" >&2; exit 1; }

shots=${KESTRANE_WAYLAND_SHOTS:-build/wayland-shots}
mkdir -p "$shots"
shots=$(readlink -f "$shots")
rm -f "$shots"/wayland-*.png

scratch_folder work
chmod 711 "$work"  # sway, as nobody, reaches its own folder inside

cc -std=c11 -D_POSIX_C_SOURCE=200809L -O2 -o "$work/virtual_pointer" tests/wayland/virtual_pointer.c \
  $(pkg-config --cflags --libs wayland-client) || exit 1

# The compositor, with an output of its own and nothing else.
sway_dir=$work/sway
mkdir -m 700 "$sway_dir"
printf '%s\n' 'xwayland disable' 'output HEADLESS-1 resolution 1024x768' >"$sway_dir/config"
as_sway_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$sway_dir"
  user_command as_sway_user nobody
fi
env -u WAYLAND_DISPLAY -u DISPLAY -u SWAYSOCK HOME="$sway_dir" XDG_RUNTIME_DIR="$sway_dir" \
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  "${as_sway_user[@]}" sway -c "$sway_dir/config" >"$work/sway.log" 2>&1 &
track $!
sway_socket() { ls "$sway_dir"/wayland-[0-9] 2>/dev/null | head -n 1; }
ipc_socket() { ls "$sway_dir"/sway-ipc.*.sock 2>/dev/null | head -n 1; }
sway_up() { [ -n "$(sway_socket)" ] && [ -n "$(ipc_socket)" ]; }
eventually 10 sway_up ||
  { echo "wayland-checks: sway did not start:" >&2; cat "$work/sway.log" >&2; exit 1; }
export WAYLAND_DISPLAY
WAYLAND_DISPLAY=$(sway_socket)
export SWAYSOCK
SWAYSOCK=$(ipc_socket)
unset DISPLAY QT_SCALE_FACTOR
scratch_home "$work/home"  # Qt's own files stay in here

# A keyboard and a pointer for the whole run: a device that comes and goes
# would make the seat change its capabilities, and Qt close an open menu.
wtype -s 600000 &  # ten minutes: longer than the run
track $!
mkfifo "$work/pointer"
"$work/virtual_pointer" 1024 768 <"$work/pointer" >"$work/pointer.log" 2>&1 &
track $!
exec 7>"$work/pointer"
close_pointer() { exec 7>&-; }  # the pointer's input ends
on_finish close_pointer
point() { echo "move $1 $2" >&7; sleep 0.2; }
click() { echo "click $1" >&7; sleep 0.5; }
keys() { wtype "$@"; sleep 0.3; }

# The windows as sway keeps them: each a JSON object with name (the title), app_id and rect.
windows() { swaymsg -t get_tree | jq -c '.. | objects | select(.app_id? != null)'; }
window() { windows | jq -c --arg re "$1" 'select(.name | test($re))' | head -n 1; }  # window <title regex>
window_shown() { [ -n "$(window "$1")" ]; }
window_gone() { [ -z "$(window "$1")" ]; }
focus() { swaymsg "[con_id=$(window "$1" | jq .id)] focus" >/dev/null; sleep 0.2; }
shot() { grim "$shots/wayland-$1.png"; }
# The colour of one pixel of the screen, as ImageMagick names it.
pixel() { grim -g "$1,$2 1x1" - 2>/dev/null | convert - -format '%[hex:p{0,0}]' info: 2>/dev/null; }
centre_of() {  # centre_of <title regex>: the middle of the window's contents
  window "$1" | jq -r '"\(.rect.x + .window_rect.x + (.window_rect.width / 2 | floor)) \(.rect.y + .window_rect.y + (.window_rect.height / 2 | floor))"'
}
shows_two_lines() {  # the restored window: white under its lines
  local x y
  read -r x y < <(window '^Mars C\.M\.' | jq -r '"\(.rect.x + .window_rect.x + .window_rect.width - 10) \(.rect.y + .window_rect.y + .window_rect.height - 10)"')
  [ "$(pixel "$x" "$y")" = FFFFFF ]
}
window_menu() {  # window_menu <presses of Up>: the window's menu, counted from its foot, then Enter
  local x y i
  focus '^Mars C\.M\.'
  read -r x y < <(centre_of '^Mars C\.M\.')
  point "$x" "$y"
  click right
  for ((i = 0; i < $1; i++)); do keys -k Up; done
  [ -n "${2:-}" ] && shot "$2"
  keys -k Return
}
quit_with_ctrl_q() {  # quit_with_ctrl_q <pid>: Ctrl+Q in the program's window, again if a busy machine let the focus come late
  local attempt
  for attempt in 1 2 3 4 5; do
    focus '^Mars C\.M\.'
    keys -M ctrl -k q -m ctrl
    eventually 2 ended "$1" && return 0
  done
  return 0
}
end_status() {  # end_status <pid>: its exit status once it has ended
  eventually 10 ended "$1" || { echo "still running"; return; }
  wait "$1" 2>/dev/null
  echo $?
}

folder=$work/settings  # no settings file yet: the first run makes it
mkdir -p "$folder"
start_on_wayland() {  # start_on_wayland <log>: the program in $folder, its output (stderr; it writes nothing else) in <log>; sets program_pid
  start_program "$folder" "$1" QT_QPA_PLATFORM=wayland
  program_pid=$started_pid
}

echo "== the first run"
start_on_wayland "$work/first.err"
check "the first run shows the welcome notice" eventually 10 window_shown '^Welcome to Kestrane!$'
shot 1-welcome
focus '^Welcome to Kestrane!$'
keys -k Return
check "after the notice, the settings dialog" eventually 10 window_shown '^Kestrane$'
sleep 0.5
shot 2-dialog
focus '^Kestrane$'
keys -k Return
check "Clear Skies saves the settings" eventually 5 grep -q '^VersionMajor=' "$folder/KESTRANE.INI"
check "the window shows under its caption" eventually 10 window_shown '^Mars C\.M\.='
check "... named by the application's ID (its desktop entry)" \
  test "$(window '^Mars C\.M\.=' | jq -r .app_id)" = io.github.kestrane.kestrane

echo "== the window restored and minimized"
check "started minimized: sway keeps no minimized windows, so it shows restored, with its two lines" eventually 5 shows_two_lines
shot 3-restored
window_menu 2 4-menu  # Minimize
sleep 1
check "Minimize from the window's menu leaves it on screen, restored" shows_two_lines
check "... and the program runs on" kill -0 "$program_pid"

echo "== the help and Mars Now"
focus '^Mars C\.M\.'
keys -k F1
check "F1 opens the help" eventually 10 window_shown '^Kestrane Help$'
sleep 0.5
shot 5-help
focus '^Kestrane Help$'
keys -k Escape
check "Esc closes the help" eventually 5 window_gone '^Kestrane Help$'
window_menu 7  # Mars Now... (over the log's two)
check "\"Mars Now...\" from the window's menu opens Mars Now" eventually 10 window_shown '^Mars Now'
sleep 1
shot 6-mars-now

echo "== Ctrl+Q"
quit_with_ctrl_q "$program_pid"
check "Ctrl+Q ends the program with status 0" test "$(end_status "$program_pid")" = 0
check "nothing on stderr" test ! -s "$work/first.err"

echo "== the second run, always on top, and a second start"
sed -i 's/^AlwaysOnTop=.*/AlwaysOnTop=1/' "$folder/KESTRANE.INI"
grep -q '^AlwaysOnTop=1' "$folder/KESTRANE.INI" || printf 'AlwaysOnTop=1\n' >>"$folder/KESTRANE.INI"
start_on_wayland "$work/second-run.err"
first_pid=$program_pid
check "the window shows, without a first-run notice" eventually 10 window_shown '^Mars C\.M\.='
start_on_wayland "$work/second-start.err"
check "a second start says \"Already loaded\"" eventually 10 window_shown '^Kestrane$'
shot 7-already-loaded
focus '^Kestrane$'
keys -k Return
check "... and ends with status 0" test "$(end_status "$program_pid")" = 0
check "the running copy's window is there, restored" eventually 5 shows_two_lines
quit_with_ctrl_q "$first_pid"
check "Ctrl+Q ends it with status 0" test "$(end_status "$first_pid")" = 0
check "nothing on stderr: placing and keeping on top are left quietly" \
  test ! -s "$work/second-run.err" -a ! -s "$work/second-start.err"
for file in first second-run second-start; do
  [ -s "$work/$file.err" ] && { echo "-- stderr of the $file:"; cat "$work/$file.err"; }
done

echo "Screenshots: $shots"
end_checks wayland-checks
