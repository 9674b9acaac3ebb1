#!/usr/bin/env bash
# Installs what the browser test needs: Debian's Chromium and the pinned
# playwright-core. Quick when both are there. A Chromium that cannot be
# installed is not fatal: the test then reports skipped.
set -euo pipefail
cd "$(dirname "$0")"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
apt_install() {
    as_root apt-get update -qq &&
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
            -o DPkg::Lock::Timeout=300 --no-install-recommends "$@"
}

if [ ! -x /usr/bin/chromium ]; then
    apt_install chromium ||
        echo "setup.sh: could not install chromium; the browser test will be skipped" >&2
fi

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
        echo "setup.sh: could not install playwright-core; the browser test will be skipped" >&2
    fi
fi
