#!/usr/bin/env bash
# Floods the running copy's second-start socket the way a hostile program of
# the same user could: with the program held to Debian's default soft limit
# of 1,024 open files, one client opens more connections than that, says
# "come" without a newline on each and keeps them open. Then it counts:
# - the program's open descriptors and the CPU it used during the flood
#   (from /proc: the fd folder and utime + stime, in clock ticks);
# - whether its clock line (the window title, the central meridian to a
#   tenth of a degree, redrawn every second: it moves on every 25 s) kept
#   changing while the connections were held (30 s);
# - whether the first proper second start after the flood is answered.
# The real program runs on a private Xvfb display.
#
# Usage: bash scripts/second-start-flood.sh [connections] [path/to/kestrane]
#        (default 1100 connections and the default preset's build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/pictures.sh"
cd "$(dirname "$0")/.."
connections=${1:-1100}
program=${2:-build/default/desktop/kestrane}
if [ ! -x "$program" ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j2 --target kestrane
fi
program=$(readlink -f "$program")
for tool in Xvfb xdpyinfo xdotool python3; do
  command -v "$tool" >/dev/null || { echo "second-start-flood: $tool is missing (bash scripts/setup.sh installs it)" >&2; exit 2; }
done

picture_session second-start-flood 150 800x600x24

mkdir "$work/settings"
# The central meridian to a tenth of a degree, redrawn every second: a
# stopped clock shows within 25 s.
printf '[Kestrane]\r\nVersionMajor=2\r\nVersionMinor=6\r\nIconTitle=~C\r\nRadio1=0\r\nRadio2=1\r\nRadio3=0\r\nRadio4=0\r\nRestoredUpdateInterval=1\r\n' \
  >"$work/settings/KESTRANE.INI"
(cd "$work/settings" && ulimit -n 1024 && exec "$program") >"$work/program.log" 2>&1 &
program_pid=$!
track "$program_pid"
socket="$XDG_RUNTIME_DIR/kestrane.socket"
for _ in $(seq 100); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || { echo "second-start-flood: the program made no socket" >&2; exit 1; }
window=$(wait_for --all --pid "$program_pid" --name '[0-9][.][0-9]')

descriptors() { ls "/proc/$program_pid/fd" | wc -l; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }
title() { xdotool getwindowname "$window"; }

echo "program: pid $program_pid, open-file limit $(awk '/Max open files/ {print $4}' "/proc/$program_pid/limits"), $(descriptors) descriptors open, title \"$(title)\""

ticks_start=$(cpu_ticks)
# The flood: a client of the same user, with a limit high enough for all its connections.
python3 - "$socket" "$connections" "$work/flood.ready" "$work/flood.stop" >"$work/flood.log" 2>&1 <<'EOF' &
import os, socket, sys, time, resource
path, wanted, ready, stop = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, wanted + 64), hard))
held, refused = [], 0
for _ in range(wanted):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.setblocking(False)
    # A full queue answers EAGAIN at once: try again until the program takes some.
    deadline = time.monotonic() + 1
    while True:
        try:
            s.connect(path)
            try:
                s.send(b"come")
            except OSError:
                pass  # hung up on already
            held.append(s)
            break
        except BlockingIOError:
            if time.monotonic() > deadline:
                refused += 1
                s.close()
                break
            time.sleep(0.001)
        except OSError:
            refused += 1
            s.close()
            break
open(ready, "w").close()
while not os.path.exists(stop):
    time.sleep(0.1)
hung_up = 0
for s in held:
    s.setblocking(False)
    try:
        if s.recv(1) == b"":
            hung_up += 1
    except BlockingIOError:
        pass
    except OSError:
        hung_up += 1
    s.close()
print(f"flood: {len(held)} connections made ({refused} not let in within 1 s), {hung_up} of them hung up on by the program")
EOF
flood_pid=$!
track "$flood_pid"
for _ in $(seq 3000); do [ -e "$work/flood.ready" ] && break; sleep 0.1; done
ticks_connecting=$(($(cpu_ticks) - ticks_start))

most=0
titles=()
ticks_before=$(cpu_ticks)
for _ in $(seq 30); do
  sleep 1
  now=$(descriptors)
  ((now > most)) && most=$now
  titles+=("$(title)")
done
ticks_during=$(($(cpu_ticks) - ticks_before))
touch "$work/flood.stop"
wait "$flood_pid"
cat "$work/flood.log"
distinct=$(printf '%s\n' "${titles[@]}" | sort -u | wc -l)
echo "while the connections were made: $ticks_connecting CPU ticks"
echo "while they were held (30 s): at most $most descriptors open, $ticks_during CPU ticks ($(getconf CLK_TCK) a second), $distinct distinct titles: ${titles[0]} ... ${titles[-1]}"

answer=$(python3 - "$socket" <<'EOF'
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.settimeout(5)
s.connect(sys.argv[1])
s.sendall(b"come forward\n")
print(s.recv(64).decode().strip() or "(nothing)")
EOF
)
sleep 0.5
echo "after the flood: $(descriptors) descriptors open, second start answered: $answer"

failed=0
((most < 64)) || { echo "FAIL: the program held $most descriptors"; failed=1; }
((ticks_during < 300)) || { echo "FAIL: the program used $ticks_during CPU ticks in 30 s"; failed=1; }
((distinct >= 2)) || { echo "FAIL: the clock line did not change during the flood"; failed=1; }
[ "$answer" = coming ] || { echo "FAIL: the second start after the flood was not answered"; failed=1; }
stop "$program_pid"
((failed == 0)) && echo "PASS: flood of $connections connections"
exit "$failed"
