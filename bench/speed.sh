#!/usr/bin/env bash
# Prints linpersp's speed figures in one run:
#
# - instructions (valgrind's callgrind, where valgrind is installed) of the
#   default drawing pass, of writing its PNG, of linpersp-render as a whole
#   process, and of linpersp-render --frames; and the pass's instructions per
#   drawn quad at the mesh densities 80x20, 160x40, 320x80 and 640x160; the
#   default pass in the exact view, with and without smooth edges, beside the
#   classic one;
# - times: the default pass in-process (Google Benchmark), the whole process
#   and --frames (hyperfine, where installed), beside gnuplot's hidden3d
#   drawing the same 81 x 21 surface (where gnuplot is installed);
# - the formula evaluator against the same formulas written in C++.
#
# With BASELINE=DIR, a directory holding an older build's linpersp-render and
# pass_bench (such as another tree's build/bin), every figure is measured for
# it too, side by side. BUILD=DIR chooses the build to measure (default
# build/bin). Needs a Release build; hyperfine, gnuplot-nox and valgrind are
# Debian packages used here only.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${BUILD:-build/bin}
base=${BASELINE:-}
runs=${RUNS:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

have() { command -v "$1" >/dev/null 2>&1; }

builds=("$bin")
names=("this build")
if [ -n "$base" ]; then
  builds+=("$base")
  names+=("baseline")
fi

# Instructions of the program's run: the total and, inclusive, the named
# functions (mangled names match by prefix), printed in millions.
callgrind_figures() {
  local out=$work/cg.out
  valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1
  local total pass png
  total=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
  pass=$(callgrind_annotate --inclusive=yes "$out" 2>/dev/null |
    awk '/:RunDrawingPass\(/ {gsub(",", "", $1); print $1; exit}')
  png=$(callgrind_annotate --inclusive=yes "$out" 2>/dev/null |
    awk '/:WritePng\(/ {gsub(",", "", $1); print $1; exit}')
  rm -f "$out"
  printf '%s %s %s\n' "${total:-0}" "${pass:-0}" "${png:-0}"
}

millions() { awk -v n="$1" 'BEGIN { printf "%8.1f M", n / 1e6 }'; }

echo "== Instructions (callgrind)"
if have valgrind; then
  printf '%-12s %14s %14s %14s %14s\n' "" "default pass" "PNG writing" "process" "--frames"
  for i in "${!builds[@]}"; do
    render=${builds[$i]}/linpersp-render
    read -r total pass png < <(callgrind_figures "$render" -o "$work/t.png")
    read -r framesTotal _ _ < <(callgrind_figures "$render" --frames "$work/frames-$i" -o "$work/t.png")
    printf '%-12s %14s %14s %14s %14s\n' "${names[$i]}" "$(millions "$pass")" \
      "$(millions "$png")" "$(millions "$total")" "$(millions "$framesTotal")"
  done
  # The exact view against the classic one, in this build only.
  render=$bin/linpersp-render
  read -r _ classic _ < <(callgrind_figures "$render" -o "$work/t.png")
  read -r _ exact _ < <(callgrind_figures "$render" --view exact -o "$work/t.png")
  read -r _ smooth _ < <(callgrind_figures "$render" --view exact --smooth -o "$work/t.png")
  echo
  printf '%-24s %14s %8s\n' "default pass" "instructions" "ratio"
  for row in "classic:$classic" "exact:$exact" "exact, smooth edges:$smooth"; do
    printf '%-24s %14s %8s\n' "${row%%:*}" "$(millions "${row##*:}")" \
      "$(awk -v a="${row##*:}" -v b="$classic" 'BEGIN { printf "%.2fx", a / b }')"
  done
else
  echo "(valgrind not installed)"
fi

echo
echo "== Instructions per drawn quad by mesh density (callgrind, default surface)"
if have valgrind; then
  meshes=(80x20 160x40 320x80 640x160)
  printf '%-12s' ""
  for m in "${meshes[@]}"; do printf ' %16s' "$m"; done
  printf '\n'
  for i in "${!builds[@]}"; do
    render=${builds[$i]}/linpersp-render
    printf '%-12s' "${names[$i]}"
    for m in "${meshes[@]}"; do
      # The quads from --json; an older build without --mesh shows a dash.
      quads=$("$render" --mesh "$m" --json -o "$work/m.png" 2>/dev/null |
        sed -n 's/.*"quads": \([0-9]*\).*/\1/p')
      if [ -z "$quads" ]; then
        printf ' %16s' "-"
        continue
      fi
      read -r _ pass _ < <(callgrind_figures "$render" --mesh "$m" -o "$work/m.png")
      printf ' %16s' "$(awk -v p="$pass" -v q="$quads" 'BEGIN { printf "%.0f (%d)", p / q, q }')"
    done
    printf '\n'
  done
  echo "(instructions of the pass per drawn quad, and the quads drawn)"
else
  echo "(valgrind not installed)"
fi

echo
echo "== The default pass in-process (Google Benchmark)"
for i in "${!builds[@]}"; do
  printf '%-12s ' "${names[$i]}"
  "${builds[$i]}/pass_bench" --benchmark_filter='^BM_DefaultPass$' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '/_median/ { print $2, $3 }'
done

echo
echo "== Whole process: PNG of the default surface, and gnuplot's hidden3d"
if have hyperfine; then
  commands=()
  for i in "${!builds[@]}"; do
    commands+=(-n "${names[$i]}" "${builds[$i]}/linpersp-render -o $work/t$i.png")
  done
  if have gnuplot; then commands+=(-n "gnuplot hidden3d" "gnuplot -e \"out='$work/gnuplot.png'\" bench/torus.gp"); fi
  hyperfine -N --warmup 3 --runs "$runs" --style basic "${commands[@]}" 2>&1 |
    grep -Ev '^\s*$|Range|Warning|outlier|statistical|benchmark|noise|wall'

  echo
  echo "== --frames DIR for the default surface (into a new directory each run)"
  commands=()
  for i in "${!builds[@]}"; do
    commands+=(-n "${names[$i]}" --prepare "rm -rf $work/f$i"
      "${builds[$i]}/linpersp-render --frames $work/f$i -o $work/t$i.png")
  done
  hyperfine -N --warmup 2 --runs "$runs" --style basic "${commands[@]}" 2>&1 |
    grep -Ev '^\s*$|Range|Warning|outlier|statistical|benchmark|noise|wall'
else
  echo "(hyperfine not installed)"
fi

echo
echo "== Formula evaluator against the same formulas in C++ (ns per evaluation)"
"$bin/formula_bench" --benchmark_filter='torus' --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true 2>/dev/null |
  awk '/_median/ {
         split($1, part, "/"); kind = part[1]; name = part[2]; sub(/_median/, "", name)
         t[kind, name] = $2; names[name] = 1
       }
       END {
         printf "%-10s %10s %10s %12s %8s\n", "", "evaluator", "C++", "C++ (calls)", "ratio"
         for (n in names)
           printf "%-10s %10.1f %10.1f %12.1f %7.2fx\n", n, t["Formula", n], t["Direct", n],
                  t["DirectEach", n], t["Formula", n] / t["DirectEach", n]
       }'
