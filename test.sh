#!/usr/bin/env bash
# Installs what is missing, builds everything (plain and with sanitizers) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
kemra_install_deps
jobs=$(nproc)

build_and_test() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # The toolkit programs' tests open real windows (each GUI test process starts an X server of its
  # own; xvfb-run gives the rest a display). Every test waits for what it needs with a deadline, so
  # a test that fails once fails the run.
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$dir" -j "$jobs" --output-on-failure \
    --timeout 120
}

build_and_test build
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 build_and_test build-asan -DKEMRA_SANITIZE=ON
