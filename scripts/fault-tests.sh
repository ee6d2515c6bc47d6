#!/usr/bin/env bash
# Saves the settings onto file systems that refuse the write, and over files
# the program must not save over. Each save must be refused with the right
# status and reason, leave the old KESTRANE.INI byte for byte as it was, and
# leave no temporary file behind:
# - a full file system (a 64 KiB tmpfs filled to the last block): Failed, "No space left on device"
# - the same with a UTF-16 file (as Windows Notepad saves one)
# - a file system without a free inode for the temporary file: Failed
# - one mounted read-only: ReadOnly, "Read-only file system"
# - a 2 GiB sparse file: the load reports it as too large, the save is refused
# - a write-only file of an ordinary user (run as that user with setpriv):
#   the load reports "Permission denied", the save is refused
# - a file with an access control list that keeps one user out and an
#   extended attribute (setfacl, setfattr): the save keeps both
#
#   scripts/fault-tests.sh [build-dir]      (default build/default)
#
# Mounting needs root, or a user namespace that lets us act as root; without
# either the test is skipped with a message and the script exits 0, or
# KESTRANE_FAULT_SKIP_STATUS (ctest runs it so, with 77 for "skipped").
# With KESTRANE_FAULT_BUILT=1 the test programs are taken as built.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/users.sh"
cd "$(dirname "$0")/.."
build=${1:-build/default}

if [[ ${KESTRANE_FAULT_NAMESPACE:-} != 1 && ${KESTRANE_FAULT_BUILT:-} != 1 ]]; then
  bash scripts/setup.sh
  if [[ ! -f $build/CMakeCache.txt ]]; then
    if [[ $build == build/default ]]; then cmake --preset default >/dev/null; else cmake -S . -B "$build" >/dev/null; fi
  fi
  cmake --build "$build" -j 2 --target settings_bad_input_test settings_save_driver
fi
test_program="$build/tests/settings/settings_bad_input_test"
driver="$build/tests/settings/settings_save_driver"

scratch_folder mount_point
unmount() { umount "$1" 2>/dev/null; }  # unmount <folder>: whatever is mounted there, quietly
on_finish unmount "$mount_point"  # before the folder goes

if ! mount -t tmpfs -o size=64k,mode=0755 kestrane-fault "$mount_point" 2>/dev/null; then
  # Not root: try again inside a private user and mount namespace.
  if [[ ${KESTRANE_FAULT_NAMESPACE:-} != 1 ]] && command -v unshare >/dev/null &&
    unshare --user --map-root-user --mount true 2>/dev/null; then
    finish
    exec env KESTRANE_FAULT_NAMESPACE=1 unshare --user --map-root-user --mount bash "$0" "$build"
  fi
  echo "SKIPPED: fault tests need to mount a tmpfs (run as root, or allow user namespaces)."
  exit "${KESTRANE_FAULT_SKIP_STATUS:-0}"
fi

