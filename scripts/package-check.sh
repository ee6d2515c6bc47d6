#!/usr/bin/env bash
# Builds the Debian package in a release build of its own and checks it with
# lintian, which it installs when missing. Prints lintian's full output
# (informational notes included) and fails on any error or warning.
#
# Usage: bash scripts/package-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

if ! command -v lintian >/dev/null; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends lintian
fi

build=build/package
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRANE_BUILD_TESTS=OFF -DKESTRANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/kestrane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/kestrane_*.deb)
echo "== $package"
dpkg-deb --contents "$package" | awk '{print $1, $6}'
echo "== lintian"
# Exit status 2 or more means an error or a warning; informational notes pass.
lintian --info --display-info --fail-on error,warning "$package"
echo "lintian: no errors, no warnings"
