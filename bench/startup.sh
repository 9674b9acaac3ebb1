#!/usr/bin/env bash
# Start-up to the first mapped main window under Xvfb, and the peak memory at
# idle, of the program against a minimal Qt Widgets window with one text
# view, and against the program built without its deferred standard icons.
# Runs alternate between the three; medians over RUNS runs.
#
#   bash bench/startup.sh PROGRAM FLOOR DATA_DIR EAGER_ICONS_PROGRAM
set -euo pipefail

# A desktop session always has a session bus. Without one, the first
# accessibility query of a Qt program spawns dbus-launch, which no real
# start pays.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    exec dbus-run-session -- bash "$0" "$@"
fi

program=$(realpath "$1")
floor=$(realpath "$2")
data=$(realpath "$3")
eager=$(realpath "$4")
runs=${RUNS:-31}
idle=${IDLE_SECONDS:-1}

for tool in Xvfb xdotool xev xwininfo; do
    command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing (apt-get install xvfb xdotool x11-utils)" >&2; exit 1; }
done

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
scratch=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$scratch"' EXIT
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
for _ in $(seq 100); do
    xwininfo -root >/dev/null 2>&1 && break
    sleep 0.05
done

# Map notifications of top-level windows, as the server sends them, so the
# moment of mapping is seen without polling beside the program.
coproc maps { exec stdbuf -oL xev -root -event substructure 2>/dev/null; }
trap 'kill "$maps_PID" "$xvfb" 2>/dev/null; rm -rf "$scratch"' EXIT

# One run: milliseconds from exec to its window being mapped, and VmHWM in
# KiB once the program has idled. Appends "ms kib" to the file $3.
measure() {
    local binary=$1 title=$2 out=$3
    local start end pid line hwm
    start=$EPOCHREALTIME
    (cd "$data" && exec "$binary") >/dev/null 2>"$scratch/stderr" &
    pid=$!
    for (( ; ; )); do
        if read -r -t 0.2 line <&"${maps[0]}"; then
            [[ $line == MapNotify* ]] || continue
            end=$EPOCHREALTIME
            xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 && break
        elif xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
            # Mapped before xev listened: late, but not lost.
            end=$EPOCHREALTIME
            break
        elif ! kill -0 "$pid" 2>/dev/null; then
            echo "startup.sh: $binary exited early:" >&2
            cat "$scratch/stderr" >&2
            exit 1
        fi
    done
    sleep "$idle"
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(( (${end/./} - ${start/./}) / 1000 )) $hwm" >>"$out"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The first start of each fills the font and shader caches; it is not counted.
measure "$program" Zendrilo "$scratch/warm"
measure "$floor" Floor "$scratch/warm"
measure "$eager" Zendrilo "$scratch/warm"
for _ in $(seq "$runs"); do
    measure "$program" Zendrilo "$scratch/program"
    measure "$floor" Floor "$scratch/floor"
    measure "$eager" Zendrilo "$scratch/eager"
done

program_ms=$(cut -d' ' -f1 "$scratch/program" | median)
floor_ms=$(cut -d' ' -f1 "$scratch/floor" | median)
eager_ms=$(cut -d' ' -f1 "$scratch/eager" | median)
program_kib=$(cut -d' ' -f2 "$scratch/program" | median)
floor_kib=$(cut -d' ' -f2 "$scratch/floor" | median)

echo
echo "Start-up under Xvfb, medians of $runs runs (program in $data)"
printf '%-40s %10s %10s %8s %s\n' "Figure" "zendrilo" "floor" "ratio" "goal"
printf '%-40s %7s ms %7s ms %8.2f <= 1.10 %s\n' "exec to window mapped" "$program_ms" "$floor_ms" \
    "$(echo "$program_ms $floor_ms" | awk '{ print $1 / $2 }')" \
    "$(echo "$program_ms $floor_ms" | awk '{ print ($1 <= 1.1 * $2) ? "met" : "MISSED" }')"
printf '%-40s %6.1f MiB %6.1f MiB %+7.1f MiB <= +10 MiB %s\n' "peak memory at idle (VmHWM)" \
    "$(echo "$program_kib" | awk '{ print $1 / 1024 }')" "$(echo "$floor_kib" | awk '{ print $1 / 1024 }')" \
    "$(echo "$program_kib $floor_kib" | awk '{ print ($1 - $2) / 1024 }')" \
    "$(echo "$program_kib $floor_kib" | awk '{ print ($1 - $2 <= 10240) ? "met" : "MISSED" }')"
# The deferral stays only while this stays below 1.
printf '%-40s %7s ms %7s ms %8.2f < 1 %s\n' "deferred icons: mapped / without them" "$program_ms" "$eager_ms" \
    "$(echo "$program_ms $eager_ms" | awk '{ print $1 / $2 }')" \
    "$(echo "$program_ms $eager_ms" | awk '{ print ($1 < $2) ? "met" : "MISSED" }')"
