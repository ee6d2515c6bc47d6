#!/usr/bin/env bash
# Kestrane's footprint beside the floor (bench/floor): start-up to the first
# paint, resident memory after start-up, and CPU time and wake-ups (context
# switches) over a window of seconds, in the 1 s animation and the 60 s
# real-time mode; then with Mars Now open and live on an observer's site
# (Tokyo), beside the floor's 1 s tick. Both run side by side under one Xvfb
# started here.
#
#   bash bench/footprint.sh [runs] [window-seconds] [precise]   (defaults: 4 runs, 60 s)
#
# With "precise", Kestrane runs in the computer's zone with the precise
# ephemeris, as a first run sets it up.
#
# Use an even number of runs: each program starts first in half of them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/pictures.sh"  # start_xvfb, and open_mars_now to drive the display
cd "$(dirname "$0")/.."
runs=${1:-4}
window=${2:-60}
modern=
if [ "${3:-}" = precise ]; then modern='SystemTimeZone=1\nPreciseEphemeris=1\n'; fi

bash scripts/setup.sh >/dev/null
build=build/footprint
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRANE_BUILD_TESTS=OFF \
      -DKESTRANE_TRACE_FIRST_PAINT=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target kestrane kestrane-floor >/dev/null
program=$build/desktop/kestrane
floor=$build/bench/floor/kestrane-floor

scratch_folder scratch
start_xvfb 90 1024x768x24 /dev/null || { echo "footprint: Xvfb did not start" >&2; exit 1; }
on_finish stop_jobs
export QT_QPA_PLATFORM=xcb
# The computer's zone the settings' Greenwich row agrees with: a zone that
# disagrees is said in a box at start, which the floor never shows.
export TZ=UTC
now_ns() { date +%s%N; }
# Per thread: CPU time in microseconds (the scheduler's own count, finer
# than clock ticks) and context switches, as "tid cpu switches" lines.
threads() {
  local t
  for t in /proc/"$1"/task/*; do
    echo "${t##*/} $(awk '{printf "%d", $1 / 1000}' "$t/schedstat" 2>/dev/null) \
$(awk '/ctxt_switches/ {n += $2} END {print n}' "$t/status" 2>/dev/null)"
  done
}
# growth <before> <after> <column>: summed over the threads, each from its own
# start; a thread that ended between takes its whole past with it, so it is
# left out rather than counted as a fall (Qt's pooled threads end when idle).
growth() {
  awk -v c="$3" 'NR == FNR {was[$1] = $c; next} ($1 in was) {d += $c - was[$1]; next} {d += $c}
    END {print d + 0}' <(echo "$1") <(echo "$2")
}
rss_kib() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }

# start <name> <mode> <run>: starts one program, prints "pid start_ns log".
start() {
  local name=$1 mode=$2 run=$3 dir="$scratch/$1-$2-$3"
  mkdir -p "$dir/runtime" && chmod 700 "$dir/runtime"
  local radio1=1 radio2=0 period=60000 observer=
  if [ "$mode" = animation ]; then radio1=0 radio2=1 period=1000; fi
  if [ "$mode" = marsnow ]; then
    period=1000
    observer='SiteKnown=1\nSiteLatitude=3569\nSiteLongitude=13969\nSiteMinimumAltitude=15\n'
  fi
  printf "[Kestrane]\nVersionMajor=2\nVersionMinor=6\nRadio1=%s\nRadio2=%s\nTimeZoneSelection=0\nDaylightSavingsTime=0\n$modern$observer" \
    "$radio1" "$radio2" >"$dir/KESTRANE.INI"
  local t0; t0=$(now_ns)
  if [ "$name" = kestrane ]; then
    (cd "$dir" && XDG_RUNTIME_DIR="$dir/runtime" exec "$OLDPWD/$program") 2>"$dir/log" &
  else
    "$floor" "$period" 2>"$dir/log" &
  fi
  echo "$! $t0 $dir/log"
}

first_paint_ms() {  # waits for the program's first-paint line
  local log=$1 t0=$2
  for _ in $(seq 200); do
    if grep -q '^first-paint' "$log" 2>/dev/null; then
      awk -v t0="$t0" '/^first-paint/ {printf "%.1f\n", ($2 - t0) / 1e6; exit}' "$log"; return
    fi
    sleep 0.05
  done
  echo "nan"
}

# Kestrane's Mars Now, opened from its menu: out from under the floor's
# window first, which opens where Kestrane's does.
open_kestranes_mars_now() {
  local window
  window=$(xdotool search --all --pid "$1" --onlyvisible --name '^Mars' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] || return 1
  xdotool windowmove --sync "$window" 600 40 2>/dev/null || xdotool windowmove "$window" 600 40
  sleep 0.3
  open_mars_now "$window" >/dev/null && xdotool mousemove 0 0
}

