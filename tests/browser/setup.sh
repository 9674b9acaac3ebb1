#!/usr/bin/env bash
# Installs what the browser test needs: Debian's Chromium, Firefox ESR and
# WebKitGTK's WebDriver with MiniBrowser (run under Xvfb, xclip reads its
# clipboard), and the pinned puppeteer-core and selenium-webdriver. Quick
# when all are there. An engine that cannot be installed is not fatal: its
# test then reports skipped.
set -euo pipefail
cd "$(dirname "$0")"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
updated=
apt_install() {
    if [ -z "$updated" ]; then
        as_root apt-get update -qq -o DPkg::Lock::Timeout=600 && updated=1
    fi
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        -o DPkg::Lock::Timeout=600 --no-install-recommends "$@"
}

# file that shows the package is there, package
for need in /usr/bin/chromium:chromium /usr/bin/firefox-esr:firefox-esr \
    /usr/bin/WebKitWebDriver:webkit2gtk-driver /usr/bin/Xvfb:xvfb /usr/bin/xclip:xclip; do
    if [ ! -x "${need%%:*}" ]; then
        apt_install "${need#*:}" ||
            echo "setup.sh: could not install ${need#*:}; its browser test will be skipped" >&2
    fi
done

# Node and npm may come from elsewhere (nodesource); Debian's only when absent.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    apt_install nodejs npm
fi

# npm ci only when node_modules was not installed from this very lock file.
stamp=node_modules/.installed-package-lock.json
if ! cmp -s package-lock.json "$stamp" 2>/dev/null; then
    if npm ci --no-audit --no-fund --loglevel=error; then
        cp package-lock.json "$stamp"
    else
        echo "setup.sh: could not install puppeteer-core and selenium-webdriver; the browser test will be skipped" >&2
    fi
fi
