#!/usr/bin/env bash
# A drag begun while a redraw chosen in the View menu is still drawing turns
# the picture by the whole drag, as one begun at rest does. The redraw is a
# fine mesh in the exact view with smooth edges turned on, slow enough that
# the drag begins and ends within it.
# Usage: drag_during_redraw.sh path/to/linpersp
set -euo pipefail
program=${1:?usage: drag_during_redraw.sh path/to/linpersp}
here=$(cd "$(dirname "$0")" && pwd)
test_name="drag test"
# shellcheck source=real_window.sh
. "$here/real_window.sh"
require_tools xdotool xclip
start_program "$program" --view exact --mesh 1000x1000
view=$(find_window "Param Plane - Hide of Edges" 300)
panel=$(find_window "Lin. Perspective - Control Panel")
read -r vx vy _ _ < <(client_geometry "$view")
read -r px py _ _ < <(client_geometry "$panel")

# The first picture takes a while; the drag waits for none of it.
sleep 2
# View (the menu bar's third title), then its third entry, Smooth edges;
# each step waits for the menu to open or close, however busy the window.
windows=$(visible_windows)
xdotool mousemove --sync $((vx + 96)) $((vy + 8)) click 1
wait_for_windows $((windows + 1))
sleep 0.2
xdotool mousemove --sync $((vx + 149)) $((vy + 73)) click 1
wait_for_windows "$windows"
sleep 0.2
# 100 pixels to the right: the horizontal angle goes from 30 to 340.
cx=$((vx + 250))
cy=$((vy + 350))
xdotool mousemove --sync "$cx" "$cy" mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --sync $((cx + 10 * step)) "$cy"
    sleep 0.03
done
xdotool mouseup 1
sleep 1
alfa=$(edit_text 124 33)
echo "drag test: after the drag the horizontal angle is $alfa"
[ "$alfa" = "340" ] || { echo "drag test: the drag lost its movement" >&2; exit 1; }
