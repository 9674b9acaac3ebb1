#!/usr/bin/env bash
# Configures and builds into the given directory; extra arguments go to CMake.
# JOBS=4 limits the build to four jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" --parallel "${JOBS:-$(nproc)}"
