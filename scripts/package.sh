#!/usr/bin/env bash
# Builds the Debian package from the tracked files of this tree (so no build
# directory leaks in) and leaves it in build-package/, or in the directory
# given as the first argument:
#   bash scripts/package.sh [OUT_DIR]
# JOBS=4 limits the build to four jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --package
out=$(realpath -m "${1:-build-package}")

version=$(sed -n 's/^project(zendrilo VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
packaged=$(dpkg-parsechangelog -S Version)
if [ "$version" != "$packaged" ]; then
    echo "package.sh: debian/changelog is at $packaged, the project at $version" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Tracked files as they are now, edits included; a clean tree gives HEAD.
snapshot=$(GIT_AUTHOR_NAME=package GIT_AUTHOR_EMAIL=package@localhost \
           GIT_COMMITTER_NAME=package GIT_COMMITTER_EMAIL=package@localhost git stash create)
mkdir "$work/zendrilo-$version"
git archive "${snapshot:-HEAD}" | tar -x -C "$work/zendrilo-$version"

(cd "$work/zendrilo-$version" &&
 DEB_BUILD_OPTIONS="nocheck parallel=${JOBS:-$(nproc)}" dpkg-buildpackage -us -uc -b)

mkdir -p "$out"
cp "$work/zendrilo_${version}_"*.deb "$out/"
ls "$out"/zendrilo_"${version}"_*.deb
