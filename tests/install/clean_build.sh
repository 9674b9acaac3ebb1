#!/usr/bin/env bash
# Builds the source package as Debian's build daemons would: in a fresh
# Debian 12 chroot that holds only the build essentials and what apt
# installs for the Build-Depends. It builds it twice there, from two
# different paths, and fails unless both builds give the same .deb bytes.
#   bash tests/install/clean_build.sh SOURCE_TREE OUT_DIR
# SOURCE_TREE is an unpacked tree with debian/; the .dsc, its tarball and
# the .deb land in OUT_DIR. Needs root (mmdebstrap's root mode).
set -euo pipefail
tree=$(realpath "$1")
out=$(realpath -m "$2")

command -v mmdebstrap >/dev/null || { echo "SKIP: mmdebstrap is not installed"; exit 77; }
[ "$(id -u)" -eq 0 ] || { echo "SKIP: a clean chroot needs root"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
cp -a "$tree" "$work/zendrilo-$version"
(cd "$work" && dpkg-source --build "zendrilo-$version" >/dev/null)
mkdir -p "$out"
cp "$work/zendrilo_$version.dsc" "$work/zendrilo_$version.tar.xz" "$out/"

# The date every file of the package carries, as dpkg takes it.
epoch=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Timestamp)
jobs=${JOBS:-$(nproc)}
build=$(cat <<EOF
set -e
cd /build
apt-get build-dep -y -qq --no-install-recommends ./zendrilo_$version.dsc >/dev/null
for path in first a/longer/second/path; do
    mkdir -p \$path
    (cd \$path && dpkg-source -x /build/zendrilo_$version.dsc zendrilo-$version >/dev/null)
    (cd \$path/zendrilo-$version && SOURCE_DATE_EPOCH=$epoch \\
        DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b >../build.log 2>&1) \\
        || { tail -n 40 \$path/build.log; exit 1; }
done
mkdir out
cp first/zendrilo_${version}_amd64.deb out/
cp a/longer/second/path/zendrilo_${version}_amd64.deb out/second.deb
EOF
)
# The null target leaves no chroot behind.
if ! mmdebstrap --variant=buildd --quiet \
    --customize-hook='mkdir "$1/build"' \
    --customize-hook="copy-in $work/zendrilo_$version.dsc $work/zendrilo_$version.tar.xz /build" \
    --customize-hook="chroot \"\$1\" sh -c '$build'" \
    --customize-hook="copy-out /build/out $work" \
    bookworm /dev/null; then
    echo "FAIL: the source package did not build in a clean chroot"
    exit 1
fi

deb=zendrilo_${version}_amd64.deb
if ! cmp -s "$work/out/$deb" "$work/out/second.deb"; then
    if command -v diffoscope >/dev/null; then
        diffoscope "$work/out/$deb" "$work/out/second.deb" | head -n 80 || true
    fi
    echo "FAIL: two builds of the same source gave different packages"
    exit 1
fi
cp "$work/out/$deb" "$out/"
echo "the source package builds in a clean Debian 12 chroot, twice to the same bytes"
