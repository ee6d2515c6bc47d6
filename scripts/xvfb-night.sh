#!/usr/bin/env bash
# Runs the real program on a private Xvfb display at a set moment (Tokyo,
# 2026-12-22 20:00 local) with an observing site, opens Mars Now and saves:
#   docs/screenshot-night-chart.png   the Night page: the chart and the strip map
#   docs/screenshot-row-shown.png     a planner row shown on the disc
#   docs/screenshot-santiago-night-on-a-tokyo-clock.png
#                                     a site in Santiago with its own zone, on a Tokyo computer
#
# Usage: bash scripts/xvfb-night.sh [path/to/kestrane]   (default: the default preset's build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/pictures.sh"
cd "$(dirname "$0")/.."
root_dir=$(pwd)
picture_program xvfb-night "${1:-}" Xvfb xdotool import
fake_time xvfb-night

picture_session xvfb-night 151 1280x1024x24

# Starts the program on the settings in $work at a moment on a Tokyo clock
# and opens Mars Now; sets program_pid and now (Mars Now's window).
open_at() {
  start_program "$work" "$work/program.log" TZ=Asia/Tokyo LD_PRELOAD="$fake_time_library" FAKETIME="$1"
  program_pid=$started_pid
  local window
  window=$(wait_for --onlyvisible --name '^Mars')
  sleep 1
  now=$(open_mars_now "$window") || { echo "xvfb-night: the Mars Now window did not open" >&2; exit 1; }
  xdotool windowsize "$now" 1000 900
  xdotool windowmove "$now" 20 20
  sleep 1.5
  xdotool windowactivate --sync "$now" 2>/dev/null || true
}

mkdir -p "$root_dir/docs"
settings_file "$work/KESTRANE.INI" SystemTimeZone=1 PreciseEphemeris=1 \
  SiteKnown=1 SiteLatitude=3568 SiteLongitude=13969 SiteMinimumAltitude=15 MarsNowTarget=2900 MarsNowDays=7
open_at "@2026-12-22 20:00:00"

xdotool key alt+i  # the Night page
sleep 1.5
import -window "$now" "$root_dir/docs/screenshot-night-chart.png"
echo "saved docs/screenshot-night-chart.png"

xdotool key alt+r  # the Transits page
sleep 1
# "Show" on the first row: the disc and the numbers at that transit.
xdotool mousemove --window "$now" 800 463 click 1
sleep 1.5
import -window "$now" "$root_dir/docs/screenshot-row-shown.png"
echo "saved docs/screenshot-row-shown.png"

# A site far from the computer's zone: Santiago in its own zone, on a Tokyo clock.
stop "$program_pid"
settings_file "$work/KESTRANE.INI" SystemTimeZone=1 PreciseEphemeris=1 \
  SiteKnown=1 SiteLatitude=-3387 SiteLongitude=-7067 SiteName=Santiago SiteZone=America/Santiago MarsNowTarget=2900
open_at "@2026-12-19 00:06:00"
xdotool key alt+i
sleep 1.5
import -window "$now" "$root_dir/docs/screenshot-santiago-night-on-a-tokyo-clock.png"
echo "saved docs/screenshot-santiago-night-on-a-tokyo-clock.png"
