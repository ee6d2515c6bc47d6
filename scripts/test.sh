#!/usr/bin/env bash
# Builds Kestrane and runs every test, in the normal and the sanitizer build,
# then the desktop checks on a private Xvfb display, the Wayland checks and the
# package checks.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
for preset in default sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  # A private runtime directory (0700, removed at the end), so that no lock
  # or socket is shared between runs.
  scratch_folder runtime_dir
  XDG_RUNTIME_DIR="$runtime_dir" ctest --preset "$preset" -j "$jobs"
done
# The program on a real X server (Xvfb), with a tray and window managers.
echo "== desktop checks"
bash scripts/desktop-checks.sh build/default/desktop/kestrane
# The desktop's edges: Wayland, and the package as Debian and software
# centres see it (lintian, AppStream, the desktop entry).
echo "== Wayland checks"
bash scripts/wayland-checks.sh build/default/desktop/kestrane
echo "== package checks"
bash scripts/package-check.sh
echo "All tests passed."
