#!/usr/bin/env bash
# Saves the settings onto file systems that refuse the write: a full one (a
# 64 KiB tmpfs filled to the last block) and one mounted read-only. Each save
# must report failure and leave the old KESTRANE.INI byte for byte as it was.
#
#   scripts/fault-tests.sh [build-dir]      (default build/default)
#
# Mounting needs root, or a user namespace that lets us act as root; without
# either the test is skipped with a message and the script exits 0.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}

if [[ ${KESTRANE_FAULT_NAMESPACE:-} != 1 ]]; then
  bash scripts/setup.sh
  if [[ ! -f $build/CMakeCache.txt ]]; then
    if [[ $build == build/default ]]; then cmake --preset default >/dev/null; else cmake -S . -B "$build" >/dev/null; fi
  fi
  cmake --build "$build" -j 2 --target settings_bad_input_test
fi
test_program="$build/tests/settings/settings_bad_input_test"

mount_point=$(mktemp -d)
expected=
cleanup() {
  umount "$mount_point" 2>/dev/null || true
  rmdir "$mount_point" 2>/dev/null || true
  if [[ -n $expected ]]; then rm -f "$expected"; fi
}
trap cleanup EXIT

if ! mount -t tmpfs -o size=64k,mode=0755 kestrane-fault "$mount_point" 2>/dev/null; then
  # Not root: try again inside a private user and mount namespace.
  if [[ ${KESTRANE_FAULT_NAMESPACE:-} != 1 ]] && command -v unshare >/dev/null &&
    unshare --user --map-root-user --mount true 2>/dev/null; then
    cleanup
    trap - EXIT
    exec env KESTRANE_FAULT_NAMESPACE=1 unshare --user --map-root-user --mount bash "$0" "$build"
  fi
  echo "SKIPPED: fault tests need to mount a tmpfs (run as root, or allow user namespaces)."
  exit 0
fi

original='[Kestrane]
VersionMajor=2
VersionMinor=6
IconTitle=Mars C.M.=~C
TimeZoneSelection=5
RestoredUpdateInterval=5
'
expected=$(mktemp)
printf '%s' "$original" >"$expected"
run_case() {
  local name=$1 output
  echo "== $name"
  output=$(KESTRANE_FAULT_DIR="$mount_point" "$test_program" \
    --gtest_filter='SettingsBadInput.SaveOnAFullOrReadOnlyFileSystemKeepsTheOldFile' 2>&1) || {
    echo "$output"
    echo "FAILED: $name"
    exit 1
  }
  # A skipped test would pass silently: insist that it ran.
  if ! grep -q '^\[  PASSED  \] 1 test' <<<"$output" || grep -q 'SKIPPED' <<<"$output"; then
    echo "$output"
    echo "FAILED: $name did not run"
    exit 1
  fi
  cmp "$expected" "$mount_point/KESTRANE.INI" || { echo "FAILED: $name changed the file"; exit 1; }
  echo "ok: save refused, old file unchanged"
}

# Full: the old file, then filler until the file system has no block left.
printf '%s' "$original" >"$mount_point/KESTRANE.INI"
dd if=/dev/zero of="$mount_point/filler" bs=4096 status=none 2>/dev/null || true
if printf 'x' >>"$mount_point/filler" 2>/dev/null; then
  echo "FAILED: could not fill the test file system"
  exit 1
fi
run_case "full file system"

# Read-only: room enough, but the mount refuses every write.
rm -f "$mount_point/filler"
mount -t tmpfs -o remount,ro,size=64k,mode=0755 kestrane-fault "$mount_point"
run_case "read-only file system"

echo "Fault tests passed."
