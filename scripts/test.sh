#!/usr/bin/env bash
# Installs what is missing, builds linpersp with warnings as errors and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh -DLINPERSP_WERROR=ON
scripts/check-format.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
