#!/usr/bin/env bash
# Installs what building, running and testing Zendrilo need on Debian 12.
set -euo pipefail

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libfontconfig-dev libxcb1-dev
    fonts-wqy-microhei fonts-arphic-ukai
    qt6-translations-l10n qt6-wayland
)
case "${1:-}" in
--tests)
    packages+=(xvfb xauth libsm-dev xclip xdotool x11-utils imagemagick clang libclang-rt-14-dev clang-format
               desktop-file-utils appstream libreoffice-writer-nogui pandoc
               dex libglib2.0-bin systemd strace weston debhelper dpkg-dev lintian stress-ng
               adwaita-qt6 at-spi2-core dbus-daemon autopkgtest mmdebstrap diffoscope-minimal)
    ;;
--package)
    packages+=(debhelper dpkg-dev)
    ;;
--bench)
    packages+=(libbenchmark-dev unrtf xvfb xdotool x11-utils dbus-daemon valgrind)
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
