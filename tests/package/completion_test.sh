#!/usr/bin/env bash
# The bash completion of linpersp-render offers the right files and options.
#
#   completion_test.sh COMPLETION_FILE [linpersp-render]
set -uo pipefail
completion=$1
render=${2:-}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir frames.d
touch torus.lps SADDLE.LPS picture.png picture.ppm drawing.svg figure.pdf figure.eps notes.txt strip.STL strip.ply

# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion || exit 1
# shellcheck disable=SC1090
source "$completion" || exit 1

failed=0
# check EXPECTED WORD...: completes the last WORD as bash would, and compares
# the offers, sorted and joined by blanks, with EXPECTED.
check() {
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _linpersp_render linpersp-render "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
    if [[ $got != "$expected" ]]; then
        echo "FAIL: '${COMP_WORDS[*]}': expected '$expected', got '$got'"
        failed=1
    else
        echo "ok: '${COMP_WORDS[*]}' -> '$got'"
    fi
}

[[ $(complete -p linpersp-render) == *_linpersp_render* ]] || {
    echo "FAIL: linpersp-render has no completion"
    failed=1
}

# Surface files first, in either case of the ending; directories to descend.
check "SADDLE.LPS frames.d torus.lps" linpersp-render ""
check "torus.lps" linpersp-render t
check "torus.lps" linpersp-render SADDLE.LPS t
check "" linpersp-render torus.lps --fx r t
check "" linpersp-render --surface ""
check "" linpersp-render --add-surface --opacity ""
check "--add-surface" linpersp-render torus.lps --ad
check "SADDLE.LPS frames.d torus.lps" linpersp-render --save-surface ""
check "frames.d picture.png picture.ppm" linpersp-render torus.lps -o ""
check "frames.d picture.png picture.ppm" linpersp-render --output ""
check "drawing.svg frames.d" linpersp-render --svg ""
check "figure.pdf frames.d" linpersp-render --pdf ""
check "figure.eps frames.d" linpersp-render --eps ""
check "frames.d" linpersp-render --frames ""
check "drawing.svg frames.d" linpersp-render --svg=
check "frames.d strip.STL strip.ply" linpersp-render --export-mesh ""
check "" linpersp-render --export-mesh m.stl --thicken ""
# Options, by their beginning; nothing for a formula or a number.
check "--s1 --s2 --save-surface --shading --size --smooth --strict --surface --svg" linpersp-render torus.lps --s
check "--fps --frames --front --fx --fy --fz" linpersp-render --f
check "--eps --explain --export-mesh" linpersp-render --e
check "--crossings" linpersp-render --cr
check "--version" linpersp-render --fx 'r*s' --vers
check "" linpersp-render --fx ""
check "" linpersp-render --alpha 3
check "" linpersp-render --size 6
check "" linpersp-render --mesh 16
check "" linpersp-render --animate ""
# After an option that takes no value, the next option.
check "--explain --export-mesh" linpersp-render --json --ex
# Values after "=": files where they belong, nothing for a text.
check "picture.png picture.ppm" linpersp-render --output=pic
check "SADDLE.LPS frames.d torus.lps" linpersp-render --save-surface=
check "frames.d" linpersp-render --frames=
check "" linpersp-render --fz=
# The drawing mode and shading by name.
check "exact" linpersp-render --view e
check "classic exact" linpersp-render --view=
check "off on" linpersp-render --shading ""
check "central parallel" linpersp-render --projection ""
check "parallel" linpersp-render --projection=p

# Every option that --help lists is offered, and nothing else.
if [[ -n $render ]]; then
    options=$("$render" --help | grep -oE -- '--[a-z0-9-]+|(^|[[:space:]])-[a-zA-Z]\b' |
        sed 's/^[[:space:]]*//' | sort -u | paste -sd ' ')
    [[ -n $options ]] || {
        echo "FAIL: no options in $render --help"
        failed=1
    }
    check "$options" linpersp-render -
    check "$options" linpersp-render torus.lps ""
fi
exit "$failed"
