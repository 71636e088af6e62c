#!/usr/bin/env bash
# Renders the gallery of classic surfaces into docs/gallery/*.png and writes
# docs/gallery/README.md with the command line beside each picture. Each
# surface, with its first view, is a surface file in examples/; the second
# view replaces a few of its texts by options.
#
# Uses build/bin/linpersp-render, or the renderer named by $LINPERSP_RENDER.
set -euo pipefail
cd "$(dirname "$0")/.."

render=${LINPERSP_RENDER:-build/bin/linpersp-render}
if [[ ! -x $render ]]; then
    echo "gallery.sh: no renderer at $render: build first (scripts/build.sh) or set LINPERSP_RENDER" >&2
    exit 1
fi

out=docs/gallery
mkdir -p "$out"
readme=$(mktemp)
trap 'rm -f "$readme"' EXIT

# An argument as the README shows it: the text of an option in single quotes
# when the shell would read it otherwise.
shown() {
    local arg=$1
    if [[ $arg == --*=* && ${arg#*=} =~ [^-A-Za-z0-9.,_/+:] ]]; then
        printf "%s='%s'" "${arg%%=*}" "${arg#*=}"
    else
        printf '%s' "$arg"
    fi
}

# surface TITLE TEXT: a heading, a sentence about the surface, and a table.
surface() {
    {
        printf '\n## %s\n\n%s\n\n' "$1" "$2"
        printf '| picture | command |\n|---|---|\n'
    } >>"$readme"
}

# view NAME SURFACE ARGS...: renders docs/gallery/NAME.png from the surface
# file and the options, and adds its row.
view() {
    local name=$1
    shift
    local file=$out/$name.png
    "$render" "$@" -o "$file"
    local command="build/bin/linpersp-render"
    local arg
    for arg in "$@" -o "$file"; do
        command+=" $(shown "$arg")"
    done
    # shellcheck disable=SC2016 # backquotes for markdown, not for the shell
    printf '| <img src="%s.png" width="250" alt="%s"> | `%s` |\n' "$name" "$name" "$command" >>"$readme"
    echo "$file"
}

cat >"$readme" <<'EOF'
# Gallery

Classic surfaces drawn by `linpersp-render`, each from two sides, 500 x 500
pixels. Every picture is made by the command beside it, run from the top of
the source tree, from a surface file in [examples/](../../examples) (the
options after it replace single texts). To draw them all again:

    scripts/gallery.sh

(`LINPERSP_RENDER=/path/to/linpersp-render scripts/gallery.sh` uses another
renderer.)

The parameter r runs along the longer way of each surface, since the mesh has
80 steps in r and 20 in s. A triangle with a corner outside the picture window
is left out, so each window holds the whole surface.
EOF

surface "Torus" "A ring of radius 4 with a tube of radius 1.5; the second picture leaves a quarter out."
view torus-1 examples/torus.lps
view torus-2 examples/torus.lps --r2=4.7124 --alpha=60 --beta=50 --dist=16 --x1=-6.8 --x2=6.2 --y1=-6.2

surface "Sphere" "Radius 4, by longitude and latitude; cut open, it shows its inside in the second colour."
view sphere-1 examples/sphere.lps
view sphere-2 examples/sphere.lps --r2=4.7124 --alpha=60 --beta=35

surface "Möbius strip" "A band of width 3 that turns half over on its way round: one side only, so both colours meet along a line."
view mobius-1 examples/mobius.lps
view mobius-2 examples/mobius.lps --alpha=75 --beta=15 --x1=-6.2 --x2=6.2 --y1=-5.5

surface "Helicoid" "Two turns of the ruled minimal surface swept by a line that turns as it rises."
view helicoid-1 examples/helicoid.lps
view helicoid-2 examples/helicoid.lps --alpha=60 --beta=55 --y1=-5

surface "Saddle" "The hyperbolic paraboloid z = (x² − y²)/8 over a disc of radius 3.5, r the angle and s the radius."
view saddle-1 examples/saddle.lps
view saddle-2 examples/saddle.lps --alpha=10 --beta=20 --x1=-4.3 --x2=4.3 --y1=-4.3

surface "Klein bottle" "The figure-8 immersion: a figure-8 cross-section turns half over on its way round, and the surface passes through itself."
view klein-1 examples/klein.lps
view klein-2 examples/klein.lps --alpha=60 --beta=25

surface "Seashell" "A tube that widens exponentially as it winds three times down a spiral, open at its mouth."
view seashell-1 examples/seashell.lps
view seashell-2 examples/seashell.lps --alpha=60 --beta=15 --x1=-4 --x2=4 --y1=-7.2

surface "Enneper's surface" "The minimal surface over a disc of radius 1.2 of its polar parameters; its rim folds up and down twice and passes through itself."
view enneper-1 examples/enneper.lps
view enneper-2 examples/enneper.lps --alpha=70 --beta=15

# A mesh exported from a surface and drawn by another program.
mesh=$(mktemp --suffix=.ply)
trap 'rm -f "$readme" "$mesh"' EXIT
"$render" examples/mobius.lps --export-mesh "$mesh" --thicken=0.4
/usr/bin/python3 scripts/mesh-picture.py "$mesh" "$out/mobius-solid.png" 40 -60
echo "$out/mobius-solid.png"
cat >>"$readme" <<'EOF'

## Möbius strip as a solid

The strip exported as a mesh 0.4 thick, ready for a 3D printer, and drawn
from the mesh file by matplotlib: one closed solid, whose top sheet runs on
into its bottom sheet where the band has turned half over. The r range is an
exact full turn, 2*pi, so that the ends meet and are welded. The
colours are the PLY file's own, front and back hue shaded towards the eye of
the surface's view.

    build/bin/linpersp-render examples/mobius.lps --export-mesh mobius.ply --thicken=0.4
    scripts/mesh-picture.py mobius.ply docs/gallery/mobius-solid.png 40 -60

<img src="mobius-solid.png" width="250" alt="mobius-solid">
EOF

cat "$readme" >"$out/README.md"
echo "$out/README.md"
