#!/usr/bin/env bash
# Renders the gallery of classic surfaces into docs/gallery/*.png and writes
# docs/gallery/README.md with the command line beside each picture.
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

# view NAME ARGS...: renders docs/gallery/NAME.png and adds its row.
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
the source tree. To draw them all again:

    scripts/gallery.sh

(`LINPERSP_RENDER=/path/to/linpersp-render scripts/gallery.sh` uses another
renderer.)

The parameter r runs along the longer way of each surface, since the mesh has
80 steps in r and 20 in s. A triangle with a corner outside the picture window
is left out, so each window holds the whole surface.
EOF

# Torus: r goes round the axis, s round the tube.
torus=(--fx='(4+1.5*cos(s))*sin(r)' --fy='(4+1.5*cos(s))*cos(r)' --fz='1.5*sin(s)'
    --s1=0 --s2=6.2832 --r1=0)
surface "Torus" "A ring of radius 4 with a tube of radius 1.5; the second picture leaves a quarter out."
view torus-1 "${torus[@]}" --r2=6.2832 --alpha=30 --beta=30 --dist=20 --x1=-6 --x2=6 --y1=-6
view torus-2 "${torus[@]}" --r2=4.7124 --alpha=60 --beta=50 --dist=16 --x1=-6.8 --x2=6.2 --y1=-6.2

# Sphere: r is the longitude, s the latitude.
sphere=(--fx='4*cos(s)*sin(r)' --fy='4*cos(s)*cos(r)' --fz='4*sin(s)' --s1=-1.5708 --s2=1.5708
    --r1=0)
surface "Sphere" "Radius 4, by longitude and latitude; cut open, it shows its inside in the second colour."
view sphere-1 "${sphere[@]}" --r2=6.2832 --alpha=30 --beta=25 --dist=20 --x1=-5.2 --x2=5.2 --y1=-5.2
view sphere-2 "${sphere[@]}" --r2=4.7124 --alpha=60 --beta=35 --dist=20 --x1=-5.2 --x2=5.2 --y1=-5.2

# Möbius strip: r goes round, s across the band.
mobius=(--fx='(4+s*cos(r/2))*sin(r)' --fy='(4+s*cos(r/2))*cos(r)' --fz='s*sin(r/2)'
    --r1=0 --r2=6.2832 --s1=-1.5 --s2=1.5)
surface "Möbius strip" "A band of width 3 that turns half over on its way round: one side only, so both colours meet along a line."
view mobius-1 "${mobius[@]}" --alpha=30 --beta=35 --dist=20 --x1=-6 --x2=6 --y1=-6.3
view mobius-2 "${mobius[@]}" --alpha=75 --beta=15 --dist=20 --x1=-6.2 --x2=6.2 --y1=-5.5

# Helicoid: two turns of a screw surface.
helicoid=(--fx='s*cos(r)' --fy='s*sin(r)' --fz='0.4*r-2.5' --r1=0 --r2=12.5664 --s1=-3 --s2=3)
surface "Helicoid" "Two turns of the ruled minimal surface swept by a line that turns as it rises."
view helicoid-1 "${helicoid[@]}" --alpha=30 --beta=20 --dist=20 --x1=-4.5 --x2=4.5 --y1=-4.7
view helicoid-2 "${helicoid[@]}" --alpha=60 --beta=55 --dist=20 --x1=-4.5 --x2=4.5 --y1=-5

# Saddle: the hyperbolic paraboloid z = (x² - y²)/8 over a disc, in polar parameters.
saddle=(--fx='s*cos(r)' --fy='s*sin(r)' --fz='s*s*cos(2*r)/8' --r1=0 --r2=6.2832 --s1=0 --s2=3.5)
surface "Saddle" "The hyperbolic paraboloid z = (x² − y²)/8 over a disc of radius 3.5, r the angle and s the radius."
view saddle-1 "${saddle[@]}" --alpha=70 --beta=30 --dist=20 --x1=-4.5 --x2=4.5 --y1=-5.3
view saddle-2 "${saddle[@]}" --alpha=10 --beta=20 --dist=20 --x1=-4.3 --x2=4.3 --y1=-4.3

# Klein bottle: the figure-8 immersion, a = 3.
klein=(--fx='(3+cos(r/2)*sin(s)-sin(r/2)*sin(2*s))*cos(r)'
    --fy='(3+cos(r/2)*sin(s)-sin(r/2)*sin(2*s))*sin(r)'
    --fz='sin(r/2)*sin(s)+cos(r/2)*sin(2*s)' --r1=0 --r2=6.2832 --s1=0 --s2=6.2832)
surface "Klein bottle" "The figure-8 immersion: a figure-8 cross-section turns half over on its way round, and the surface passes through itself."
view klein-1 "${klein[@]}" --alpha=30 --beta=35 --dist=20 --x1=-5 --x2=5 --y1=-5
view klein-2 "${klein[@]}" --alpha=60 --beta=25 --dist=20 --x1=-5 --x2=5 --y1=-5

# Seashell: a tube that grows exponentially along a spiral, three turns.
shell=(--fx='2*(1-exp(r/(6*pi)))*cos(r)*sqr(cos(s/2))'
    --fy='2*(exp(r/(6*pi))-1)*sin(r)*sqr(cos(s/2))'
    --fz='1-exp(r/(3*pi))-sin(s)+exp(r/(6*pi))*sin(s)' --r1=0 --r2=18.85 --s1=0 --s2=6.2832)
surface "Seashell" "A tube that widens exponentially as it winds three times down a spiral, open at its mouth."
view seashell-1 "${shell[@]}" --alpha=30 --beta=30 --dist=20 --x1=-3.6 --x2=3.6 --y1=-6
view seashell-2 "${shell[@]}" --alpha=60 --beta=15 --dist=20 --x1=-4 --x2=4 --y1=-7.2

# Enneper's surface in polar parameters: r the angle, s the radius.
enneper=(--fx='s*cos(r)-s*s*s/3*cos(3*r)' --fy='-s*sin(r)-s*s*s/3*sin(3*r)'
    --fz='s*s*cos(2*r)' --r1=0 --r2=6.2832 --s1=0 --s2=1.2)
surface "Enneper's surface" "The minimal surface over a disc of radius 1.2 of its polar parameters; its rim folds up and down twice and passes through itself."
view enneper-1 "${enneper[@]}" --alpha=45 --beta=30 --dist=20 --x1=-2.1 --x2=2.1 --y1=-2.1
view enneper-2 "${enneper[@]}" --alpha=70 --beta=15 --dist=20 --x1=-2.1 --x2=2.1 --y1=-2.1

cat "$readme" >"$out/README.md"
echo "$out/README.md"
