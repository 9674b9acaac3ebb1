#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zendrilo on the shipped data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -DZENDRILO_TESTS=OFF
cd data
exec ../build/zendrilo
