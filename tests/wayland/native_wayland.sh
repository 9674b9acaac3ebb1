#!/usr/bin/env bash
# Starts the program under a headless Wayland compositor and reads, in the
# protocol log of the program's own connection, that it runs there natively,
# maps its main window and gives the launcher's id as its app id.
# Arguments: the program, its data directory, and Qt's qtpaths, which knows
# where the program's Qt keeps its plugins.
set -euo pipefail
program=$1
data=$2
platforms=$("$3" --query QT_INSTALL_PLUGINS)/platforms
id=org.zendrilo.Zendrilo

command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }
compgen -G "/usr/lib/*/libweston-*/headless-backend.so" >/dev/null \
    || { echo "SKIP: weston has no headless backend"; exit 77; }
[ -e "$platforms/libqwayland-generic.so" ] || { echo "SKIP: Qt has no Wayland platform plugin"; exit 77; }

work=$(mktemp -d)
compositor=
client=
cleanup() {
    [ -z "$client" ] || kill "$client" 2>/dev/null || true
    [ -z "$compositor" ] || kill "$compositor" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=zendrilo-test-$$
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$work/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    sleep 0.1
done
if [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; then
    echo "FAIL: weston did not open its socket"
    cat "$work/weston.log"
    exit 1
fi

# Wayland alone: without a fallback, Qt ends the program when it cannot run
# there. No X display, so that nothing could answer in its place.
(cd "$data" && exec env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    "$program" 2>"$work/client.log") &
client=$!

# The window is mapped once the client has acknowledged the compositor's
# first configure of its toplevel and committed a buffer to its surface.
mapped() {
    awk -v id="$id" '
        match($0, /get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+\)/) {
            split(substr($0, RSTART, RLENGTH), f, /[@,)]/); xdg = f[2]; surface = f[4]
        }
        xdg && match($0, "xdg_surface@" xdg "\\.get_toplevel\\(new id xdg_toplevel@[0-9]+\\)") {
            split(substr($0, RSTART, RLENGTH), f, /@|\)/); toplevel = f[3]
        }
        toplevel && index($0, "-> xdg_toplevel@" toplevel ".set_app_id(\"" id "\")") { named = 1 }
        xdg && index($0, "-> xdg_surface@" xdg ".ack_configure(") { acked = 1 }
        acked && index($0, "-> wl_surface@" surface ".attach(wl_buffer@") { attached = 1 }
        attached && index($0, "-> wl_surface@" surface ".commit()") { shown = 1 }
        END { exit !(named && shown) }
    ' "$work/client.log"
}

for _ in $(seq 300); do
    mapped && break
    kill -0 "$client" 2>/dev/null || break
    sleep 0.1
done
if ! mapped; then
    echo "FAIL: no mapped window with the app id $id"
    grep -v '^\[' "$work/client.log" | head -n 20 || true
    grep -E 'xdg_toplevel|xdg_surface' "$work/client.log" | head -n 20 || true
    exit 1
fi
if grep -E '^qt\.qpa|Could not (find|load) the Qt platform plugin' "$work/client.log"; then
    echo "FAIL: the program warned about its platform"
    exit 1
fi
echo "the program runs natively on Wayland, maps its window and names itself $id"
