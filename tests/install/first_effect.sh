#!/usr/bin/env bash
# Starts the program with the given command, from the current directory, on
# its own Xvfb display; shows the first effect and copies its code. Passes
# when the window belongs to the launcher and the code copied is that of the
# first shipped effect: the program found its data.
#   bash first_effect.sh COMMAND [ARGUMENTS...]
set -euo pipefail
id=org.zendrilo.Zendrilo
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cat > "$out/session.sh" <<'SESSION'
set -euo pipefail
out=$1
shift
"$@" &
window=$(timeout 30 xdotool search --sync --name '^Zendrilo$' | head -n 1)
xprop -id "$window" WM_CLASS > "$out/class"
xdotool windowfocus --sync "$window"
# The focus starts on the tabs: Tab reaches the first effect button.
xdotool key --window "$window" Tab space
# The program takes the keys in the order sent: copy until the clipboard
# holds the code, however slowly it comes. An empty clipboard is told
# below, as what was copied.
: > "$out/clipboard"
for _ in $(seq 150); do
    xdotool key --window "$window" alt+e c
    xclip -o -selection clipboard > "$out/clipboard" 2>/dev/null || true
    [ -s "$out/clipboard" ] && break
    sleep 0.2
done
kill "$(xdotool getwindowpid "$window")"
SESSION
xvfb-run -a -s "-screen 0 1024x768x24" bash "$out/session.sh" "$out" "$@"

grep -q "\"$id\"" "$out/class" || { echo "FAIL: window class $(cat "$out/class")"; exit 1; }
first=$(head -n 1 "$out/clipboard" | tr -d '\r')
if [ "$first" != "收藏本站" ]; then
    echo "FAIL: the copied code starts with '$first'"
    exit 1
fi
