#!/usr/bin/env bash
# Installs the build into a temporary prefix with awkward characters, checks
# the launcher and the AppStream data with their validators, then starts the
# program through its launcher under Xvfb, shows the first effect and copies
# its code: the installed program finds its installed data.
set -euo pipefail
build=$1

for tool in desktop-file-validate appstreamcli gio xvfb-run xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/pre fix \$HOME"
cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.zendrilo.Zendrilo
launcher="$prefix/share/applications/$id.desktop"
desktop-file-validate "$launcher"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
for icon in 32x32/apps/$id.png 256x256/apps/$id.png scalable/apps/$id.svg; do
    test -s "$prefix/share/icons/hicolor/$icon" || { echo "FAIL: no icon $icon"; exit 1; }
done
if [ -w "$prefix/share/zendrilo/classic/favo.nls" ] && [ "$(id -u)" -ne 0 ]; then
    echo "FAIL: installed data is writable"
    exit 1
fi

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
launcher=$1
gio launch "$launcher" &
window=$(timeout 30 xdotool search --sync --name '^Zendrilo$' | head -n 1)
class=$(xprop -id "$window" WM_CLASS)
xdotool windowfocus --sync "$window"
sleep 0.5
# The focus starts on the tabs: Tab reaches the first effect button.
xdotool key --window "$window" Tab space
sleep 0.5
xdotool key --window "$window" alt+e c
sleep 0.5
xclip -o -selection clipboard > "$2/clipboard"
echo "$class" > "$2/class"
kill "$(xdotool getwindowpid "$window")"
SESSION
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" "$launcher" "$work"

grep -q "\"$id\"" "$work/class" || { echo "FAIL: window class $(cat "$work/class")"; exit 1; }
first=$(head -n 1 "$work/clipboard" | tr -d '\r')
if [ "$first" != "收藏本站" ]; then
    echo "FAIL: the copied code starts with '$first'"
    exit 1
fi
echo "installed program shows and copies its effects"
