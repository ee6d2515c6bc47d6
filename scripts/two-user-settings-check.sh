#!/usr/bin/env bash
# Two users and one shared sticky folder (like /tmp): another user plants
# KESTRANE.INI there as a symbolic link to the victim's ~/.profile. The
# victim's load refuses to follow it, the victim's save is refused like a
# read-only file (and root's too), and the link's target stays byte for byte.
# The same with the other user's link as a folder on the way: shared/adir
# leads to the victim's home, reached through the victim's own KESTRANE.INI
# -> shared/adir/.profile. Then the other ways a save could be misled in that folder: a dangling link
# (refused, not replaced), a file the other user owns (the folder's sticky bit
# refuses the rename), and, as the control, a link of the victim's own, which
# is followed.
#
# The settings code runs through tests/settings/save_driver.cpp as each user
# (setpriv). Needs root: it makes two ordinary users with useradd and removes
# them again, with everything made for them, on exit. The desktop's lock and
# runtime-folder checks are in scripts/two-user-check.sh; this script is the
# settings file's own.
#
# Usage: sudo bash scripts/two-user-settings-check.sh [build-dir]   (default build/default)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/users.sh"
cd "$(dirname "$0")/.."
build=${1:-build/default}
if [[ $(id -u) -ne 0 ]]; then echo "two-user-settings-check: run as root (it makes two users)" >&2; exit 2; fi
for tool in useradd userdel setpriv sha256sum; do
  command -v "$tool" >/dev/null || { echo "two-user-settings-check: $tool is missing" >&2; exit 2; }
done
driver="$build/tests/settings/settings_save_driver"
if [[ ! -f $build/CMakeCache.txt ]]; then
  bash scripts/setup.sh
  if [[ $build == build/default ]]; then cmake --preset default >/dev/null; else cmake -S . -B "$build" >/dev/null; fi
fi
cmake --build "$build" -j 2 --target settings_save_driver >/dev/null

victim=kestrane-sv$$
other=kestrane-so$$
scratch_folder work /tmp/kestrane-two-users-settings.XXXXXX
chmod 755 "$work"
for user in "$victim" "$other"; do add_test_user "$user" home; done
home=$(getent passwd "$victim" | cut -d: -f6)

# The driver where both users can run it.
mkdir -p "$work/bin"
cp "$driver" "$work/bin/driver"
chmod 755 "$work/bin" "$work/bin/driver"
shared="$work/shared"
mkdir "$shared"
chmod 1777 "$shared"

no_temporaries() { [[ -z $(find "$shared" "$home" -maxdepth 1 -name '.kestrane-*' 2>/dev/null) ]]; }

printf '# %s\nexport PATH="$HOME/bin:$PATH"\n' "$victim's profile" >"$home/.profile"
chown "$victim:$victim" "$home/.profile"
chmod 0644 "$home/.profile"
profile_before=$(sha256sum <"$home/.profile")
profile_owner_before=$(stat -c '%U:%G %a %i' "$home/.profile")

echo "== another user's link to the victim's ~/.profile"
as_user "$other" ln -s "$home/.profile" "$shared/KESTRANE.INI"
ls -l "$shared/KESTRANE.INI" | sed 's/^/   /'
status=0; load=$(as_user "$victim" "$work/bin/driver" load "$shared/KESTRANE.INI") || status=$?
echo "   victim's load: $load"
check "the victim's load does not follow the link" [ "$status" -eq 1 ]
status=0; save=$(as_user "$victim" "$work/bin/driver" save "$shared/KESTRANE.INI" 13) || status=$?
echo "   victim's save: ${save//$'\n'/ | }"
check "the victim's save is refused as read-only" [ "$status" -eq 2 ]
status=0; save=$("$work/bin/driver" save "$shared/KESTRANE.INI" 13) || status=$?
echo "   root's save:   ${save//$'\n'/ | }"
check "root's save is refused as read-only" [ "$status" -eq 2 ]
check "~/.profile is byte for byte as it was" [ "$(sha256sum <"$home/.profile")" = "$profile_before" ]
check "~/.profile keeps its owner, mode and inode" [ "$(stat -c '%U:%G %a %i' "$home/.profile")" = "$profile_owner_before" ]
check "the link is still the other user's link" [ "$(stat -c '%F %U' "$shared/KESTRANE.INI")" = "symbolic link $other" ]
check "no temporary file is left" no_temporaries
rm -f "$shared/KESTRANE.INI"

