#!/usr/bin/env bash
# Times linpersp-render drawing the default surface into a PNG beside gnuplot
# drawing the same 81 x 21 surface with hidden-line removal into a PNG of the
# same size, as whole processes, side by side with hyperfine.
# Needs: hyperfine, gnuplot-nox (Debian packages).
set -euo pipefail
cd "$(dirname "$0")/.."
render=${LINPERSP_RENDER:-build/bin/linpersp-render}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cat >"$out/torus.gp" <<GP
set terminal pngcairo size 500,500
set output '$out/gnuplot.png'
set parametric
set urange [0:6.28]
set vrange [3.14:6.28]
set isosamples 81,21
set hidden3d
set view 65,30
unset key
splot sin(u)*(4+2*cos(v)), cos(u)*(4+2*cos(v)), 2*sin(v)
GP

hyperfine --warmup 3 --runs "${RUNS:-30}" -N \
  "$render -o $out/linpersp.png" \
  "gnuplot $out/torus.gp"
