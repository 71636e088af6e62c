#!/usr/bin/env bash
# Both programs answer --version with their name and the project's version,
# on standard output, with status 0, in an empty environment (no display).
#
#   version_test.sh VERSION linpersp-render [linpersp]
set -euo pipefail
version=$1
shift

failed=0
# Also after other options, which --version makes no difference to.
for call in "" "--fx r"; do
for program in "$@"; do
    name=$(basename "$program")
    status=0
    # shellcheck disable=SC2086
    out=$(env -i "$program" $call --version 2>"${TMPDIR:-/tmp}/version-err.$$") || status=$?
    err=$(cat "${TMPDIR:-/tmp}/version-err.$$")
    rm -f "${TMPDIR:-/tmp}/version-err.$$"
    if [[ $status -ne 0 || $out != "$name $version" || -n $err ]]; then
        echo "FAIL: $name --version gave status $status, output '$out', errors '$err'"
        failed=1
    else
        echo "ok: $out"
    fi
done
done

# An option that takes no value says so, as a usage error.
status=0
env -i "$1" --version=2 >/dev/null 2>&1 || status=$?
if [[ $status -ne 2 ]]; then
    echo "FAIL: $(basename "$1") --version=2 gave status $status, not 2"
    failed=1
fi
exit "$failed"
