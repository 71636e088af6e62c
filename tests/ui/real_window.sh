# What the tests of the real program on an X display share: the tools they
# need, the program started in the background and ended with the test, its
# windows found by title, and their places on the screen. Sourced by the
# scripts that drive the program; they set `test_name` first.

# Skips the test (status 77) when a tool is missing; fails without a display.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$test_name: $tool is missing, skipped"; exit 77; }
    done
    [ -n "${DISPLAY:-}" ] || { echo "$test_name: no DISPLAY; run under with_xvfb.sh" >&2; exit 1; }
}

# A scratch folder, and the program started later, both gone when the test
# ends however it ends.
work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Starts the program on the X display with the arguments; its output goes
# to $work/out.txt.
start_program() {
    QT_QPA_PLATFORM=xcb "$@" >"$work/out.txt" 2>&1 &
    pid=$!
}

# Waits for a visible window with the title (for up to a tenth of a second
# times the tries, 100 unless given); prints its id.
find_window() {
    local id tries=${2:-100}
    for _ in $(seq "$tries"); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$pid" 2>/dev/null || { echo "$test_name: linpersp ended early" >&2; cat "$work/out.txt" >&2; return 1; }
        sleep 0.1
    done
    echo "$test_name: no window named '$1'" >&2
    return 1
}

# How many windows of the program are visible: a menu that opens is one
# more, and one fewer when it closes.
visible_windows() {
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l
}

# Waits until the program shows that many windows (for up to twenty
# seconds: a busy window opens its menus late).
wait_for_windows() {
    for _ in $(seq 200); do
        [ "$(visible_windows)" -eq "$1" ] && return 0
        sleep 0.1
    done
    echo "$test_name: the program did not come to $1 windows" >&2
    return 1
}

# "x y width height" of a window's client area on the screen.
client_geometry() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '
        $1 == "X" { x = $2 } $1 == "Y" { y = $2 }
        $1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 }
        END { print x, y, w, h }'
}

# The text of the control panel's edit at (x, y) inside the panel, whose
# client area starts at ($px, $py): clicked, selected and copied. A busy
# window may take a while to copy, so the clipboard is first set to a marker
# and read until the copy has replaced it (for up to ten seconds).
edit_text() {
    local marker="copy pending $$" text=
    printf '%s' "$marker" | xclip -selection clipboard
    xdotool mousemove --sync $((px + $1 + 10)) $((py + $2 + 10)) click 1
    xdotool key ctrl+a ctrl+c
    # A window busy with a fine redraw copies late; the wait is long, the
    # usual case short.
    for _ in $(seq 400); do
        text=$(xclip -o -selection clipboard 2>/dev/null || true)
        [ -n "$text" ] && [ "$text" != "$marker" ] && { printf '%s\n' "$text"; return 0; }
        sleep 0.1
    done
    echo "$test_name: the edit at $1,$2 could not be copied" >&2
    return 1
}
