#!/usr/bin/env bash
# Installs what the benchmarks need, builds them and runs them: loading,
# first line and memory against the toolkit's floor and unrtf, then start-up
# under Xvfb against a minimal Qt Widgets program. Takes a few minutes. They
# measure the release preset's program, the one scripts/run.sh starts.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --bench
cmake --preset release -DZENDRILO_BENCH=ON >/dev/null
cmake --build --preset release --parallel "${JOBS:-$(nproc)}" --target run_benchmarks
