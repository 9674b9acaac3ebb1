#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build, then on the Debian package, then once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
bash tests/browser/setup.sh

bash scripts/build.sh build -DZENDRILO_TESTS=ON
ctest --test-dir build --output-on-failure --timeout 600

# The Debian package is built, installed, run and purged again; without root
# or sudo it is skipped (77).
bash tests/install/debian_package.sh || [ $? -eq 77 ]

bash scripts/build.sh build-sanitize -DZENDRILO_TESTS=ON -DZENDRILO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
# The 200 MB file takes more than ten minutes under the sanitizers; the
# fidelity test checks the writers' files, which the normal run did.
ctest --test-dir build-sanitize --output-on-failure --timeout 900 --label-exclude "browser|desktop|slow|fidelity"

# A fixed-length fuzz run over the whole load path; a finding fails it.
bash fuzz/run.sh 90
