#!/usr/bin/env bash
# Builds the engine, the renderer, the desktop program and their tests with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs
# every test there: the desktop program's windows on Qt's offscreen platform,
# the monkey test's drags during Start and Starts during drags included (the
# tests of the real program on a virtual X server are left to the plain
# build: the X keyboard library under Qt reads past a buffer there). Any report of
# either sanitizer ends the program that made it, so it fails its test.
# Extra arguments go to the CMake configuration.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${JOBS:-$(nproc)}"

cmake -S . -B build-asan -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLINPERSP_SANITIZE=ON \
    -DLINPERSP_GUI=ON \
    -DLINPERSP_BENCH=OFF \
    -DLINPERSP_TESTS=ON \
    "$@"
cmake --build build-asan -j"$jobs"

# Leaks are reported too; a report makes the program exit non-zero. Qt and
# the libraries under it are not instrumented, and report no leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}"
# What fontconfig keeps to the end is not reported (scripts/lsan.supp).
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-asan --output-on-failure -j"$jobs" -E '^ui_(smoke|drag_during_redraw)$'
echo "sanitize: ok"
