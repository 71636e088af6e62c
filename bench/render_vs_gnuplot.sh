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

hyperfine --warmup 3 --runs "${RUNS:-30}" -N \
  "$render -o $out/linpersp.png" \
  "gnuplot -e \"out='$out/gnuplot.png'\" bench/torus.gp"