echo "== another user's link to the victim's home, as a folder on the way"
as_user "$other" ln -s "$home" "$shared/adir"
as_user "$victim" ln -s "$shared/adir/.profile" "$shared/KESTRANE.INI"
ls -l "$shared/adir" "$shared/KESTRANE.INI" | sed 's/^/   /'
status=0; load=$(as_user "$victim" "$work/bin/driver" load "$shared/KESTRANE.INI") || status=$?
echo "   victim's load: $load"
check "the victim's load does not follow the folder link" [ "$status" -eq 1 ]
status=0; save=$(as_user "$victim" "$work/bin/driver" save "$shared/KESTRANE.INI" 13) || status=$?
echo "   victim's save: ${save//$'\n'/ | }"
check "the victim's save through it is refused as read-only" [ "$status" -eq 2 ]
status=0; save=$(as_user "$victim" "$work/bin/driver" save "$shared/adir/.profile" 13) || status=$?
echo "   victim's save of shared/adir/.profile: ${save//$'\n'/ | }"
check "the victim's save of a path through it is refused as read-only" [ "$status" -eq 2 ]
check "~/.profile is byte for byte as it was" [ "$(sha256sum <"$home/.profile")" = "$profile_before" ]
check "~/.profile keeps its owner, mode and inode" [ "$(stat -c '%U:%G %a %i' "$home/.profile")" = "$profile_owner_before" ]
check "no temporary file is left" no_temporaries
rm -f "$shared/KESTRANE.INI" "$shared/adir"

echo "== a dangling link of the victim's own"
as_user "$victim" ln -s "$home/never-made.ini" "$shared/KESTRANE.INI"
status=0; save=$(as_user "$victim" "$work/bin/driver" save "$shared/KESTRANE.INI" 13) || status=$?
echo "   victim's save: ${save//$'\n'/ | }"
check "the save fails" [ "$status" -eq 3 ]
check "the link is not replaced by a file" [ -L "$shared/KESTRANE.INI" ]
check "the link's target is not created" [ ! -e "$home/never-made.ini" ]
rm -f "$shared/KESTRANE.INI"

echo "== a file the other user owns"
as_user "$other" sh -c "printf '[Kestrane]\nIconTitle=planted\n' >'$shared/KESTRANE.INI'; chmod 0666 '$shared/KESTRANE.INI'"
planted=$(sha256sum <"$shared/KESTRANE.INI")
status=0; save=$(as_user "$victim" "$work/bin/driver" save "$shared/KESTRANE.INI" 13) || status=$?
echo "   victim's save: ${save//$'\n'/ | }"
check "the save fails (the sticky folder refuses the rename)" [ "$status" -eq 3 ]
check "the other user's file is as it was" [ "$(sha256sum <"$shared/KESTRANE.INI")" = "$planted" ]
check "no temporary file is left" no_temporaries
rm -f "$shared/KESTRANE.INI"

echo "== control: a link of the victim's own to a file of the victim's"
as_user "$victim" sh -c "printf '; mine\n[Kestrane]\nTimeZoneSelection=3\n' >'$home/kestrane.ini'"
as_user "$victim" ln -s "$home/kestrane.ini" "$shared/KESTRANE.INI"
status=0; save=$(as_user "$victim" "$work/bin/driver" save "$shared/KESTRANE.INI" 13) || status=$?
echo "   victim's save: ${save//$'\n'/ | }"
check "the save goes through the victim's own link" [ "$status" -eq 0 ]
check "the victim's file holds the change and its comment" grep -q $'^; mine$' "$home/kestrane.ini"
check "... TimeZoneSelection=13" grep -q '^TimeZoneSelection=13$' "$home/kestrane.ini"
check "the link stays a link" [ -L "$shared/KESTRANE.INI" ]
check "the victim's file stays the victim's" [ "$(stat -c '%U' "$home/kestrane.ini")" = "$victim" ]

echo "== ${checks_passed:-0} passed, ${checks_failed:-0} failed"
((${checks_failed:-0} == 0))
