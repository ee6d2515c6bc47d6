#!/usr/bin/env bash
# Kestrane and a StatusNotifier tray (the D-Bus kind that Wayland sessions
# and Plasma use) on a private session bus (dbus-run-session) and a private
# Xvfb display, with a watcher of the test's own standing in for the panel.
# Each check prints PASS or FAIL:
#   - a watcher that starts 3 s after the program gets its item: the picture
#     (IconPixmap), the caption (ToolTip), the title and the menu;
#   - that watcher goes, another comes: the item is registered again;
#   - a watcher that is there before the program starts gets the item too;
#     "Quit Kestrane" clicked in the item's menu ends the program, and its
#     name leaves the bus.
# Everything it starts is ended by its process id.
#
# Usage: bash scripts/status-notifier-check.sh [path/to/kestrane [path/to/status-notifier-watcher]]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/program.sh"
cd "$(dirname "$0")/.."
program=${1:-build/default/desktop/kestrane}
watcher=${2:-build/default/tests/desktop/status-notifier-watcher}
if [ ! -x "$program" ] || [ ! -x "$watcher" ]; then
  cmake --preset default >/dev/null || exit 1
  cmake --build --preset default -j2 --target kestrane status-notifier-watcher || exit 1
fi
program=$(readlink -f "$program")
watcher=$(readlink -f "$watcher")

for tool in dbus-run-session dbus-send Xvfb xdotool xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "status-notifier-check: $tool is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
done

# Everything below runs on a session bus of its own, gone when this ends.
if [ "${3:-}" != --on-private-bus ]; then
  exec dbus-run-session -- bash "$0" "$program" "$watcher" --on-private-bus
fi

unset WAYLAND_DISPLAY QT_SCALE_FACTOR
export QT_QPA_PLATFORM=xcb

scratch_folder work
scratch_home "$work/home"
private_runtime "$work/runtime"  # each program's its own, in its folder; this one for the rest
name_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}
watcher_gone_item() {
  ! dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.ListNames 2>/dev/null | grep -q StatusNotifierItem
}
watcher_gone() { ! name_owned org.kde.StatusNotifierWatcher; }
window_up() { xdotool search --name '^Mars C\.M\.' >/dev/null 2>&1; }

start_xvfb 140 1024x768x24 "$work/xvfb.log" || { echo "status-notifier-check: Xvfb did not start" >&2; exit 1; }

start_kestrane() {  # [nowait]: in a folder with this version's settings, so no first-run dialog; sets program_pid
  start_with_settings "$work/session-$RANDOM" DaylightSavingsTime=0 SystemTimeZone=1
  program_pid=$started_pid
  [ "${1:-}" = nowait ] && return 0
  eventually 10 window_up || { echo "status-notifier-check: the program's window did not come up" >&2; exit 1; }
}
watch_for_item() {  # the watcher's own PASS/FAIL lines, indented; true when all passed
  "$watcher" 10 'Mars C.M.=' | sed 's/^/    /'
  return "${PIPESTATUS[0]}"
}

echo "== a watcher 3 s after the program"
start_kestrane
# The panel of a login comes up after the programs it will show.
sleep 3
check "the late watcher gets the item" watch_for_item
check "the program runs on" kill -0 "$program_pid"

echo "== the item's menu answers every call"
menu_answers() {  # menu_answers <property> <pattern>: the item's menu answers GetProperty on entry 1 at once
  timeout 5 dbus-send --session --print-reply --reply-timeout=2000 --dest="org.kde.StatusNotifierItem-$program_pid-1" \
    /MenuBar com.canonical.dbusmenu.GetProperty int32:1 "string:$1" >"$work/menu-$1.log" 2>&1
  grep -q "$2" "$work/menu-$1.log" || { sed 's/^/    /' "$work/menu-$1.log"; return 1; }
}
"$watcher" 10 'Mars C.M.=' >"$work/asked.log" 2>&1 &
asked=$!
track "$asked"
check "the item is on the bus while a watcher is" eventually 5 name_owned "org.kde.StatusNotifierItem-$program_pid-1"
check "the menu answers a property its entry leaves out" menu_answers icon-name 'variant'
check "  and refuses a name that is no property, at once" menu_answers frobnicate 'InvalidArgs'
wait "$asked"

echo "== the watcher goes and comes back"
check "the watcher's name is free again" eventually 5 watcher_gone
check "the new watcher gets the item" watch_for_item

echo "== a watcher there before the program"
stop "$program_pid"
"$watcher" 15 'Mars C.M.=' quit >"$work/early.log" 2>&1 &
early=$!
track "$early"
check "the watcher is up" eventually 5 name_owned org.kde.StatusNotifierWatcher
start_kestrane nowait  # the watcher clicks Quit as soon as it has seen the item
wait "$early"
status=$?
sed 's/^/    /' "$work/early.log"
check "the watcher there first gets the item" test "$status" -eq 0
check "Quit Kestrane from the menu ends the program" eventually 10 ended "$program_pid"
wait "$program_pid" 2>/dev/null
check "  with status 0" test "$?" -eq 0
check "  and its item leaves the bus" watcher_gone_item

end_checks status-notifier-check
