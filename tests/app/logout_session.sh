#!/usr/bin/env bash
# Logs out as a desktop does, under a real X session manager: it asks the
# program to save itself for a shutdown, then to die. The program must end
# without its closing question and without writing the logon entry.
#   bash logout_session.sh PROGRAM SESSION_MANAGER
set -euo pipefail
program=$1
manager=$2
for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if [ -z "${LOGOUT_SESSION_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" env LOGOUT_SESSION_DISPLAY=1 bash "$0" "$@"
fi

work=$(mktemp -d)
manager_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config ICEAUTHORITY=$work/ICEauthority QT_QPA_PLATFORM=xcb
unset QT_STYLE_OVERRIDE

# The manager's input stays open until the logout line.
mkfifo "$work/logout"
"$manager" <"$work/logout" >"$work/address" &
manager_pid=$!
exec 3>"$work/logout"
for _ in $(seq 200); do
    [ -s "$work/address" ] && break
    kill -0 "$manager_pid" 2>/dev/null || { echo "FAIL: the session manager did not start"; exit 1; }
    sleep 0.05
done
SESSION_MANAGER=$(head -n 1 "$work/address")
export SESSION_MANAGER
[ -n "$SESSION_MANAGER" ] || { echo "FAIL: the session manager gave no address"; exit 1; }

(cd "$work" && exec "$program") &
program_pid=$!
if ! timeout 60 xdotool search --sync --onlyvisible --name '^Zendrilo$' >/dev/null; then
    echo "FAIL: the main window did not show"
    exit 1
fi

echo logout >&3
for _ in $(seq 600); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$program_pid" 2>/dev/null; then
    echo "FAIL: the program did not end at logout; its windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' ' ')"
    exit 1
fi
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || { echo "FAIL: the program ended with status $status"; exit 1; }
status=0
wait "$manager_pid" || status=$?
manager_pid=
[ "$status" -eq 0 ] || { echo "FAIL: the session did not end as a logout does (the manager's status $status)"; exit 1; }
if [ -e "$XDG_CONFIG_HOME/autostart/MyApp.desktop" ]; then
    echo "FAIL: the logout wrote the logon entry"
    exit 1
fi
echo "the program ended at logout without asking"
