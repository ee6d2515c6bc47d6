#!/usr/bin/env bash
# Runs the real program on a private Xvfb display with a settings file that
# has an observing site, opens "Mars Now..." from the window's menu by
# keyboard and saves the window at a large and a small laptop's size, on
# each of its pages, and in night vision:
#   docs/screenshot-mars-now.png              1366 x 768, the transits
#   docs/screenshot-mars-now-night.png        1366 x 768, the night
#   docs/screenshot-mars-now-small.png        900 x 640, the transits
#   docs/screenshot-mars-now-small-night.png  900 x 640, the night
#   docs/screenshot-mars-now-night-vision.png 900 x 640, the night in night vision
#
# Usage: bash scripts/xvfb-mars-now.sh [path/to/kestrane]   (default: the default preset's build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/pictures.sh"
cd "$(dirname "$0")/.."
root_dir=$(pwd)
picture_program xvfb-mars-now "${1:-}" Xvfb xdotool import convert

picture_session xvfb-mars-now 140 1400x900x24

# A saved file of this version (no welcome, no upgrade notice), Greenwich as the site.
settings_file "$work/KESTRANE.INI" SystemTimeZone=1 PreciseEphemeris=1 \
  SiteKnown=1 SiteLatitude=5148 SiteLongitude=0 SiteMinimumAltitude=15
start_program "$work" "$work/program.log" TZ=Europe/London

window=$(wait_for --onlyvisible --name '^Mars')
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"

now=$(open_mars_now "$window") || { echo "xvfb-mars-now: the Mars Now window did not open" >&2; exit 1; }

sized_shot() {  # sized_shot <width> <height> <page key> <file>
  xdotool windowsize "$now" "$1" "$2"
  xdotool windowmove "$now" 0 0
  xdotool key --window "$now" "$3"
  sleep 1.5
  import -window "$now" "$4"
  echo "saved $4"
}
mkdir -p "$root_dir/docs"
sized_shot 1366 768 alt+r "$root_dir/docs/screenshot-mars-now.png"
sized_shot 1366 768 alt+i "$root_dir/docs/screenshot-mars-now-night.png"
sized_shot 900 640 alt+r "$root_dir/docs/screenshot-mars-now-small.png"
sized_shot 900 640 alt+i "$root_dir/docs/screenshot-mars-now-small-night.png"
xdotool key --window "$now" alt+v  # night vision, and back off after the picture
sized_shot 900 640 alt+i "$root_dir/docs/screenshot-mars-now-night-vision.png"
xdotool key --window "$now" alt+v
sleep 0.5
