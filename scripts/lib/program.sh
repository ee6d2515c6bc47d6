# shellcheck shell=bash
# The program under test ($program, the path of a kestrane): this version's
# settings file, and a start of it in a folder of its own. Run from the
# repository's top folder. Sourced; defines functions only (and those of
# checks.sh and display.sh):
#   source "$(dirname "${BASH_SOURCE[0]}")/lib/program.sh"
source "$(dirname "${BASH_SOURCE[0]}")/display.sh"

kestrane_version() {  # prints this version's major and minor number ("2 6"), from CMakeLists.txt
  sed -n 's/^project(Kestrane VERSION \([0-9]*\)\.\([0-9]*\).*/\1 \2/p' CMakeLists.txt
}

# settings_file <file> [Key=value...]: a KESTRANE.INI saved by this version,
# so that the program starts without its welcome or upgrade notice, with the
# given keys after the version.
settings_file() {
  local file=$1 major minor
  shift
  read -r major minor < <(kestrane_version)
  printf '[Kestrane]\nVersionMajor=%s\nVersionMinor=%s\n' "$major" "$minor" >"$file"
  if (($#)); then printf '%s\n' "$@" >>"$file"; fi
}

# start_program <folder> <log> [NAME=value...]: $program started in <folder>
# (where it keeps KESTRANE.INI), with <folder>/runtime as its private
# runtime folder and the given environment, its output added to <log>; sets
# started_pid, the program's own process id, and finish will end it.
start_program() {
  local folder=$1 log=$2
  shift 2
  make_private_dir "$folder/runtime"
  (cd "$folder" && exec env XDG_RUNTIME_DIR="$folder/runtime" "$@" "$program") >>"$log" 2>&1 &
  started_pid=$!
  track "$started_pid"
}

# start_with_settings <folder> [Key=value...]: <folder> made, with this
# version's settings file (settings_file, the given keys), and start_program
# there with its output in <folder>/program.log; sets started_pid.
start_with_settings() {
  local folder=$1
  shift
  mkdir -p "$folder"
  settings_file "$folder/KESTRANE.INI" "$@"
  start_program "$folder" "$folder/program.log"
}
