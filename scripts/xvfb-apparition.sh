#!/usr/bin/env bash
# Runs the real program on a private Xvfb display on 2027-01-03, opens Mars
# Now's Apparition tab and saves, for Tokyo and for Santiago in its own zone,
# in day colours and in night vision:
#   docs/screenshot-apparition-{tokyo,santiago}[-night-vision].png
#
# Usage: bash scripts/xvfb-apparition.sh [path/to/kestrane]   (default: the default preset's build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/pictures.sh"
cd "$(dirname "$0")/.."
root_dir=$(pwd)
picture_program xvfb-apparition "${1:-}" Xvfb xdotool import
fake_time xvfb-apparition

picture_session xvfb-apparition 152 1280x1024x24
mkdir -p "$root_dir/docs"

# The settings in $work, then the program at a moment on a Tokyo clock, the
# Apparition tab shown once its charts are worked out; saved as $1.
picture() {
  local name=$1
  shift
  settings_file "$work/KESTRANE.INI" SystemTimeZone=1 PreciseEphemeris=1 SiteKnown=1 SiteMinimumAltitude=15 \
    MarsNowTarget=2900 "$@"
  start_program "$work" "$work/program.log" TZ=Asia/Tokyo LD_PRELOAD="$fake_time_library" FAKETIME="@2027-01-03 21:00:00"
  local pid=$started_pid window now
  window=$(wait_for --onlyvisible --name '^Mars')
  sleep 1
  now=$(open_mars_now "$window") || { echo "xvfb-apparition: the Mars Now window did not open" >&2; exit 1; }
  xdotool windowsize "$now" 1100 900
  xdotool windowmove "$now" 20 20
  sleep 1
  xdotool windowactivate --sync "$now" 2>/dev/null || true
  xdotool key alt+a  # the Apparition tab
  sleep 3            # worked out off the window's thread
  import -window "$now" "$root_dir/docs/$name.png"
  echo "saved docs/$name.png"
  stop "$pid"
}

tokyo=(SiteLatitude=3568 SiteLongitude=13969 SiteName=Tokyo)
santiago=(SiteLatitude=-3345 SiteLongitude=-7067 SiteName=Santiago SiteZone=America/Santiago)
picture screenshot-apparition-tokyo "${tokyo[@]}"
picture screenshot-apparition-tokyo-night-vision "${tokyo[@]}" NightVision=1
picture screenshot-apparition-santiago "${santiago[@]}"
picture screenshot-apparition-santiago-night-vision "${santiago[@]}" NightVision=1