declare -A results
for mode in animation realtime marsnow; do
  for run in $(seq "$runs"); do
    # One starts while the other is idle, the order alternating, so neither
    # start-up competes with the other for the CPU.
    if ((run % 2)); then
      read -r kpid kt0 klog < <(start kestrane "$mode" "$run")
      results[kestrane,$mode,start]+="$(first_paint_ms "$klog" "$kt0") "
      read -r fpid ft0 flog < <(start floor "$mode" "$run")
      results[floor,$mode,start]+="$(first_paint_ms "$flog" "$ft0") "
    else
      read -r fpid ft0 flog < <(start floor "$mode" "$run")
      results[floor,$mode,start]+="$(first_paint_ms "$flog" "$ft0") "
      read -r kpid kt0 klog < <(start kestrane "$mode" "$run")
      results[kestrane,$mode,start]+="$(first_paint_ms "$klog" "$kt0") "
    fi
    if [ "$mode" = marsnow ]; then
      open_kestranes_mars_now "$kpid" || { echo "footprint: Mars Now did not open" >&2; exit 1; }
    fi
    sleep 3
    results[kestrane,$mode,rss]+="$(rss_kib "$kpid") "
    results[floor,$mode,rss]+="$(rss_kib "$fpid") "
    k0=$(threads "$kpid"); f0=$(threads "$fpid")
    sleep "$window"
    k1=$(threads "$kpid"); f1=$(threads "$fpid")
    results[kestrane,$mode,cpu]+="$(awk -v us="$(growth "$k0" "$k1" 2)" 'BEGIN {printf "%.1f", us / 1000}') "
    results[kestrane,$mode,wake]+="$(growth "$k0" "$k1" 3) "
    results[floor,$mode,cpu]+="$(awk -v us="$(growth "$f0" "$f1" 2)" 'BEGIN {printf "%.1f", us / 1000}') "
    results[floor,$mode,wake]+="$(growth "$f0" "$f1" 3) "
    kill "$kpid" "$fpid"; wait "$kpid" "$fpid" 2>/dev/null || true
    sleep 1  # let the display server settle before the next pair
  done
done

for key in "${!results[@]}"; do echo "runs $key: ${results[$key]}"; done | sort >&2
med() { tr ' ' '\n' <<<"${results[$1]}" | grep -v '^$' | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else if (a == 0) print "1.00"; else print "inf"}'; }
summary=()
printf '%-28s %12s %12s %8s %8s\n' "measure (median of $runs)" kestrane floor ratio goal
row() {  # label key goal
  local k f r; k=$(med "kestrane,$2"); f=$(med "floor,$2"); r=$(ratio "$k" "$f")
  local ok=met; awk -v r="$r" -v g="$3" 'BEGIN {exit !(r + 0 > g + 0)}' && ok=MISSED
  printf '%-28s %12s %12s %8s %8s %s\n' "$1" "$k" "$f" "$r" "$3" "$ok"
  summary+=("$1 $r ($ok)")
}
for mode in animation realtime; do
  row "$mode: start-up ms" "$mode,start" 1.15
  row "$mode: resident KiB" "$mode,rss" 1.10
  row "$mode: CPU ms/${window}s" "$mode,cpu" 1.10
  row "$mode: wake-ups/${window}s" "$mode,wake" 1.10
done
# Mars Now open: its goal is its own CPU time, under 2 ms a second; the
# floor's 1 s tick beside it shows what any update each second costs here.
k=$(med "kestrane,marsnow,cpu"); f=$(med "floor,marsnow,cpu")
per_second=$(awk -v k="$k" -v w="$window" 'BEGIN {printf "%.2f", k / w}')
ok=met; awk -v p="$per_second" 'BEGIN {exit !(p + 0 >= 2)}' && ok=MISSED
printf '%-28s %12s %12s %8s %8s\n' "Mars Now: CPU ms/${window}s" "$k" "$f" "$(ratio "$k" "$f")" "-"
printf '%-28s %12s %12s %8s %8s %s\n' "Mars Now: CPU ms/s" "$per_second" \
  "$(awk -v f="$f" -v w="$window" 'BEGIN {printf "%.2f", f / w}')" "" "2" "$ok"
printf '%-28s %12s %12s\n' "Mars Now: resident KiB" "$(med "kestrane,marsnow,rss")" "$(med "floor,marsnow,rss")"
printf '%-28s %12s %12s\n' "Mars Now: wake-ups/${window}s" "$(med "kestrane,marsnow,wake")" "$(med "floor,marsnow,wake")"
summary+=("Mars Now CPU ${per_second} ms/s ($ok)")
(IFS=';'; echo "summary: ${summary[*]}")
