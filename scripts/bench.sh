#!/usr/bin/env bash
# Installs what the benchmarks need, builds them and runs them: loading,
# first line and memory against the toolkit's floor and unrtf, then start-up
# under Xvfb against a minimal Qt Widgets program. Takes a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --bench
bash scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DZENDRILO_TESTS=OFF -DZENDRILO_BENCH=ON
cmake --build build-bench --target run_benchmarks
