#!/usr/bin/env bash
# A day on the desktop, shortened: the real program under Xvfb in the 1 s
# animation mode, resident memory sampled every 10 s (it may not grow after
# the first minute), then a run under AddressSanitizer's leak checker that
# ends through the window's own Close command; a leak whose allocation passes
# through our code fails the run.
#
#   bash bench/soak.sh [soak-minutes] [leak-seconds]     (defaults: 10 and 60; 0 minutes: leaks only)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/program.sh"
cd "$(dirname "$0")/.."
minutes=${1:-10}
leak_seconds=${2:-60}
root_dir=$(pwd)

bash scripts/setup.sh >/dev/null
cmake --preset default >/dev/null && cmake --build --preset default -j "$(nproc)" --target kestrane >/dev/null
cmake --preset sanitize >/dev/null && cmake --build --preset sanitize -j "$(nproc)" --target kestrane >/dev/null

scratch_folder work
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
start_xvfb 90 1024x768x24 /dev/null || { echo "soak: Xvfb did not start" >&2; exit 1; }

start() {  # start <dir> <program> [env...]: the program in its own folder, 1 s animation; sets started_pid
  local dir=$1 program=$2
  shift 2
  mkdir -p "$dir"
  settings_file "$dir/KESTRANE.INI" Radio1=0 Radio2=1
  start_program "$dir" "$dir/log" "$@"
}
rss_kib() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }

soak=skipped first=0 max_after=0
if ((minutes > 0)); then
echo "== soak: $minutes min in the 1 s animation mode"
start "$work/soak" "$root_dir/build/default/desktop/kestrane"
sleep 1
pid=$started_pid
first=
max_after=0
for ((second = 10; second <= minutes * 60; second += 10)); do
  sleep 10
  rss=$(rss_kib "$pid")
  ((second == 60)) && first=$rss
  ((second > 60 && rss > max_after)) && max_after=$rss
  ((second % 60 == 0)) && echo "  minute $((second / 60)): $rss KiB resident"
done
kill "$pid"; wait "$pid" 2>/dev/null || true
growth=$((max_after - first))
# One allocator page run of slack: the heap may settle, it may not climb.
if ((growth > 64)); then
  echo "soak: resident memory grew by $growth KiB after the first minute ($first -> $max_after)"; soak=FAILED
else
  echo "soak: no growth after the first minute ($first KiB, highest later $max_after KiB)"; soak=passed
fi
fi

echo "== leaks: $leak_seconds s under AddressSanitizer's leak checker"
start "$work/leak" "$root_dir/build/sanitize/desktop/kestrane" \
  ASAN_OPTIONS="detect_leaks=1:log_path=$work/leak/asan" UBSAN_OPTIONS=print_stacktrace=1
sleep "$leak_seconds"
window=$(xdotool search --onlyvisible --name '^Mars' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
sleep 1
xdotool key c  # Close, from the window's own menu
for _ in $(seq 100); do pgrep -f "$root_dir/build/sanitize/desktop/kestrane" >/dev/null || break; sleep 0.2; done
report=$root_dir/build/soak-leak-report.txt
cat "$work"/leak/asan.* 2>/dev/null >"$report" || true
# Ours: a frame in our sources, or (unsymbolized) in our program itself.
ours=$(awk -v root="$root_dir" '
  /^(Direct|Indirect) leak/ { if (block && mine) n++; block = 1; mine = 0; next }
  block && (index($0, root "/core/") || index($0, root "/settings/") || index($0, root "/model/") ||
            index($0, root "/desktop/") || index($0, "/desktop/kestrane+")) { mine = 1 }
  END { if (block && mine) n++; print n + 0 }' "$report")
total=$(grep -c -E '^(Direct|Indirect) leak' "$report" || true)
if ((ours > 0)); then
  echo "leaks: $ours of $total leak reports pass through our code (see $report)"; leaks=FAILED
else
  echo "leaks: none from our code ($total reports in all, from the system's libraries; see $report)"; leaks=passed
fi
echo "summary: soak $soak (resident $first KiB after 1 min, highest $max_after KiB to minute $minutes); leaks $leaks"
[ "$soak" != FAILED ] && [ "$leaks" = passed ]
