#!/usr/bin/env bash
# The copied code outlives the program under X11 without a clipboard manager:
# copy, close the main window and answer its question, then the clipboard
# still gives the code to another program, from a keeper that has let go of
# the program's folder and terminal. A new copy elsewhere ends the keeper, so
# does the end of the X server. Where a clipboard manager runs, no keeper
# starts. Each case runs on an X server of its own, without a window manager.
#   bash kept_copy.sh PROGRAM CLIPBOARD_TOOL DATA_DIR
set -euo pipefail
program=$(realpath "$1")
tool=$2
data=$3
chunk=131072 # SelectionTransfer::chunkBytes
for command in Xvfb xdotool xclip; do
    command -v "$command" >/dev/null || { echo "SKIP: $command is not installed"; exit 77; }
done

work=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_STYLE_OVERRIDE
fail() { echo "FAIL: $case: $*"; exit 1; }

start_server() {
    mkfifo "$work/displayfd"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/displayfd" 2>/dev/null &
    server=$!
    local number
    read -r number <"$work/displayfd"
    rm "$work/displayfd"
    export DISPLAY=:$number
}

stop_server() {
    kill "$server"
    wait "$server" || true
    server=
}

# The keepers of this display: the program's executable in its second mode.
keepers() {
    local pid
    for pid in $(pgrep -f -- '--keep-clipboard' || true); do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$program" ] || continue
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && echo "$pid"
    done
}

# Starts the program in FOLDER, shows the first effect, copies its code into
# $work/copied as the clipboard gives it while the program runs, then closes
# the window and answers the question with Cancel.
copy_and_close() {
    local folder=$1
    # A descriptor the program was handed, as a terminal's or a pipe's.
    (cd "$folder" && exec "$program" 7>>"$work/handed") &
    local pid=$!
    local window
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Zendrilo$' | head -n 1)
    xdotool windowfocus --sync "$window"
    xdotool key --window "$window" Tab space alt+e c
    # The keys are handled in the order sent, at the program's pace: ask the
    # clipboard until the copy is there.
    local deadline=$((SECONDS + 60))
    until xclip -o -selection clipboard >"$work/copied" 2>/dev/null && [ -s "$work/copied" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "nothing was copied"
    done
    "$tool" close "$window"
    local question
    question=$(timeout 30 xdotool search --sync --onlyvisible --name '^Confirm$' | head -n 1)
    xdotool windowfocus --sync "$question"
    # The press closes the box: the key goes to the focus, not to its window.
    xdotool key Escape
    local status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
    [ ! -e "$XDG_CONFIG_HOME/autostart/MyApp.desktop" ] || fail "Cancel wrote the logon entry"
}

# The one keeper, detached from the program: its own session, the root
# folder, nothing of what the program was handed.
the_keeper() {
    local found
    found=$(keepers)
    [ "$(wc -w <<<"$found")" -eq 1 ] || fail "keepers running: '$found'"
    keeper=$found
    [ "$(ps -o sid= -p "$keeper" | tr -d ' ')" = "$keeper" ] || fail "the keeper has no session of its own"
    [ "$(readlink "/proc/$keeper/cwd")" = / ] || fail "the keeper holds $(readlink "/proc/$keeper/cwd")"
    local fd
    for fd in 0 1 2; do
        [ "$(readlink "/proc/$keeper/fd/$fd")" = /dev/null ] || fail "the keeper's fd $fd is $(readlink "/proc/$keeper/fd/$fd")"
    done
    # Beyond those, only its connection to the X server.
    for fd in /proc/"$keeper"/fd/*; do
        case "${fd##*/}:$(readlink "$fd")" in
        [012]:/dev/null | *:socket:*) ;;
        *) fail "the keeper holds $(readlink "$fd") as ${fd##*/}" ;;
        esac
    done
}

