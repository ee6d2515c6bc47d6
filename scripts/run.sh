#!/usr/bin/env bash
# Installs what is missing, builds Kestrane and starts it. The program keeps
# KESTRANE.INI in its working directory: here the repository's top directory
# (git ignores the file there).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

cmake --preset default
cmake --build --preset default -j"$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No graphical display here (DISPLAY and WAYLAND_DISPLAY are not set), so Kestrane's window cannot open; the same numbers from kestrane-cm instead:"
  exec build/default/cli/kestrane-cm
fi
exec build/default/desktop/kestrane
