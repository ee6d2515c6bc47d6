#!/usr/bin/env bash
# Kills a program that saves the settings over and over, with kill -9 at
# random moments (seeded, so a run can be repeated), and checks after each
# kill that KESTRANE.INI is a whole save, never a partial one, and that the
# next start removes the temporary files the killed saves left behind.
#
#   scripts/crash-consistency.sh [build-dir] [kills] [seed]
#        (defaults: build/default, 200 kills, seed 20251216)
#
# The driver (tests/settings/save_driver.cpp) starts as the program does (the
# cleanup of stale temporary files first), then loads, changes and saves in
# a loop. The folder is on disk (/var/tmp), so that fsync and rename are real.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
cd "$(dirname "$0")/.."
build=${1:-build/default}
kills=${2:-200}
seed=${3:-20251216}
driver="$build/tests/settings/settings_save_driver"
if [[ ! -f $build/CMakeCache.txt ]]; then
  bash scripts/setup.sh
  if [[ $build == build/default ]]; then cmake --preset default >/dev/null; else cmake -S . -B "$build" >/dev/null; fi
fi
cmake --build "$build" -j 2 --target settings_save_driver >/dev/null

scratch_folder folder /var/tmp/kestrane-crash-XXXXXX
ini="$folder/KESTRANE.INI"
# A hand-kept file: a byte order mark, CRLF, comments, other sections,
# duplicates and a line SimpleIni ignores; all of it must survive every save.
printf '\xef\xbb\xbf; my notes\r\n[Observatory]\r\nName="  8-inch  "\r\nbroken line\r\n\r\n[Kestrane]\r\n  radio1 = 1 \r\nIconTitle=Start ~C\r\n\r\n[Log]\r\nLast=1\r\n; the end\r\n' >"$ini"
cp "$ini" "$folder/pristine"

# The driver's own fresh temporary files come and go meanwhile: find may miss one.
temporaries() { { find "$folder" -maxdepth 1 -name '.kestrane-*' 2>/dev/null || true; } | wc -l; }
stale_temporaries() { { find "$folder" -maxdepth 1 -name '.kestrane-*' -mmin +1 2>/dev/null || true; } | wc -l; }
wait_ready() {
  local w
  for ((w = 0; w < 500; w++)); do
    [[ -e $folder/ready ]] && return 0
    sleep 0.01
  done
  return 1
}

RANDOM=$seed
partial=0 stale_after_start=0 left_by_kills=0 kills_done=0
for ((i = 1; i <= kills; i++)); do
  # Time passes between runs: what earlier kills left is older than a minute now.
  find "$folder" -maxdepth 1 -name '.kestrane-*' -exec touch -d '-2 minutes' {} + 2>/dev/null || true
  rm -f "$folder/ready"
  "$driver" loop "$ini" "$folder/ready" 2>"$folder/driver.err" &
  pid=$!
  if ! wait_ready; then
    echo "FAILED: the driver did not start"; cat "$folder/driver.err"; exit 1
  fi
  # The next start has removed every stale temporary file.
  stale=$(stale_temporaries)
  stale_after_start=$((stale_after_start + stale))
  sleep "$(printf '0.%03d' $((RANDOM % 40 + 1)))"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  kills_done=$((kills_done + 1))
  if ! result=$("$driver" check "$ini" "$folder/pristine"); then
    echo "kill $i: $result"
    partial=$((partial + 1))
    cp "$ini" "$folder/../kestrane-partial-$i.ini" 2>/dev/null || true
  fi
  left_by_kills=$((left_by_kills + $(temporaries)))
done
saves=$("$driver" check "$ini" "$folder/pristine" || echo "?")

# One more start after the last kill: nothing stale stays.
find "$folder" -maxdepth 1 -name '.kestrane-*' -exec touch -d '-2 minutes' {} + 2>/dev/null || true
before_last_start=$(temporaries)
rm -f "$folder/ready"
"$driver" loop "$ini" "$folder/ready" 2>/dev/null &
pid=$!
wait_ready || true
final_stale=$(stale_temporaries)
kill -9 "$pid"; wait "$pid" 2>/dev/null || true

echo "== crash consistency (seed $seed)"
echo "kills:                                  $kills_done"
echo "saves completed in all:                 $saves"
echo "partial or mixed files after a kill:    $partial"
echo "temporary files left by the kills:      $left_by_kills (each removed at the next start)"
echo "stale temporary files after a start:    $((stale_after_start + final_stale)) (last start: $before_last_start before, $final_stale after)"
if ((partial != 0 || stale_after_start != 0 || final_stale != 0)); then
  echo "FAILED"
  exit 1
fi
echo "Crash consistency passed."
