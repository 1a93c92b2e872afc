#!/usr/bin/env bash
# Installs what is missing, builds, and starts the shell kemra with its run tree as drive C:.
set -euo pipefail
start_dir=$PWD
cd "$(dirname "$0")"
source tools/deps.sh
kemra_install_deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
run=build/run/kemra
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${KEMRA_SCRIPT:-}" ]; then
  echo "kemra: no display to open a window on (DISPLAY is not set)." >&2
  echo "Run it on a desktop, under 'xvfb-run ./run.sh', or headless with a script:" >&2
  echo "  KEMRA_SCRIPT=path/to/script.txt ./run.sh" >&2
  exit 1
fi
# A script named relative to where run.sh was started still names the same file after the cd.
if [ -n "${KEMRA_SCRIPT:-}" ]; then
  KEMRA_SCRIPT=$(cd "$start_dir" && realpath -m -- "$KEMRA_SCRIPT")
  export KEMRA_SCRIPT
fi
cd "$run"
exec ./kemra "$@"
