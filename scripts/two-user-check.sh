#!/usr/bin/env bash
# Two users on one machine: whatever another user plants around the
# single-copy lock, the victim's program starts as the only copy, says why on
# stderr in one line, and is never told "Already loaded" by the other user's
# files; and the other user cannot make the running copy come forward. The real program runs as the victim (setpriv) on a private Xvfb
# display with QT_QPA_PLATFORM=xcb, its settings file ready so no first-run
# box comes up; the outcome is read from its windows: the icon window
# ("Mars C.M.=...") or the "Already loaded" box (caption "Kestrane").
#
# Needs root: it makes two ordinary users (removed again at the end, with
# everything made for them). Each check prints one summary line, PASS or
# FAIL; the last line counts them, and the exit status is 1 when one failed.
# Layout: set-up, helpers, then one section per thing planted; a section
# starts the victim's program with start_victim, judges it with check_detail (or
# expect_only_copy) and stops what it started.
#
# Usage: sudo bash scripts/two-user-check.sh [path/to/kestrane]
#        (default: the default preset's build, built when missing)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/program.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/users.sh"
cd "$(dirname "$0")/.."
program=${1:-build/default/desktop/kestrane}
if [ ! -x "$program" ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j2 --target kestrane
fi
program=$(readlink -f "$program")

if [ "$(id -u)" -ne 0 ]; then echo "two-user-check: run as root (it makes two users)" >&2; exit 2; fi
for tool in useradd userdel setpriv flock Xvfb xdpyinfo xdotool; do
  command -v "$tool" >/dev/null || { echo "two-user-check: $tool is missing (bash scripts/setup.sh installs it)" >&2; exit 2; }
done

# ---------------------------------------------------------------------------
# Set-up: two fresh users, a private display, a work folder; all undone on exit.
# ---------------------------------------------------------------------------
victim=kestrane-v$$
other=kestrane-o$$
scratch_folder work /tmp/kestrane-two-users.XXXXXX
chmod 755 "$work"

for user in "$victim" "$other"; do add_test_user "$user"; done
victim_uid=$(id -u "$victim")
other_uid=$(id -u "$other")
private_tmp=/tmp/kestrane-$victim_uid
rm -rf "$private_tmp"  # a leftover of an earlier user with this uid

start_xvfb 100 800x600x24 "$work/xvfb.log" || { echo "two-user-check: no Xvfb display could be started" >&2; exit 2; }

# The victim's working folder, with a settings file of this version so the
# program comes up minimized without its first-run box and dialog.
victim_home=$work/victim
mkdir -m 700 "$victim_home"
settings_file "$victim_home/KESTRANE.INI" TimeZoneSelection=0 DaylightSavingsTime=0
chown -R "$victim:" "$victim_home"
install -m 755 "$program" "$work/kestrane"

echo "Users: victim $victim (uid $victim_uid), other $other (uid $other_uid); display $DISPLAY"

# ---------------------------------------------------------------------------
# Helpers
# ---------------------------------------------------------------------------
user_command as_victim "$victim"
user_command as_other "$other"

other_holds() {  # other_holds <file>: the other user makes <file> 0666 and holds flock on it
  # exec all the way down, so the holder is this shell's own job.
  # shellcheck disable=SC2016  # $1 is the inner shell's
  (exec "${as_other[@]}" env -i PATH=/usr/bin:/bin \
    bash -c 'umask 0; exec 9<>"$1" && flock -n 9 && exec sleep 600' _ "$1") &
  track $!
  for _ in $(seq 50); do
    holds "$1" && return 0
    sleep 0.1
  done
  echo "two-user-check: the other user could not hold $1" >&2
  return 1
}

# start_victim <name> [XDG_RUNTIME_DIR]: starts the program as the victim in
# its folder (without a runtime directory when none is given); sets
# started_pid and the outcome: "running" (its window came up), "already
# loaded" (the box), or "ended" / "no window".
start_victim() {
  local name=$1 runtime=${2-}
  local environment=(DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb)
  [ $# -ge 2 ] && environment+=(XDG_RUNTIME_DIR="$runtime")
  (cd "$victim_home" && exec "${as_victim[@]}" \
    env -i PATH=/usr/bin:/bin HOME="$victim_home" "${environment[@]}" "$work/kestrane") \
    2>"$work/$name.stderr" &
  started_pid=$!
  track "$started_pid"
  outcome="no window"
  for _ in $(seq 200); do
    if ! kill -0 "$started_pid" 2>/dev/null; then outcome=ended; break; fi
    if xdotool search --all --pid "$started_pid" --name '^Mars C' >/dev/null 2>&1; then outcome=running; break; fi
    if xdotool search --all --pid "$started_pid" --name '^Kestrane$' >/dev/null 2>&1; then outcome="already loaded"; break; fi
    sleep 0.1
  done
}

said() {  # said <name>: the program's own lines on stderr (Qt's are left out)
  grep '^kestrane: ' "$work/$1.stderr" || true
}

holds() {  # holds <file>: true when a process holds flock on <file>
  [ -e "$1" ] || return 1
  local status=0
  flock -n -E 99 "$1" true 2>/dev/null || status=$?
  [ "$status" -eq 99 ]
}

# expect_only_copy <run> <check name> <reason> <lock file or "none">: the
# program started as <run> is up, said exactly one line of its own, naming
# <reason>, and holds <lock file> (or no lock at all).
expect_only_copy() {
  local run=$1 name=$2 reason=$3 lock=$4 lines ok=true detail
  lines=$(said "$run")
  detail="outcome: $outcome"
  [ "$outcome" = running ] || ok=false
  if [ "$(grep -c . <<<"$lines")" -ne 1 ] || ! grep -qF -- "$reason" <<<"$lines"; then ok=false; fi
  if [ "$lock" = none ]; then
    detail+=", no lock held"
  elif holds "$lock"; then
    detail+=", holds $lock"
  else
    detail+=", does not hold $lock"
    ok=false
  fi
  check_detail "$name" "$detail" "$ok"
  echo "     stderr: ${lines:-(nothing)}"
}

# ---------------------------------------------------------------------------
# Shared runtime folder: XDG_RUNTIME_DIR is a sticky folder open to all, in
# which the other user made kestrane.lock 0666 and holds it.
# ---------------------------------------------------------------------------
echo
echo "== Shared runtime folder =="
shared=$work/shared
mkdir -m 1777 "$shared"
other_holds "$shared/kestrane.lock"
start_victim shared "$shared"
first=$started_pid
expect_only_copy shared "shared folder, other user's held 0666 lock" \
  "XDG_RUNTIME_DIR \"$shared\" belongs to user 0; the single-copy lock is in \"$private_tmp\"" \
  "$private_tmp/kestrane.lock"

# The victim's own second start still finds its first copy, by the lock
# that copy holds.
start_victim shared-second "$shared"
first_holds=no
holds "$private_tmp/kestrane.lock" && first_holds=yes
check_detail "second start by the victim" "outcome: $outcome, first copy holds $private_tmp/kestrane.lock: $first_holds" \
  test "$outcome" = "already loaded" -a "$first_holds" = yes
stop "$started_pid"
stop "$first"

# ---------------------------------------------------------------------------
# A link in place of the lock file, to a file the other user holds: planted
# by them in a shared folder, and (by root, as no one else could) in the
# victim's own private runtime folder.
# ---------------------------------------------------------------------------
echo
echo "== Link in place of the lock file =="
linked=$work/shared-link
mkdir -m 1777 "$linked"
mkdir -m 755 "$work/other-files"
chown "$other:" "$work/other-files"
other_holds "$work/other-files/held.lock"
as_user_clean "$other" ln -sT "$work/other-files/held.lock" "$linked/kestrane.lock"
start_victim lock-link "$linked"
expect_only_copy lock-link "kestrane.lock a link to the other user's held file" \
  "XDG_RUNTIME_DIR \"$linked\" belongs to user 0; the single-copy lock is in \"$private_tmp\"" \
  "$private_tmp/kestrane.lock"
stop "$started_pid"

own=$work/victim-runtime
mkdir -m 700 "$own"
chown "$victim:" "$own"
ln -sT "$work/other-files/held.lock" "$own/kestrane.lock"
start_victim own-link "$own"
expect_only_copy own-link "kestrane.lock a link in the victim's own runtime folder" \
  "\"$own/kestrane.lock\" is a link; the single-copy lock is in \"$private_tmp\"" "$private_tmp/kestrane.lock"
stop "$started_pid"

# ---------------------------------------------------------------------------
# The private fallback taken first: without a runtime directory the program
# would use /tmp/kestrane-<victim uid>; the other user put something there.
# The lock then goes to the victim's ~/.cache/kestrane, and a second start
# of the victim's still finds the first copy.
# ---------------------------------------------------------------------------
echo
echo "== The fallback folder taken by the other user =="
rm -rf "$private_tmp"  # the one the victim's program made above
mkdir -m 777 "$work/other-folder"
chown "$other:" "$work/other-folder"
other_holds "$work/other-folder/kestrane.lock"
as_user_clean "$other" ln -sT "$work/other-folder" "$private_tmp"
private_cache="$victim_home/.cache/kestrane"
start_victim fallback-link
expect_only_copy fallback-link "$private_tmp a link to the other user's folder with a held lock" \
  "\"$private_tmp\" is a link; the single-copy lock is in \"$private_cache\"" "$private_cache/kestrane.lock"
first_pid=$started_pid
start_victim fallback-link-second
check_detail "second start by the victim meets the first in $private_cache" "outcome: $outcome" \
  test "$outcome" = "already loaded"
stop "$started_pid"
stop "$first_pid"
rm -f "$private_tmp"

# shellcheck disable=SC2016  # $1 is the inner shell's
as_user_clean "$other" bash -c 'umask 0; mkdir "$1"' _ "$private_tmp"
other_holds "$private_tmp/kestrane.lock"
start_victim fallback-theirs
expect_only_copy fallback-theirs "$private_tmp made by the other user (0777), a held lock in it" \
  "\"$private_tmp\" belongs to user $other_uid; the single-copy lock is in \"$private_cache\"" "$private_cache/kestrane.lock"
first_pid=$started_pid
start_victim fallback-theirs-second
check_detail "second start by the victim meets the first in $private_cache" "outcome: $outcome" \
  test "$outcome" = "already loaded"
stop "$started_pid"
stop "$first_pid"
mode=$(stat -c '%a %u' "$private_tmp")
check_detail "their folder left as it was" "mode and owner: $mode" test "$mode" = "777 $other_uid"
rm -rf "$private_tmp"

# ---------------------------------------------------------------------------
# The running copy's socket, which a later start asks to come forward: the
# other user cannot reach it through the private folder nor the socket's own
# mode, and even with both opened up by root the running copy does not
# answer them (the kernel's word on the caller's user id), while it answers
# the victim.
# ---------------------------------------------------------------------------
if command -v python3 >/dev/null; then
  echo
  echo "== The running copy's socket =="
  knock() {  # knock <user> <socket>: prints refused, answered or no answer
    # shellcheck disable=SC2016
    as_user_clean "$1" python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.settimeout(3)
try:
    s.connect(sys.argv[1])
except PermissionError:
    print("refused"); sys.exit()
try:
    s.sendall(b"come forward\n")
    print("answered" if s.recv(64) == b"coming\n" else "no answer")
except (socket.timeout, ConnectionError):
    print("no answer")' "$2"
  }
  listening=$work/victim-socket
  mkdir -m 700 "$listening"
  chown "$victim:" "$listening"
  start_victim socket "$listening"
  socket=$listening/kestrane.socket
  for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
  mode=$(stat -c '%a %u' "$socket" 2>/dev/null || echo missing)
  check_detail "socket made" "outcome: $outcome, mode and owner: $mode" \
    test "$outcome" = running -a "$mode" = "600 $victim_uid"
  heard=$(knock "$other" "$socket")
  check_detail "other user, private folder" "$heard" test "$heard" = refused
  chmod 711 "$listening"
  heard=$(knock "$other" "$socket")
  check_detail "other user, folder opened by root" "$heard" test "$heard" = refused
  chmod 666 "$socket"
  heard=$(knock "$other" "$socket")
  check_detail "other user, folder and socket opened by root" "$heard" test "$heard" = "no answer"
  heard=$(knock "$victim" "$socket")
  check_detail "the victim" "$heard" test "$heard" = answered
  stop "$started_pid"
fi

echo
echo "Summary: ${checks_passed:-0} passed, ${checks_failed:-0} failed"
((${checks_failed:-0} == 0))
