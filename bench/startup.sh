#!/usr/bin/env bash
# Start-up to the first mapped main window under Xvfb, and the peak memory at
# idle, of the program against a minimal Qt Widgets window with the same
# Chinese captions and a text view, and against the program built without
# its deferred standard icons. Runs alternate between the three; medians
# over RUNS runs. Wall time on a shared machine moves from run to run, so
# start-up is also counted in instructions to the first map, under
# callgrind (INSTRUCTION_RUNS runs each, 0 to leave them out).
#
#   bash bench/startup.sh PROGRAM FLOOR DATA_DIR EAGER_ICONS_PROGRAM
#
# The X display comes from DISPLAYS (first-last, 99-119 unless set), the
# first one free; the server started here stops on every exit.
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
instruction_runs=${INSTRUCTION_RUNS:-3}
displays=${DISPLAYS:-99-119}
# How long a display may take to come up, and a window to be mapped.
display_wait=${DISPLAY_WAIT_SECONDS:-30}

for tool in Xvfb xdotool xev xwininfo; do
    command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing (apt-get install xvfb xdotool x11-utils)" >&2; exit 1; }
done
if (( instruction_runs > 0 )); then
    command -v valgrind >/dev/null && command -v callgrind_control >/dev/null \
        || { echo "startup.sh: valgrind is missing (apt-get install valgrind)" >&2; exit 1; }
fi
[[ $displays =~ ^([0-9]+)-([0-9]+)$ ]] || { echo "startup.sh: DISPLAYS must be first-last, not '$displays'" >&2; exit 1; }
first_display=${BASH_REMATCH[1]}
last_display=${BASH_REMATCH[2]}

xvfb=
maps_PID=
scratch=$(mktemp -d)
cleanup() {
    [ -n "$maps_PID" ] && kill "$maps_PID" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The first display of the range that comes up. A display that another
# server takes first, or that does not answer in time, gives way to the next.
start_display() {
    local display waited
    for (( display = first_display; display <= last_display; display++ )); do
        [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] && continue
        Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb=$!
        for (( waited = 0; waited < display_wait * 20; waited++ )); do
            kill -0 "$xvfb" 2>/dev/null || break
            if DISPLAY=":$display" xwininfo -root >/dev/null 2>&1; then
                export DISPLAY=":$display"
                return 0
            fi
            sleep 0.05
        done
        kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
        xvfb=
    done
    echo "startup.sh: no X display of $displays came up" >&2
    return 1
}
start_display
export QT_QPA_PLATFORM=xcb

# Map notifications of top-level windows, as the server sends them, so the
# moment of mapping is seen without polling beside the program.
coproc maps { exec stdbuf -oL xev -root -event substructure 2>/dev/null; }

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

# One run under callgrind: the instructions from exec until its window is
# mapped. Appends the count to the file $3.
count_instructions() {
    local binary=$1 title=$2 out=$3
    local pid deadline
    rm -f "$scratch"/callgrind.*
    (cd "$data" && exec valgrind --tool=callgrind --callgrind-out-file="$scratch/callgrind.%p" "$binary") \
        >/dev/null 2>"$scratch/stderr" &
    pid=$!
    # Slower tenfold and more under callgrind.
    deadline=$((SECONDS + 20 * display_wait))
    until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null || (( SECONDS > deadline )); then
            echo "startup.sh: $binary did not map its window under callgrind:" >&2
            cat "$scratch/stderr" >&2
            exit 1
        fi
        sleep 0.05
    done
    callgrind_control --dump=mapped "$pid" >/dev/null 2>&1
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk '/^(summary|totals):/ { print $2; exit }' "$scratch/callgrind.$pid.1" >>"$out"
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

for _ in $(seq "$instruction_runs"); do
    count_instructions "$program" Zendrilo "$scratch/program_instructions"
    count_instructions "$floor" Floor "$scratch/floor_instructions"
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
if (( instruction_runs > 0 )); then
    program_instructions=$(median <"$scratch/program_instructions")
    floor_instructions=$(median <"$scratch/floor_instructions")
    printf '%-40s %9.0fM %9.0fM %8.2f <= 1.15 %s\n' "instructions to window mapped" \
        "$(echo "$program_instructions" | awk '{ print $1 / 1e6 }')" \
        "$(echo "$floor_instructions" | awk '{ print $1 / 1e6 }')" \
        "$(echo "$program_instructions $floor_instructions" | awk '{ print $1 / $2 }')" \
        "$(echo "$program_instructions $floor_instructions" | awk '{ print ($1 <= 1.15 * $2) ? "met" : "MISSED" }')"
fi
printf '%-40s %6.1f MiB %6.1f MiB %+7.1f MiB <= +10 MiB %s\n' "peak memory at idle (VmHWM)" \
    "$(echo "$program_kib" | awk '{ print $1 / 1024 }')" "$(echo "$floor_kib" | awk '{ print $1 / 1024 }')" \
    "$(echo "$program_kib $floor_kib" | awk '{ print ($1 - $2) / 1024 }')" \
    "$(echo "$program_kib $floor_kib" | awk '{ print ($1 - $2 <= 10240) ? "met" : "MISSED" }')"
# The deferral stays only while this stays below 1.
printf '%-40s %7s ms %7s ms %8.2f < 1 %s\n' "deferred icons: mapped / without them" "$program_ms" "$eager_ms" \
    "$(echo "$program_ms $eager_ms" | awk '{ print $1 / $2 }')" \
    "$(echo "$program_ms $eager_ms" | awk '{ print ($1 < $2) ? "met" : "MISSED" }')"