kept_as() {
    local target=$1 expected=$2
    timeout 30 xclip -o -selection clipboard -t "$target" >"$work/kept" || fail "no $target after the program ended"
    cmp -s "$work/kept" "$expected" || fail "$target gives $(wc -c <"$work/kept") bytes, not the $(wc -c <"$expected") copied"
}

wait_for_end() {
    timeout 30 tail --pid="$1" -f /dev/null || fail "the keeper did not end $2"
}

case="the first shipped effect"
start_server
copy_and_close "$data"
[ "$(head -n 1 "$work/copied")" = "收藏本站" ] || fail "copied $(head -n 1 "$work/copied")"
for target in UTF8_STRING "text/plain;charset=utf-8" TEXT; do
    kept_as "$target" "$work/copied"
done
the_keeper
# STRING is Latin-1; what it lacks comes as "?".
perl -CI -pe 's/[^\x00-\xff]/?/g' <"$work/copied" >"$work/latin1"
kept_as STRING "$work/latin1"
xclip -o -selection clipboard -t TARGETS | sort >"$work/targets"
for target in TARGETS TIMESTAMP UTF8_STRING "text/plain;charset=utf-8" TEXT STRING; do
    grep -qxF "$target" "$work/targets" || fail "TARGETS lacks $target: $(tr '\n' ' ' <"$work/targets")"
done
printf 'copied elsewhere' | xclip -selection clipboard 2>/dev/null
wait_for_end "$keeper" "when another program took the clipboard"
[ "$(xclip -o -selection clipboard)" = "copied elsewhere" ] || fail "the new copy is not on the clipboard"
stop_server

# Text above one request's worth goes in pieces.
for size in $((chunk - 1)) $chunk $((chunk + 1)); do
    case="code of $size bytes"
    rm -rf "$work/sized" && mkdir -p "$work/sized/classic"
    # The title, lines of 100 bytes, then as many bytes as make up the size.
    perl -e 'my $n = shift; my $text = "收藏本站\n" . ("x" x 99 . "\n") x int($n / 100 - 1);
             print $text, "y" x ($n - length $text)' "$size" >"$work/sized/classic/favo.nls"
    [ "$(wc -c <"$work/sized/classic/favo.nls")" -eq "$size" ] || fail "the fixture is not $size bytes"
    start_server
    copy_and_close "$work/sized"
    cmp -s "$work/copied" "$work/sized/classic/favo.nls" || fail "the running program gave other text"
    kept_as UTF8_STRING "$work/sized/classic/favo.nls"
    the_keeper
    stop_server
    wait_for_end "$keeper" "with its X server"
done

case="the X server ends"
start_server
copy_and_close "$data"
the_keeper
stop_server
wait_for_end "$keeper" "with its X server"

# The keeper alone, as the program starts it: it takes the clipboard only
# from the owner named, and only with all of the text.
case="the keeper, given less text than announced or another owner"
start_server
printf 'held by another' | xclip -selection clipboard 2>/dev/null
keeper_says() {
    local status=0
    said=$(printf "$1" | "$program" --keep-clipboard "$2") || status=$?
    [ "$status" -eq "$3" ] || fail "the keeper ended with $status on '$1'"
}
keeper_says '9\nabc' 0 1
[ "$said" = "the text came incomplete" ] || fail "the keeper said '$said' on an incomplete text"
keeper_says '3\nabc' 1 0
[ "$said" = "taken" ] || fail "the keeper said '$said' for another owner"
[ "$(xclip -o -selection clipboard)" = "held by another" ] || fail "the keeper took the clipboard"
stop_server

case="a clipboard manager runs"
start_server
mkfifo "$work/manager"
"$tool" manager >"$work/manager" &
read -r ready <"$work/manager"
[ "$ready" = ready ] || fail "the stand-in manager did not start"
copy_and_close "$data"
[ -z "$(keepers)" ] || fail "a keeper started beside the clipboard manager"
stop_server

echo "the copy outlives the program until another copy or the X server's end; none beside a clipboard manager"
