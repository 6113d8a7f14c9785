#!/usr/bin/env bash
# Installs dependencies, configures, builds in parallel and runs every test:
# once in the release configuration and once with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
export OPENBLAS_NUM_THREADS=${OPENBLAS_NUM_THREADS:-1}
run() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure
}
run build
ASAN_OPTIONS=detect_leaks=0 run build-sanitize -DORVANTA_SANITIZE=ON
