#!/usr/bin/env bash
# The work of the exact view on one thread and on two, counted in
# instructions by callgrind rather than timed, so that a loaded machine does
# not change it: pass_bench's BM_ExactPassThreads (the default surface at a
# 640 x 160 mesh), one pass each.
#
# For two threads it prints the instructions of the calling thread and of
# the other, the pass's serial work (the calling thread's outside the items
# of its parallel jobs), all the items' work, and the bounds on the gain over
# one thread: one thread's pass over serial + half the items (as if they were
# shared evenly), and over the busier thread (as valgrind, which runs one
# thread at a time, happened to share them). BUILD=DIR chooses the build
# (default build/bin); needs valgrind.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${BUILD:-build/bin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Inclusive instructions of the first function whose name matches $2.
inclusive() {
    callgrind_annotate --inclusive=yes "$1" 2>/dev/null | grep -E "$2" | head -1 |
        awk '{gsub(",", "", $1); print $1}'
}
run() {
    valgrind --tool=callgrind --separate-threads=yes --fair-sched=yes \
        --callgrind-out-file="$work/$1.out" "$bin/pass_bench" \
        --benchmark_filter="BM_ExactPassThreads/threads:$1/" --benchmark_min_time=0 \
        >/dev/null 2>&1
}
run 1
run 2
one=$(inclusive "$work/1.out-01" '\?\?\?:RunDrawingPass')
caller=$(grep '^totals:' "$work/2.out-01" | awk '{print $2}')
pass=$(inclusive "$work/2.out-01" '\?\?\?:RunDrawingPass')
items=$(inclusive "$work/2.out-01" 'ParallelItems::Worker\(\)')
other=0
for f in "$work"/2.out-0[2-9]; do
    other=$((other + $(grep '^totals:' "$f" | awk '{print $2}')))
done
serial=$((pass - items))
echo "one thread: pass $one"
echo "two threads: calling thread $caller (pass $pass, items $items), other $other"
echo "two threads: serial $serial, items $((items + other)), total $((serial + items + other))"
awk -v one="$one" -v serial="$serial" -v items="$((items + other))" -v caller="$caller" \
    -v other="$other" 'BEGIN {
        printf "bound, items shared evenly: %.2f\n", one / (serial + items / 2)
        printf "bound, as shared: %.2f\n", one / (caller > other ? caller : other)
    }'
