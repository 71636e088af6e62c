#!/usr/bin/env bash
# The manual pages read without a warning in both formatters, and each
# documents every option its program knows, and no other.
#
#   man_test.sh PAGE_DIR linpersp-render [linpersp]
set -uo pipefail
pages=$1
render=$2
desktop=${3:-}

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

# The options a program's --help lists, one per line: the long ones, and the
# short ones that stand at the start of a line or after a blank.
help_options() {
    "$@" --help | grep -oE -- '--[a-z0-9-]+|(^|[[:space:]])-[a-zA-Z]\b' |
        sed 's/^[[:space:]]*//' | sort -u
}

# The options that have an entry in a page's OPTIONS section: those named in
# the tag of an indented paragraph (the line after .TP), one per line.
page_options() {
    awk '/^\.SH / { options = ($2 == "OPTIONS") } options && tag { print } { tag = /^\.TP/ }' "$1" |
        sed 's/\\-/-/g' | grep -oE -- '--?[a-zA-Z][a-zA-Z0-9-]*' | sort -u
}

# check_options PAGE PROGRAM...: the options of PROGRAM's --help and the
# entries of PAGE are the same.
check_options() {
    local page=$1 name known documented option
    shift
    name=$(basename "$page")
    known=$(help_options "$@")
    documented=$(page_options "$page")
    [[ -n $known ]] || fail "no options in the --help of $*"
    for option in $known; do
        grep -qx -- "$option" <<<"$documented" || fail "$name lacks $option"
    done
    for option in $documented; do
        grep -qx -- "$option" <<<"$known" || fail "$name documents $option, which --help does not list"
    done
    echo "options: $name has an entry for each of" "${known//$'\n'/ }"
}

check_options "$pages/linpersp-render.1" "$render"
if [[ -n $desktop ]]; then
    # The desktop program answers --help without a window.
    QT_QPA_PLATFORM=offscreen check_options "$pages/linpersp.1" "$desktop"
fi
exit "$failed"