original='[Kestrane]
VersionMajor=2
VersionMinor=6
IconTitle=Mars C.M.=~C
TimeZoneSelection=5
RestoredUpdateInterval=5
'
scratch_folder scratch
expected=$scratch/expected
printf '%s' "$original" >"$expected"
# run_case NAME STATUS REASON [LOAD_PROBLEM [AS_USER]]
run_case() {
  local name=$1 status=$2 reason=$3 problem=${4:-} user=${5:-} output
  local runner=()
  if [[ -n $user ]]; then user_command runner "$user"; fi
  echo "== $name"
  output=$(KESTRANE_FAULT_DIR="$mount_point" KESTRANE_FAULT_STATUS="$status" KESTRANE_FAULT_REASON="$reason" \
    KESTRANE_FAULT_LOAD_PROBLEM="$problem" "${runner[@]}" "$test_program" \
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
  if [[ -s $expected ]]; then
    cmp "$expected" "$mount_point/KESTRANE.INI" || { echo "FAILED: $name changed the file"; exit 1; }
  fi
  grep -E '^save refused: ' <<<"$output" || true
  echo "ok: save refused, old file unchanged, no temporary file left"
  passed=$((passed + 1))
}
passed=0

# Full: the old file, then filler until the file system has no block left.
printf '%s' "$original" >"$mount_point/KESTRANE.INI"
dd if=/dev/zero of="$mount_point/filler" bs=4096 status=none 2>/dev/null || true
if printf 'x' >>"$mount_point/filler" 2>/dev/null; then
  echo "FAILED: could not fill the test file system"
  exit 1
fi
run_case "full file system" Failed "No space left on device"

# The same with a UTF-16 file: it is read, and kept in UTF-16 as it was.
rm -f "$mount_point/KESTRANE.INI"
python3 -c 'import sys; sys.stdout.buffer.write(b"\xff\xfe" + sys.argv[1].replace("\n", "\r\n").encode("utf-16-le"))' \
  "$original" >"$expected"
cp "$expected" "$mount_point/KESTRANE.INI" 2>/dev/null || { rm -f "$mount_point/filler"; cp "$expected" "$mount_point/KESTRANE.INI"; }
dd if=/dev/zero of="$mount_point/filler2" bs=4096 status=none 2>/dev/null || true
run_case "full file system, UTF-16 file" Failed "No space left on device"
printf '%s' "$original" >"$expected"

# Read-only: room enough, but the mount refuses every write.
umount "$mount_point"
mount -t tmpfs -o size=64k,mode=0755 kestrane-fault "$mount_point"
printf '%s' "$original" >"$mount_point/KESTRANE.INI"
mount -t tmpfs -o remount,ro,size=64k,mode=0755 kestrane-fault "$mount_point"
run_case "read-only file system" ReadOnly "Read-only file system"

# No inode left for the temporary file (the root folder and the file take the two there are).
umount "$mount_point"
mount -t tmpfs -o size=64k,nr_inodes=2,mode=0755 kestrane-fault "$mount_point"
printf '%s' "$original" >"$mount_point/KESTRANE.INI"
run_case "no free inode" Failed "No space left on device"

# A 2 GiB sparse file: refused by its size, never read in full.
umount "$mount_point"
mount -t tmpfs -o size=1m,mode=0755 kestrane-fault "$mount_point"
printf '%s' "$original" >"$mount_point/KESTRANE.INI"
truncate -s 2G "$mount_point/KESTRANE.INI"
: >"$expected"  # too large to compare with cmp here: the test compares size, inode and first bytes
run_case "2 GiB sparse file" Failed "Larger than the 1 MiB" "Larger than the 1 MiB a settings file may have (2147483648 bytes)"
printf '%s' "$original" >"$expected"

# A write-only file of an ordinary user: that user cannot read it (root could).
if [[ ${KESTRANE_FAULT_NAMESPACE:-} != 1 ]] && command -v setpriv >/dev/null; then
  umount "$mount_point"
  mount -t tmpfs -o size=64k,mode=0755 kestrane-fault "$mount_point"
  printf '%s' "$original" >"$mount_point/KESTRANE.INI"
  chown 65534:65534 "$mount_point" "$mount_point/KESTRANE.INI"
  chmod 0200 "$mount_point/KESTRANE.INI"
  # The test program must be reachable for that user.
  scratch_folder runnable
  cp "$test_program" "$runnable/"
  chmod 0755 "$runnable" "$runnable/$(basename "$test_program")"
  saved_program=$test_program
  test_program="$runnable/$(basename "$test_program")"
  : >"$expected"
  run_case "write-only file of another user" Failed "Permission denied" "Permission denied" 65534
  test_program=$saved_program
  chmod 0600 "$mount_point/KESTRANE.INI"
  printf '%s' "$original" >"$expected"
  cmp "$expected" "$mount_point/KESTRANE.INI" || { echo "FAILED: the write-only file changed"; exit 1; }
else
  echo "== write-only file of another user: skipped (needs root and setpriv)"
fi

# An access control list that keeps one user out, and an attribute of the
# user's own: on the file system of the temporary folder, not the tmpfs.
scratch_folder acl_folder
acl_file="$acl_folder/KESTRANE.INI"
printf '%s' "$original" >"$acl_file"
chmod 0644 "$acl_file"
if ! command -v setfacl >/dev/null || ! command -v setfattr >/dev/null; then
  echo "== access control list and extended attribute: skipped (setfacl or setfattr missing; scripts/setup.sh installs them)"
elif ! setfacl -m u:65534:--- "$acl_file" 2>/dev/null || ! setfattr -n user.note -v 'site: back garden' "$acl_file" 2>/dev/null; then
  echo "== access control list and extended attribute: skipped ($(df --output=fstype "$acl_folder" | tail -1) at $acl_folder keeps no ACL or user attribute here)"
else
  echo "== access control list and extended attribute"
  acl_before=$(getfacl -cn -- "$acl_file" 2>/dev/null)
  attributes_before=$(cd "$acl_folder" && getfattr -d -m '^user\.' KESTRANE.INI)
  inode_before=$(stat -c %i "$acl_file")
  "$driver" save "$acl_file" 13 || { echo "FAILED: the save with an ACL"; exit 1; }
  grep -q '^TimeZoneSelection=13$' "$acl_file" || { echo "FAILED: the save did not happen"; exit 1; }
  [[ $(stat -c %i "$acl_file") != "$inode_before" ]] || { echo "FAILED: the file was not replaced"; exit 1; }
  [[ $(getfacl -cn -- "$acl_file" 2>/dev/null) == "$acl_before" ]] || { echo "FAILED: the ACL changed:"; getfacl -cn -- "$acl_file" 2>/dev/null; exit 1; }
  [[ $(cd "$acl_folder" && getfattr -d -m '^user\.' KESTRANE.INI) == "$attributes_before" ]] ||
    { echo "FAILED: the attributes changed"; exit 1; }
  echo "$acl_before" | tr '\n' ' ' | sed 's/^/   /'; echo
  echo "ok: saved, access control list and user.note as they were"
  passed=$((passed + 1))
fi

echo "Fault tests passed: $passed cases."
