#!/usr/bin/env bash
# Steps the machine's real clock once, as root, and checks that the running
# program reads it anew at once instead of at its next tick. The step sets
# the clock to its own reading (date -s), so the time stays right, yet the
# kernel cancels every timer armed with cancel-on-set, all over the machine:
# opt-in only, never part of scripts/test.sh. The default test command
# checks the same path through the watch's read seam (clock_step_test).
#
# Usage: sudo bash scripts/clock-step-check.sh [path/to/kestrane]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/pictures.sh"
cd "$(dirname "$0")/.."
program=$(readlink -f "${1:-build/default/desktop/kestrane}")
[ -x "$program" ] || { echo "clock-step-check: no program at $program" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "clock-step-check: setting the clock needs root" >&2; exit 1; }
for tool in Xvfb xdotool date; do
  command -v "$tool" >/dev/null || { echo "clock-step-check: $tool is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
done

picture_session clock-step-check 150 640x480x24

# Real-Time mode ticks once a minute while minimized. Between ticks the
# caption goes stale as Mars turns (one decimal moves every 25 s, two every
# 2.5 s); kestrane-cm, reading the same settings, says what a fresh reading shows.
settings_file "$work/KESTRANE.INI" 'IconTitle=Mars C.M.=~C' Radio1=1 Radio2=0 Radio3=0 Radio4=0 PreciseEphemeris=1
start_program "$work" "$work/program.log"
program_pid=$started_pid
window=$(wait_for --name '^Mars C.M.=')
title() { xdotool getwindowname "$window"; }
fresh() { "$cm" --ini "$work/KESTRANE.INI" 2>/dev/null | sed -n 's/^title=//p'; }
cm=$(dirname "$program")/../cli/kestrane-cm
[ -x "$cm" ] || { echo "clock-step-check: no kestrane-cm beside the program" >&2; exit 1; }

# Just after a tick: the next one is a minute away.
first=$(title)
for _ in $(seq 700); do [ "$(title)" != "$first" ] && break; sleep 0.1; done
[ "$(title)" != "$first" ] || { echo "FAIL: no tick within 70 s"; exit 1; }
ticked=$(title)
# Wait until the caption is stale, well before the next tick.
for _ in $(seq 400); do [ "$(fresh)" != "$ticked" ] && break; sleep 0.1; done
[ "$(fresh)" != "$ticked" ] || { echo "FAIL: the caption never went stale between ticks"; exit 1; }
[ "$(title)" = "$ticked" ] || { echo "FAIL: the caption moved without a tick or a step"; exit 1; }

date -s "@$(date +%s.%N)" >/dev/null  # the step: the clock set to its own reading
for _ in $(seq 30); do [ "$(title)" != "$ticked" ] && break; sleep 0.1; done
if [ "$(title)" != "$ticked" ]; then
  echo "PASS: the clock step brought '$(title)' at once (was '$ticked')"
else
  echo "FAIL: the caption stayed '$ticked' after the clock step"
  exit 1
fi
