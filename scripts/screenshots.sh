#!/usr/bin/env bash
# Regenerates the README's screenshots from the real program under Xvfb:
# each tab, the explanation dialog and the About box. Into another directory,
# and under another style (QT_STYLE_OVERRIDE=Adwaita-Dark) or display
# (SCREENSHOT_DISPLAY=:58), for a look at the program:
#   bash scripts/screenshots.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
for tool in Xvfb:xvfb openbox:openbox xdotool:xdotool import:imagemagick xauth:xauth; do
    command -v "${tool%%:*}" >/dev/null || as_root apt-get install -y -qq "${tool#*:}"
done
# A build of its own, which leaves the tests of build/ configured.
bash scripts/build.sh build-screenshots -DZENDRILO_TESTS=OFF

display=${SCREENSHOT_DISPLAY:-:57}
Xvfb "$display" -screen 0 800x600x24 >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
sleep 1
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" "$xvfb" 2>/dev/null || true' EXIT
sleep 1

shot() {
    sleep 0.7
    import -window "$(xdotool search --name "^$1\$" | tail -n 1)" -frame "$out/$2.png"
}

# Starting the program in data/ and sending keys as a user would.
(cd data && exec env XDG_CONFIG_HOME="$(mktemp -d)" "$root/build-screenshots/zendrilo") &
main=$(timeout 30 xdotool search --sync --name '^Zendrilo$' | head -n 1)
xdotool windowactivate --sync "$main"
sleep 0.5
xdotool key Tab Tab Tab Tab space
shot Zendrilo classic
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab Right Tab Tab space
shot Zendrilo button
xdotool key shift+Tab Menu Down Down Return
shot 代码说明 explanation
xdotool key alt+F4
sleep 0.5
xdotool key shift+Tab Right
shot Zendrilo background
xdotool key alt+h a
shot 关于本软件 about
xdotool key Return
sleep 0.5
kill "$(xdotool getwindowpid "$main")"
echo "screenshots written to $out/"
