#!/bin/sh
# Kestrane keeps KESTRANE.INI in its working directory, but a launch from the
# desktop menu starts in $HOME and a desktop entry cannot change directory.
# So the command on the PATH is this script: it gives every user a folder of
# their own for the settings, starts there, and hands over to the real program.
set -eu

case "${XDG_DATA_HOME:-}" in
  /*) data_home=$XDG_DATA_HOME ;;
  *) data_home="${HOME:?HOME is not set}/.local/share" ;;  # unset or relative: ignored
esac
data_dir="$data_home/kestrane"

# Found relative to this script, so an unpacked or relocated tree works too.
program="$(dirname "$(readlink -f "$0")")/@KESTRANE_LAUNCHER_TO_PROGRAM@"

mkdir -p "$data_dir"
cd "$data_dir"
exec "$program" "$@"
