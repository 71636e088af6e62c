#!/usr/bin/env bash
# Frames per second of linpersp-render --animate and --orbit beside gnuplot
# drawing the same number of frames of the same surface in one process (a
# loop of splot with hidden3d into its PNG terminal), and the size of the
# animated GIF beside the PNG frames' total.
#
#   bench/animate.sh            # 120 frames, best of 3 runs
#   FRAMES=240 RUNS=5 bench/animate.sh
#
# BUILD=DIR chooses the build (default build/bin). gnuplot-nox is a Debian
# package used here only; without it the gnuplot rows are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
render=${BUILD:-build/bin}/linpersp-render
frames=${FRAMES:-120}
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

have() { command -v "$1" >/dev/null 2>&1; }

# The best wall time of $runs runs of the command and the processor time
# (user and system) of that run, in seconds: "WALL CPU". The output folder is
# emptied before each run. On a busy machine the processor time is the
# steadier figure.
best_times() {
  local best= cpu=
  for _ in $(seq "$runs"); do
    rm -rf "$work/out" && mkdir "$work/out"
    /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null 2>&1
    read -r wall user system <"$work/time"
    if [ -z "$best" ] || awk -v a="$wall" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$wall
      cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
    fi
  done
  echo "$best $cpu"
}

row() { # name wall cpu
  awk -v name="$1" -v w="$2" -v c="$3" -v n="$frames" \
    'BEGIN { printf "%-44s %7.2f s %7.1f frames/s %7.2f s CPU\n", name, w, n / w, c }'
}

echo "== $frames frames of the default surface (500 x 500 PNG), best of $runs"
read -r animate animateCpu < <(best_times "$render" --animate "t=0:1:$frames" -o "$work/out")
row "linpersp-render --animate t=0:1:$frames -o DIR" "$animate" "$animateCpu"
read -r orbit orbitCpu < <(best_times "$render" --orbit "360:$frames" -o "$work/out")
row "linpersp-render --orbit 360:$frames -o DIR" "$orbit" "$orbitCpu"
if have gnuplot; then
  read -r plain plainCpu < <(best_times gnuplot -e "dir='$work/out'; frames=$frames; turn=0" bench/torus_frames.gp)
  row "gnuplot hidden3d, one process, same view" "$plain" "$plainCpu"
  read -r turned turnedCpu < <(best_times gnuplot -e "dir='$work/out'; frames=$frames; turn=1" bench/torus_frames.gp)
  row "gnuplot hidden3d, one process, turning view" "$turned" "$turnedCpu"
  awk -v a="$animate" -v g="$plain" -v o="$orbit" -v t="$turned" \
    -v ac="$animateCpu" -v gc="$plainCpu" -v oc="$orbitCpu" -v tc="$turnedCpu" \
    'BEGIN { printf "frames/s against gnuplot: --animate %.1fx, --orbit %.1fx\n", g / a, t / o
             printf "processor time against gnuplot: --animate %.1fx, --orbit %.1fx\n", gc / ac, tc / oc }'
else
  echo "(gnuplot not installed)"
fi

echo
echo "== GIF beside the PNG frames ($frames frames, 500 x 500)"
printf '%-36s %12s %12s %8s\n' "" "PNG frames" "GIF" "GIF/PNG"
size_row() { # name, sweep options...
  local name=$1
  shift
  rm -rf "$work/png" && mkdir "$work/png"
  "$render" "$@" -o "$work/png" >/dev/null 2>&1 || true
  "$render" "$@" -o "$work/a.gif" >/dev/null 2>&1 || true
  local png gif
  png=$(cat "$work"/png/*.png | wc -c)
  gif=$(wc -c <"$work/a.gif")
  awk -v name="$name" -v p="$png" -v g="$gif" \
    'BEGIN { printf "%-36s %10.0f kB %10.0f kB %7.2f\n", name, p / 1000, g / 1000, g / p }'
}
size_row "default surface, --animate t" --animate "t=0:1:$frames"
size_row "default surface, --orbit 360" --orbit "360:$frames"
size_row "examples/torus-to-sphere.lps, t" examples/torus-to-sphere.lps --animate "t=0:1:$frames"
size_row "examples/twisted-band.lps, k 0 to 4" examples/twisted-band.lps --animate "k=0:4:$frames"
