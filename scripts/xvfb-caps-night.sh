#!/usr/bin/env bash
# Runs the real program on a private Xvfb display at set dates (through
# faketime) and saves Mars Now at two seasons of the polar caps, and in
# night vision beside the restored window:
#   docs/screenshot-caps-south-spring.png  2020-06-01, Ls 211: the south cap in spring, tilted toward us
#   docs/screenshot-caps-north-winter.png  2007-10-20, Ls 334: northern winter, the north polar hood
#   docs/screenshot-night-vision.png       Mars Now in night vision
#   docs/screenshot-restored-night.png     the restored window in night vision
#
# Usage: bash scripts/xvfb-caps-night.sh [path/to/kestrane]   (default: the default preset's build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/pictures.sh"
cd "$(dirname "$0")/.."
root_dir=$(pwd)
picture_program xvfb-caps-night "${1:-}" Xvfb xdotool import
fake_time xvfb-caps-night

picture_session xvfb-caps-night 150 1280x1024x24

mkdir -p "$root_dir/docs"

start_at() {  # start_at <UTC time> <NightVision 0|1>: a saved file of this version, the program at that time
  settings_file "$work/KESTRANE.INI" SystemTimeZone=1 PreciseEphemeris=1 \
    SiteKnown=1 SiteLatitude=5148 SiteLongitude=0 SiteMinimumAltitude=15 MarsNowNorthUp=1 NightVision="$2"
  start_program "$work" "$work/program.log" TZ=UTC LD_PRELOAD="$fake_time_library" FAKETIME="@$1"
  program_pid=$started_pid
  window=$(wait_for --onlyvisible --name '^Mars')
  sleep 1
}

stop_program() {
  stop "$program_pid"
  program_pid=
}

menu_item() {  # menu_item <key>: the window's menu, one item by its key
  menu_key "$window" "$1"
  sleep 0.3
  xdotool key Return
}

open_mars_now_or_fail() {
  now=$(open_mars_now "$window") || { echo "xvfb-caps-night: the Mars Now window did not open" >&2; exit 1; }
}

shoot_mars_now() {  # shoot_mars_now <file>
  xdotool windowsize "$now" 900 760
  xdotool windowmove "$now" 20 20
  sleep 1.5
  import -window "$now" "$1"
  echo "saved $1"
}

start_at "2020-06-01 00:00:00" 0
open_mars_now_or_fail
shoot_mars_now "$root_dir/docs/screenshot-caps-south-spring.png"
stop_program

start_at "2007-10-20 00:00:00" 0
open_mars_now_or_fail
shoot_mars_now "$root_dir/docs/screenshot-caps-north-winter.png"
stop_program

start_at "2020-06-01 00:00:00" 1
# "C&urrent Meridian" restores the window with its two lines.
menu_item u
sleep 1.5
import -window "$window" "$root_dir/docs/screenshot-restored-night.png"
echo "saved $root_dir/docs/screenshot-restored-night.png"
open_mars_now_or_fail
shoot_mars_now "$root_dir/docs/screenshot-night-vision.png"
stop_program
