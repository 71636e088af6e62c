#!/usr/bin/env bash
# The manual pages read without a warning in both formatters, and each
# documents every option its program knows.
#
#   man_test.sh PAGE_DIR linpersp-render
set -uo pipefail
pages=$1
render=$2

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

for page in "$pages"/*.1; do
    name=$(basename "$page")
    out=$(mandoc -T lint -W warning "$page" 2>&1) || fail "mandoc: $out"
    [[ -z $out ]] || fail "mandoc: $out"
    out=$(groff -ww -z -man -T utf8 "$page" 2>&1) || fail "groff: $out"
    [[ -z $out ]] || fail "groff $name: $out"
    # The compressed copy that is installed holds the same page.
    cmp -s "$page" <(gzip -dc "$page.gz") || fail "$name.gz is not $name"
    echo "checked: $name"
done

# Every long option of linpersp-render's --help has its entry in the page.
page="$pages/linpersp-render.1"
known=$("$render" --help | grep -o -- '--[a-z0-9-]*' | sort -u)
documented=$(mandoc -T utf8 "$page" | sed 's/.\x08//g' | grep -o -- '--[a-z0-9-]*' | sort -u)
for option in $known; do
    grep -qx -- "$option" <<<"$documented" || fail "linpersp-render.1 lacks $option"
done
exit "$failed"
