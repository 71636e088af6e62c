# bash completion for linpersp-render                      -*- shell-script -*-

_linpersp_render()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        -o | --output)
            _filedir '@(png|ppm)'
            return
            ;;
        --svg)
            _filedir svg
            return
            ;;
        --save-surface)
            _filedir lps
            return
            ;;
        --frames)
            _filedir -d
            return
            ;;
        --view)
            COMPREPLY=($(compgen -W 'classic exact' -- "$cur"))
            return
            ;;
        --shading)
            COMPREPLY=($(compgen -W 'on off' -- "$cur"))
            return
            ;;
        --fx | --fy | --fz | --r1 | --r2 | --s1 | --s2 | --alpha | --beta | --dist | \
            --x1 | --x2 | --y1 | --y2 | --size)
            # A formula, a number or WIDTHxHEIGHT: nothing to offer.
            return
            ;;
    esac
    $split && return

    # The surface file comes first; everything after it is an option.
    if [[ $cur == -* ]] || ((cword > 1)); then
        COMPREPLY=($(compgen -W '--fx --fy --fz --r1 --r2 --s1 --s2 --alpha
            --beta --dist --x1 --x2 --y1 --y2 -o --output --size --frames --svg
            --save-surface --explain --json --strict --view --shading --smooth -h
            --help --version' -- "$cur"))
        return
    fi
    _filedir lps
} &&
    complete -F _linpersp_render linpersp-render

# ex: filetype=sh
