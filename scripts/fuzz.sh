#!/usr/bin/env bash
# Builds the fuzz targets (formula, pass and surface file) with clang and
# libFuzzer (plus AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each for SECONDS seconds (default 60), starting from a
# copy of its seed corpus in tests/fuzzing/corpus. Fails when a target finds a
# crash, a leak, undefined behaviour or an input that runs too long: 10
# seconds for a drawing pass or a surface file, 30 for a formula, where one
# power of exponent 2^31 may multiply out for a few seconds by design
# (FUZZ_TIMEOUT sets all). The inputs that did it are kept in
# build-fuzz/findings/.
#
#   scripts/fuzz.sh            # one minute per target
#   scripts/fuzz.sh 600        # ten minutes per target
#   FUZZ_TARGETS=pass scripts/fuzz.sh 120
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
targets=(${FUZZ_TARGETS:-formula pass surface})
jobs="${JOBS:-$(nproc)}"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLINPERSP_FUZZ=ON \
    -DLINPERSP_GUI=OFF \
    -DLINPERSP_BENCH=OFF \
    -DLINPERSP_TESTS=OFF
cmake --build build-fuzz -j"$jobs" --target "${targets[@]/%/_fuzzer}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

failed=0
summary=()
for target in "${targets[@]}"; do
    corpus="$work/$target-corpus"
    artifacts="$work/$target-findings"
    mkdir -p "$artifacts"
    cp -r "tests/fuzzing/corpus/$target" "$corpus"
    seeds=$(find "$corpus" -type f | wc -l)
    echo "fuzz: $target for ${seconds}s from $seeds seeds"

    case "$target" in
    formula) timeout="${FUZZ_TIMEOUT:-30}" ;;
    *) timeout="${FUZZ_TIMEOUT:-10}" ;;
    esac
    dict=tests/fuzzing/formula.dict
    if [ "$target" = surface ]; then dict=tests/fuzzing/surface.dict; fi

    status=0
    "build-fuzz/bin/${target}_fuzzer" \
        -max_total_time="$seconds" -timeout="$timeout" -max_len=4096 \
        -dict="$dict" -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" >"$work/$target.log" 2>&1 || status=$?

    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log" | tail -n 1)
    grown=$(find "$corpus" -type f | wc -l)
    findings=$(find "$artifacts" -type f ! -name 'slow-unit-*' | wc -l)
    if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
        failed=1
        kept="build-fuzz/findings/$target"
        mkdir -p "$kept"
        cp "$artifacts"/* "$kept"/ 2>/dev/null || true
        cp "$work/$target.log" "$kept/fuzzer.log"
        echo "----- $target: last lines of the fuzzer's output -----"
        tail -n 60 "$work/$target.log"
        summary+=("$target: ${execs:-?} executions, corpus $seeds -> $grown, FOUND $findings input(s) (exit $status), kept in $kept")
    else
        summary+=("$target: ${execs:-?} executions, corpus $seeds -> $grown, nothing found")
    fi
done

echo "----- fuzzing summary -----"
printf '%s\n' "${summary[@]}"
exit "$failed"
