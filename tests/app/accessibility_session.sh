#!/usr/bin/env bash
# Runs the accessibility test in a D-Bus session of its own, whose
# accessibility bus AT-SPI readers use, with an X display for the program it
# reads. Without them the test's AT-SPI part reports itself skipped.
set -euo pipefail
if command -v dbus-run-session >/dev/null && command -v xvfb-run >/dev/null; then
    exec dbus-run-session -- xvfb-run -a -s "-screen 0 1024x768x24" "$@"
fi
exec "$@"
