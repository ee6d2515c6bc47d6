# shellcheck shell=bash
# The checks a script makes and the bookkeeping behind them: PASS and FAIL
# lines with their counts, waiting for a condition, and finish, which the one
# EXIT trap runs to end what the script started and remove what it made, the
# last first. Sourced; defines functions and one array, nothing else:
#   source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
# Counters: checks_passed and checks_failed (unset until the first check).

# What finish undoes, one quoted command a step, in the order it was done.
declare -ga finish_steps

check() {  # check <name> <command...>: "PASS  <name>" when the command succeeds, else "FAIL  <name>"
  local name=$1
  shift
  if "$@"; then
    echo "PASS  $name"
    checks_passed=$((${checks_passed:-0} + 1))
  else
    echo "FAIL  $name"
    checks_failed=$((${checks_failed:-0} + 1))
  fi
}

check_detail() {  # check_detail <name> <detail> <command...>: "PASS <name>: <detail>" or FAIL, as check counts
  local name=$1 detail=$2
  shift 2
  if "$@"; then
    echo "PASS $name: $detail"
    checks_passed=$((${checks_passed:-0} + 1))
  else
    echo "FAIL $name: $detail"
    checks_failed=$((${checks_failed:-0} + 1))
  fi
}

end_checks() {  # end_checks <script name>: its closing line; exits 1 when a check failed
  if ((${checks_failed:-0})); then
    echo "$1: $checks_failed check(s) failed"
    exit 1
  fi
  echo "$1: all passed"
}

eventually() {  # eventually <seconds> <command...>: true as soon as the command is, tried every 0.1 s
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}

ended() { ! kill -0 "$1" 2>/dev/null; }  # ended <pid>: the process is gone

stop() {  # stop <pid>...: ends each (empty ones skipped) and waits for it; always true
  local pid
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    if kill "$pid" 2>/dev/null; then wait "$pid" 2>/dev/null || true; fi
  done
  return 0
}

stop_jobs() {  # ends every background job of this shell that still runs, and waits for it
  local pid
  for pid in $(jobs -p); do stop "$pid"; done
}

on_finish() {  # on_finish <command> [arguments...]: finish runs it, before the steps registered earlier
  local step
  printf -v step '%q ' "$@"
  finish_steps+=("$step")
  trap finish EXIT
}

track() {  # track <pid>...: finish ends each process that is still a running job of this shell
  local pid
  for pid in "$@"; do on_finish stop_tracked "$pid"; done
}

stop_tracked() {  # stop_tracked <pid>: stop, but only for a job of this shell not yet reaped (its pid is no one else's)
  local job
  for job in $(jobs -p); do
    if [ "$job" = "$1" ]; then stop "$1"; return 0; fi
  done
  return 0
}

scratch_folder() {  # scratch_folder <variable> [mktemp template]: a new folder, its path in <variable>; finish removes it
  local made
  made=$(mktemp -d ${2:+"$2"}) || return 1
  printf -v "$1" '%s' "$made"
  on_finish rm -rf -- "$made"
}

finish() {  # runs every registered step, the last registered first, each whatever the others do
  local i
  for ((i = ${#finish_steps[@]} - 1; i >= 0; i--)); do
    eval "${finish_steps[i]}" || true
  done
  finish_steps=()
}
