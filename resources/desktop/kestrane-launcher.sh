#!/bin/sh
# Kestrane keeps KESTRANE.INI in its working directory, but a launch from the
# desktop menu starts in $HOME and a desktop entry cannot change directory.
# So the command on the PATH is this script: it gives every user a folder of
# their own for the settings, $XDG_CONFIG_HOME/kestrane, starts there, and
# hands over to the real program.
set -eu

home=${HOME:?HOME is not set}
# Unset or relative: ignored, as the XDG base directory rules say.
case "${XDG_CONFIG_HOME:-}" in
  /*) config_home=$XDG_CONFIG_HOME ;;
  *) config_home="$home/.config" ;;
esac
case "${XDG_DATA_HOME:-}" in
  /*) data_home=$XDG_DATA_HOME ;;
  *) data_home="$home/.local/share" ;;
esac
settings_dir="$config_home/kestrane"
old_file="$data_home/kestrane/KESTRANE.INI"

# Found relative to this script, so an unpacked or relocated tree works too.
program="$(dirname "$(readlink -f "$0")")/@KESTRANE_LAUNCHER_TO_PROGRAM@"

mkdir -p "$settings_dir"
# Earlier versions kept the settings with the program's data: moved once,
# never over a file already in the new place.
if [ -f "$old_file" ]; then
  if [ -e "$settings_dir/KESTRANE.INI" ] || [ -L "$settings_dir/KESTRANE.INI" ]; then
    echo "kestrane: $old_file is not used: $settings_dir/KESTRANE.INI holds the settings (remove the old file when you no longer need it)" >&2
  elif mv "$old_file" "$settings_dir/KESTRANE.INI"; then
    echo "kestrane: settings moved from $old_file to $settings_dir/KESTRANE.INI" >&2
    rmdir "$data_home/kestrane" 2>/dev/null || true
  fi
fi
cd "$settings_dir"
# The path it was reached by: the program checks every link on it, as it
# does for the file itself.
KESTRANE_SETTINGS_FOLDER=$settings_dir
export KESTRANE_SETTINGS_FOLDER
exec "$program" "$@"
