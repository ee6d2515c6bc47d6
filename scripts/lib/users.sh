# shellcheck shell=bash
# Ordinary users for the tests that need more than root: made fresh with
# useradd, removed by finish with what was made for them, and commands run as
# one of them through setpriv (its own group, no other). Needs root.
# Sourced; defines functions only (and checks.sh's):
#   source "$(dirname "${BASH_SOURCE[0]}")/lib/users.sh"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# add_test_user <name> [home]: a new user that cannot log in, with a home
# folder made for it when "home" is given (else /nonexistent); finish
# removes it again.
add_test_user() {
  if [ "${2:-}" = home ]; then
    useradd --create-home --shell /usr/sbin/nologin "$1"
    on_finish remove_test_user "$1" home
  else
    useradd --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$1"
    on_finish remove_test_user "$1"
  fi
}

# remove_test_user <name> [home]: what the program and Qt made for the user in
# /tmp, then the user (with its home folder when it has one of ours).
remove_test_user() {
  local uid
  uid=$(id -u "$1") || return 1
  rm -rf "/tmp/kestrane-$uid" "/tmp/runtime-$1"
  if [ "${2:-}" = home ]; then
    userdel -r "$1" 2>/dev/null || userdel "$1" || echo "could not remove user $1" >&2
  else
    userdel "$1" || echo "could not remove user $1" >&2
  fi
}

user_command() {  # user_command <array> <user>: sets <array> to the setpriv command that runs what follows it as <user>
  local -n command_words=$1
  command_words=(setpriv --reuid="$(id -u "$2")" --regid="$(id -g "$2")" --clear-groups --)
}

as_user() {  # as_user <user> <command...>: the command as <user>, in this environment
  local as
  user_command as "$1"
  shift
  "${as[@]}" "$@"
}

as_user_clean() {  # as_user_clean <user> <command...>: the command as <user>, in an empty environment but PATH=/usr/bin:/bin
  local as
  user_command as "$1"
  shift
  "${as[@]}" env -i PATH=/usr/bin:/bin "$@"
}
