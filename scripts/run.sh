#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zendrilo on the shipped data.
# The build is the release preset's, the one the benchmarks measure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --parallel "${JOBS:-$(nproc)}" --target zendrilo
cd data
exec ../build-release/zendrilo
