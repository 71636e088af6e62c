#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every source file in
# src/, as build/compile_commands.json says each is compiled (scripts/build.sh
# makes it, and the generated headers). Any finding fails the run.
#
#   scripts/tidy.sh [FILE...]   only the given files
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/compile_commands.json ] || scripts/build.sh
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'src/*.cpp')
fi
# Clang does not know every warning flag GCC is given; it passes over them.
# Two at a time, a few files each: about three minutes on two cores.
if ! printf '%s\0' "${files[@]}" |
  xargs -0 -P "${TIDY_JOBS:-2}" -n 4 clang-tidy -p build --quiet \
    --extra-arg=-Wno-unknown-warning-option \
    2> >(grep -v ' generated\.$' >&2); then
  echo "tidy: findings above" >&2
  exit 1
fi
echo "tidy: ok"
