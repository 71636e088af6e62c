#!/usr/bin/env bash
# Runs a command on a virtual X server of its own and returns its status.
# The server picks a free display number itself (-displayfd), so two runs, or
# a server of someone else's on the same host, never meet on one number; the
# command starts only once a client has connected. Status 77 (skipped) when
# Xvfb or xdotool is missing.
# Usage: with_xvfb.sh WIDTHxHEIGHTxDEPTH command [arguments...]
set -euo pipefail

screen=${1:?usage: with_xvfb.sh WIDTHxHEIGHTxDEPTH command [arguments...]}
shift
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "with_xvfb: $tool is missing, skipped"; exit 77; }
done

work=$(mktemp -d)
server=
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# -noreset: the server keeps running between the clients of a test.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.log" &
server=$!

# Xvfb writes the display number, and a newline, once it accepts clients.
server_failed() {
    echo "with_xvfb: $1" >&2
    cat "$work/xvfb.log" >&2
    exit 1
}
for _ in $(seq 300); do
    [ "$(wc -l <"$work/display")" -ge 1 ] && break
    kill -0 "$server" 2>/dev/null || server_failed "Xvfb ended at its start"
    sleep 0.1
done
number=$(head -n 1 "$work/display")
[ -n "$number" ] || server_failed "Xvfb gave no display number within 30 s"
export DISPLAY=":$number"
unset XAUTHORITY WAYLAND_DISPLAY

# A first client proves the display answers before the command relies on it.
for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool getdisplaygeometry >/dev/null 2>&1 || server_failed "no client can connect to $DISPLAY"

status=0
"$@" || status=$?
exit "$status"
