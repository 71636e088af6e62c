#!/usr/bin/env bash
# The exact view on one thread and on two, and the peak memory of the finest
# mesh:
#
# - pass_bench's BM_ExactPassThreads: the default surface at a 640 x 160
#   mesh on 1 and 2 threads, wall time and the processor time of all threads;
# - linpersp-render --mesh 2000x2000 in both views: peak resident memory,
#   wall and processor time (/usr/bin/time, Debian package time).
#
# The machine's load is printed first: on a shared machine the wall times
# follow it, the processor times much less. BUILD=DIR chooses the build
# (default build/bin); needs a Release build with pass_bench.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${BUILD:-build/bin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "load: $(uptime)"
"$bin/pass_bench" --benchmark_filter='BM_ExactPassThreads' --benchmark_repetitions=${REPS:-5} \
    --benchmark_report_aggregates_only=true
for view in classic exact; do
    for threads in 1 2; do
        [[ $view == classic && $threads == 2 ]] && continue
        /usr/bin/time -f "$view view, 2000x2000 mesh, $threads thread(s): peak %M KB, wall %e s, user %U s, system %S s" \
            "$bin/linpersp-render" --mesh 2000x2000 --view "$view" --threads "$threads" \
            -o "$work/x.png"
    done
done
