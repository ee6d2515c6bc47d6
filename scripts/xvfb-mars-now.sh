#!/usr/bin/env bash
# Runs the real program on a private Xvfb display with a settings file that
# has an observing site, opens "Mars Now..." from the window's menu by
# keyboard and saves the window at two sizes:
#   docs/screenshot-mars-now.png        the window at 900 x 760
#   docs/screenshot-mars-now-small.png  the same at 660 x 640
#
# Usage: bash scripts/xvfb-mars-now.sh [path/to/kestrane]   (default: the default preset's build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/pictures.sh"
cd "$(dirname "$0")/.."
root_dir=$(pwd)
program=$(readlink -f "${1:-build/default/desktop/kestrane}")
[ -x "$program" ] || { echo "xvfb-mars-now: no program at $program" >&2; exit 1; }
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "xvfb-mars-now: $tool is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
done

picture_session xvfb-mars-now 140 1280x1024x24

# A saved file of this version (no welcome, no upgrade notice), Greenwich as the site.
settings_file "$work/KESTRANE.INI" SystemTimeZone=1 PreciseEphemeris=1 \
  SiteKnown=1 SiteLatitude=5148 SiteLongitude=0 SiteMinimumAltitude=15
start_program "$work" "$work/program.log" TZ=Europe/London

window=$(wait_for --onlyvisible --name '^Mars')
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"

now=$(open_mars_now "$window") || { echo "xvfb-mars-now: the Mars Now window did not open" >&2; exit 1; }

sized_shot() {  # sized_shot <width> <height> <file>
  xdotool windowsize "$now" "$1" "$2"
  xdotool windowmove "$now" 20 20
  sleep 1.5
  import -window "$now" "$3"
  echo "saved $3"
}
mkdir -p "$root_dir/docs"
sized_shot 900 760 "$root_dir/docs/screenshot-mars-now.png"
sized_shot 660 640 "$root_dir/docs/screenshot-mars-now-small.png"
