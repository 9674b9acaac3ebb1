#!/usr/bin/env bash
# Builds the Debian package from a clean copy of the tree, checks it with
# lintian, builds the source package twice in a clean Debian 12 chroot to
# the same bytes, installs the package with apt-get as a user would, runs
# it, runs Debian's own test of it (debian/tests, with autopkgtest), and
# purges it.
# Whatever it installs is purged again on the way out, also when a check
# fails, so the machine is left as it was found. Needs root or sudo.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)

if [ "$(id -u)" -eq 0 ]; then
    as_root() { "$@"; }
elif sudo -n true 2>/dev/null; then
    as_root() { sudo -n "$@"; }
else
    echo "SKIP: installing a package needs root or sudo"
    exit 77
fi
for tool in dpkg-buildpackage lintian autopkgtest mmdebstrap gio xvfb-run xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if dpkg-query -W -f='${Status}' zendrilo 2>/dev/null | grep -q 'install ok installed'; then
    echo "SKIP: zendrilo is installed already; this test would replace it"
    exit 77
fi

work=$(mktemp -d)
installed_before=$work/installed-before
dpkg-query -W -f='${binary:Package}\n' | sort > "$installed_before"
restore() {
    # Purges the package and anything apt-get brought in for it.
    dpkg-query -W -f='${binary:Package}\n' | sort > "$work/installed-after"
    mapfile -t added < <(comm -13 "$installed_before" "$work/installed-after")
    cd /
    # The clean build leaves files of root's.
    as_root rm -rf "$work"
    if [ "${#added[@]}" -gt 0 ]; then
        as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${added[@]}" >/dev/null
    fi
}
trap restore EXIT
trap 'exit 1' INT TERM HUP

version=$(sed -n 's/^project(zendrilo VERSION \([^ ]*\) .*/\1/p' "$top/CMakeLists.txt")
bash "$top/scripts/package.sh" "$work/out" >"$work/build.log" 2>&1 \
    || { tail -n 40 "$work/build.log"; echo "FAIL: the package did not build"; exit 1; }
cd "$work/out"
deb=zendrilo_${version}_amd64.deb
test -f "$deb" || { echo "FAIL: no $deb among: $(ls)"; exit 1; }

# Overrides are shown so that none hides a fault unseen.
lintian --fail-on error,warning --show-overrides "$deb"
# Without a font that draws them the captions are empty boxes.
dpkg-deb -f "$deb" Depends | grep -qF 'fonts-wqy-microhei | fonts-noto-cjk | fonts-wqy-zenhei | fonts-arphic-uming' \
    || { echo "FAIL: the package depends on no font that draws its captions: $(dpkg-deb -f "$deb" Depends)"; exit 1; }

# The tracked files as they are now, for the clean build and autopkgtest.
mkdir "$work/source"
snapshot=$(cd "$top" && GIT_AUTHOR_NAME=package GIT_AUTHOR_EMAIL=package@localhost \
           GIT_COMMITTER_NAME=package GIT_COMMITTER_EMAIL=package@localhost git stash create)
git -C "$top" archive "${snapshot:-HEAD}" | tar -x -C "$work/source"
as_root bash "$here/clean_build.sh" "$work/source" "$work/clean"
lintian --fail-on error,warning --show-overrides "$work/clean/zendrilo_$version.dsc"

# Recommends would change the machine beyond this package.
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "./$deb" >/dev/null
dpkg -L zendrilo | sort > "$work/files"

# The package holds what the install writes, the shipped effects among it.
expected=(/usr/bin/zendrilo
          /usr/share/applications/org.zendrilo.Zendrilo.desktop
          /usr/share/metainfo/org.zendrilo.Zendrilo.metainfo.xml
          /usr/share/icons/hicolor/scalable/apps/org.zendrilo.Zendrilo.svg
          /usr/share/man/man1/zendrilo.1.gz)
for size in 16 22 24 32 48 64 128 256 512; do
    expected+=("/usr/share/icons/hicolor/${size}x$size/apps/org.zendrilo.Zendrilo.png")
done
mapfile -t -O "${#expected[@]}" expected < <(cd "$top" && git ls-files data/classic data/button | sed 's|^data/|/usr/share/zendrilo/|')
for file in "${expected[@]}"; do
    grep -qxF "$file" "$work/files" || { echo "FAIL: the package lacks $file"; exit 1; }
done

printed=$(cd / && timeout 30 env QT_QPA_PLATFORM=offscreen zendrilo --version)
if [ "$printed" != "zendrilo $version" ]; then
    echo "FAIL: zendrilo --version printed '$printed'"
    exit 1
fi

bash "$here/first_effect.sh" gio launch /usr/share/applications/org.zendrilo.Zendrilo.desktop
# From the home directory, which holds no effects, it finds its installed ones.
mkdir "$work/home"
(cd "$work/home" && HOME=$work/home bash "$here/first_effect.sh" zendrilo)

# Debian's own test, on the installed package, as Debian's CI runs it; the
# packages its tests depend on are purged with the rest.
as_root autopkgtest --no-built-binaries "$work/source" -- null >"$work/autopkgtest.log" 2>&1 \
    || { tail -n 40 "$work/autopkgtest.log"; echo "FAIL: autopkgtest"; exit 1; }
grep -q '^first-effect  *PASS' "$work/autopkgtest.log" \
    || { tail -n 40 "$work/autopkgtest.log"; echo "FAIL: autopkgtest ran no first-effect test"; exit 1; }

as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq zendrilo >/dev/null
left=()
while read -r file; do
    if [ -e "$file" ] && [ ! -d "$file" ]; then left+=("$file"); fi
done < "$work/files"
for dir in /usr/share/zendrilo /usr/share/doc/zendrilo; do
    if [ -e "$dir" ]; then left+=("$dir"); fi
done
if [ "${#left[@]}" -gt 0 ]; then
    echo "FAIL: left after purge: ${left[*]}"
    exit 1
fi
echo "package builds, passes lintian, builds reproducibly in a clean chroot, installs, runs from its launcher and from home, passes autopkgtest, and purges"
