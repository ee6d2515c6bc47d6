# shellcheck shell=bash
# A private X display (Xvfb on a number nobody uses) and the private folders
# a run of the program needs: its runtime folder (XDG_RUNTIME_DIR, 0700) and a
# scratch HOME. Sourced; defines functions only (and checks.sh's, which it
# uses):
#   source "$(dirname "${BASH_SOURCE[0]}")/lib/display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

free_display() {  # free_display <first number>: the first display number from there that no X server holds
  local number=$1
  while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
  echo "$number"
}

# start_xvfb <first number> <geometry> <log> [Xvfb options...]: Xvfb with
# one screen of <geometry> (1024x768x24) on the first free number from there,
# no TCP; once it answers, DISPLAY is exported and xvfb_pid set, and finish
# will end it. Another server may take the number between the look and the
# start: then the next number, up to 20 of them. False when none came up.
start_xvfb() {
  local number=$1 geometry=$2 log=$3
  shift 3
  for _ in $(seq 20); do
    number=$(free_display "$number")
    Xvfb ":$number" -screen 0 "$geometry" -nolisten tcp "$@" >"$log" 2>&1 &
    xvfb_pid=$!
    track "$xvfb_pid"
    for _ in $(seq 50); do  # 5 s
      ended "$xvfb_pid" && break
      if xvfb_answers "$number" "$xvfb_pid"; then
        export DISPLAY=":$number"
        return 0
      fi
      sleep 0.1
    done
    stop "$xvfb_pid"
    number=$((number + 1))
  done
  xvfb_pid=
  return 1
}

xvfb_answers() {  # xvfb_answers <number> <pid>: that display's lock is this Xvfb's and it answers xdpyinfo
  [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$1-lock")" = "$2" ] && DISPLAY=":$1" xdpyinfo >/dev/null 2>&1
}

stop_xvfb() {  # ends the Xvfb of start_xvfb and waits (up to 5 s) until its number is free for the next one
  [ -n "${xvfb_pid:-}" ] || return 0
  stop "$xvfb_pid"
  eventually 5 test ! -e "/tmp/.X${DISPLAY#:}-lock" || true
  xvfb_pid=
}

make_private_dir() {  # make_private_dir <folder>: the folder (and those above it), mode 0700
  mkdir -p "$1" && chmod 700 "$1"
}

private_runtime() {  # private_runtime <folder>: a private runtime folder, exported as XDG_RUNTIME_DIR
  make_private_dir "$1" && export XDG_RUNTIME_DIR=$1
}

scratch_home() {  # scratch_home <folder>: the folder made and exported as HOME, so that Qt's and icewm's own files stay in it
  mkdir -p "$1" && export HOME=$1
}
