#!/usr/bin/env bash
# Smoke test of the real program on an X display (run it under with_xvfb.sh):
# both windows appear where they belong, the view window with its menu bar
# above the picture, Start draws the surface, and the view window shows the
# renderer's default picture below the bar, pixel for pixel; a drag with the mouse and a wheel notch then leave
# exactly the renderer's picture for the angles and bounds they set.
# Usage: smoke.sh path/to/linpersp [path/to/linpersp-render]
set -euo pipefail

program=${1:?usage: smoke.sh path/to/linpersp [path/to/linpersp-render]}
renderer=${2:-$(dirname "$program")/linpersp-render}
here=$(cd "$(dirname "$0")" && pwd)
test_name=smoke
# shellcheck source=real_window.sh
. "$here/real_window.sh"
require_tools xdotool xclip import python3
start_program "$program"

view=$(find_window "Param Plane - Hide of Edges")
panel=$(find_window "Lin. Perspective - Control Panel")

read -r vx vy vw vh < <(client_geometry "$view")
read -r px py pw ph < <(client_geometry "$panel")
echo "view window: $vx,$vy ${vw}x$vh; control panel: $px,$py ${pw}x$ph"
# The menu bar sits above the 500 x 500 client area of the picture.
bar=$((vh - 500))
[ "$vx $vy $vw" = "370 100 500" ] && [ "$bar" -gt 0 ] ||
    { echo "smoke: view window misplaced" >&2; exit 1; }
echo "view window: menu bar $bar pixels high"
cy0=$((vy + bar))
[ "$px $py" = "35 100" ] || { echo "smoke: control panel misplaced" >&2; exit 1; }

# Compares the picture in the view window with the renderer's picture for the
# given options. The image sits one pixel inside the panel's bevel, which
# covers its last row and column. A busy machine may take a while to show
# the picture: the screen is looked at again for up to ten seconds.
compare_with_renderer() {
    local label=$1
    shift
    "$renderer" "$@" -o "$work/expected.ppm"
    for _ in $(seq 20); do
        import -window root -crop "498x498+$((vx + 1))+$((cy0 + 1))" -depth 8 "$work/shown.ppm"
        python3 "$here/smoke_pictures.py" compare "$work/shown.ppm" "$work/expected.ppm" "$label" \
            >"$work/compared.txt" && { cat "$work/compared.txt"; return 0; }
        sleep 0.5
    done
    cat "$work/compared.txt"
    return 1
}

# Start_Button: 39 x 20 at 124, 7 in the panel's client area; click its middle.
xdotool mousemove --sync $((px + 124 + 19)) $((py + 7 + 10)) click 1
compare_with_renderer "start"

import -window root "$work/shot.png"
# SMOKE_SHOT=file keeps the screenshot for a look.
if [ -n "${SMOKE_SHOT:-}" ]; then cp "$work/shot.png" "$SMOKE_SHOT"; fi

# The picture shows the front, back and edge colours; count them in the
# view window's client area.
import -window root -crop "${vw}x500+${vx}+${cy0}" -depth 8 "$work/view.ppm"
python3 "$here/smoke_pictures.py" colours "$work/view.ppm"

# Drag from the middle of the picture 40 pixels right and 20 down: the
# horizontal angle goes from 30 to 10, the vertical one from 25 to 35.
cx=$((vx + 1 + 250))
cy=$((cy0 + 1 + 250))
xdotool mousemove --sync "$cx" "$cy" mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --sync $((cx + 5 * step)) $((cy + 5 * step / 2))
    sleep 0.05
done
xdotool mouseup 1
sleep 1
# The angles as the edits show them, copied from the control panel.
alfa=$(edit_text 124 33)
beta=$(edit_text 124 59)
echo "smoke: after the drag the edits show $alfa and $beta"
[ "$alfa $beta" = "10 35" ] || { echo "smoke: the drag turned the wrong way" >&2; exit 1; }
compare_with_renderer "drag" --alpha "$alfa" --beta "$beta"

# One wheel notch towards the screen at the middle: the picture window
# shrinks by 1.25 about the picture point there.
xdotool mousemove --sync "$cx" "$cy" click 4
sleep 1
compare_with_renderer "wheel" --alpha 10 --beta 35 --x1=-5.6 --x2 5.6 --y1=-5.1 --y2 6.10

# The left arrow key in the view window turns by 5 degrees, as a drag to the
# left would; Home goes back to the initial view.
xdotool windowfocus --sync "$view"
xdotool key Left
sleep 1
compare_with_renderer "left key" --alpha 15 --beta 35 --x1=-5.6 --x2 5.6 --y1=-5.1 --y2 6.10
xdotool key Home
sleep 1
compare_with_renderer "home key"

kill -0 "$pid" || { echo "smoke: linpersp ended" >&2; exit 1; }

# A bad command line: the message on standard error and in an error box;
# once the box is closed, status 2.
QT_QPA_PLATFORM=xcb "$program" --svg x.svg >"$work/bad.txt" 2>&1 &
bad=$!
box=
for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --pid "$bad" --name '^Error$' 2>/dev/null | head -n 1 || true)
    [ -n "$box" ] && break
    kill -0 "$bad" 2>/dev/null || break
    sleep 0.1
done
[ -n "$box" ] || { echo "smoke: no error box for a bad option" >&2; cat "$work/bad.txt" >&2; exit 1; }
# Without a window manager the box gets the focus from us; Return is OK.
xdotool windowfocus --sync "$box"
xdotool key Return
status=0
wait "$bad" || status=$?
[ "$status" = 2 ] || { echo "smoke: a bad option gave status $status" >&2; exit 1; }
grep -q '^linpersp: option --svg is for linpersp-render only' "$work/bad.txt" ||
    { echo "smoke: no message on standard error" >&2; cat "$work/bad.txt" >&2; exit 1; }
echo "smoke: a bad option is answered with a box and status 2"

echo "smoke: ok"
