#!/usr/bin/env bash
# Started where no display can be opened, the program says so in one line on
# standard error and ends with status 1; --help and --version still answer.
#   bash no_display.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# run NAME EXPECTED_STATUS ENV... -- ARGUMENTS...
run() {
    local name=$1 expected=$2
    shift 2
    local environment=()
    while [ "$1" != -- ]; do environment+=("$1"); shift; done
    shift
    local status=0
    (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        "${environment[@]}" "$program" "$@") >"$work/out" 2>"$work/err" </dev/null || status=$?
    [ "$status" -eq "$expected" ] || fail "$name: status $status, not $expected; it said: $(cat "$work/err")"
}

no_display() {
    local name=$1 display=$2
    shift 2
    run "$name" 1 "$@" -- || return
    local said
    said=$(cat "$work/err")
    [ "$said" = "zendrilo: cannot open a display: $display" ] || fail "$name said: $said"
}

no_display "no DISPLAY" "DISPLAY is not set"
no_display "no DISPLAY, xcb asked for" "DISPLAY is not set" QT_QPA_PLATFORM=xcb
no_display "a DISPLAY that is gone" "$work/gone:0" DISPLAY="$work/gone:0"
no_display "an empty DISPLAY" "DISPLAY is not set" DISPLAY=
no_display "Wayland asked for, without a compositor" "WAYLAND_DISPLAY is not set" QT_QPA_PLATFORM=wayland \
    XDG_RUNTIME_DIR="$work"

run "--help" 0 -- --help
grep -q -- "--version" "$work/out" || fail "--help did not list the options: $(cat "$work/out" "$work/err")"
run "--version" 0 -- --version
grep -qx "zendrilo [0-9.]*" "$work/out" || fail "--version said: $(cat "$work/out" "$work/err")"

[ "$failed" -eq 0 ] && echo "without a display the program says so and ends; --help and --version answer"
exit "$failed"
