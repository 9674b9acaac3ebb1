#!/usr/bin/env bash
# Runs the tests, or one part of them:
#
#   bash scripts/test.sh [unit|browser|package|sanitize|fuzz|all]
#
#   unit      the program's tests in the dev preset's build (build/)
#   browser   the shipped snippets in Chromium, Firefox and WebKitGTK
#   package   the Debian package: built, installed, run and purged again
#   sanitize  the tests under AddressSanitizer and UndefinedBehaviorSanitizer
#             in the asan preset's build (build-sanitize/)
#   fuzz      a fixed-length fuzz run over the whole load path (build-fuzz/)
#   all       set-up, then every part in this order; the default, and what CI
#             runs
#
# Only `all` installs what the tests need (scripts/setup.sh --tests and
# tests/browser/setup.sh), and only `all` and `package` install and purge a
# package on this machine. JOBS=4 limits the builds to four jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
part=${1:-all}
jobs=${JOBS:-$(nproc)}

build() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" --parallel "$jobs"
}

unit() {
    build dev
    ctest --preset dev --label-exclude browser
}

browser() {
    # The test list comes from the build's configuration; nothing is compiled.
    cmake --preset dev >/dev/null
    ctest --preset dev --label-regex browser
}

package() {
    # Without root or sudo it is skipped (77).
    bash tests/install/debian_package.sh || [ $? -eq 77 ]
}

sanitize() {
    build asan
    # The preset leaves out the 200 MB file, which takes more than ten
    # minutes under the sanitizers, and the real writers' files, which the
    # unit run checks.
    ctest --preset asan
}

fuzz() {
    # A finding fails it.
    JOBS=$jobs bash fuzz/run.sh 90
}

case "$part" in
unit | browser | package | sanitize | fuzz)
    "$part"
    ;;
all)
    bash scripts/setup.sh --tests
    bash tests/browser/setup.sh
    unit
    browser
    package
    sanitize
    fuzz
    ;;
*)
    echo "usage: bash scripts/test.sh [unit|browser|package|sanitize|fuzz|all]" >&2
    exit 2
    ;;
esac
