#!/usr/bin/env bash
# Installs dependencies, configures, builds in parallel and runs every test:
# once in the release configuration (which also builds the benchmarks, though
# it does not run them), once with AddressSanitizer and
# UndefinedBehaviorSanitizer, and once in the older release lane (32 bits,
# the library in its older form, its tests and quilma's).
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
run build -DORVANTA_BENCH=ON
ASAN_OPTIONS=detect_leaks=0 run build-sanitize -DORVANTA_SANITIZE=ON
run build-older -DORVANTA_OLDER_RELEASE=ON
# The README's run and install steps, in its order, on a fresh copy of the sources.
bash scripts/test-readme.sh
