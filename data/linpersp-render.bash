# bash completion for linpersp-render                      -*- shell-script -*-

_linpersp_render()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        -o | --output)
            # A picture, or for an animation a folder or a GIF.
            _filedir '@(png|ppm|gif)'
            return
            ;;
        --svg)
            _filedir svg
            return
            ;;
        --pdf)
            _filedir pdf
            return
            ;;
        --eps)
            _filedir eps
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
        --export-mesh)
            _filedir '@(obj|stl|ply)'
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
        --projection)
            COMPREPLY=($(compgen -W 'central parallel' -- "$cur"))
            return
            ;;
        --colour-map)
            COMPREPLY=($(compgen -W 'viridis cividis coolwarm' -- "$cur"))
            return
            ;;
        --mesh-lines)
            COMPREPLY=($(compgen -W 'on off' -- "$cur"))
            return
            ;;
        --fx | --fy | --fz | --r1 | --r2 | --s1 | --s2 | --alpha | --beta | --dist | \
            --x1 | --x2 | --y1 | --y2 | --size | --mesh | --timeout | --thicken | \
            --threads | --k | --n | --t | --animate | --orbit | --fps | --colour | \
            --colour-range | --line-colour | --surface | --front | --back | --opacity | \
            --name | --axes-range)
            # A formula, a number, WIDTHxHEIGHT, RxS, seconds, threads, a sweep, a
            # range, a colour, a surface's number or name: nothing to offer.
            return
            ;;
    esac
    $split && return

    # The surface files come first; everything after them is an option. A word
    # begun after the files may be one more file.
    local i files=1
    for ((i = 1; i < cword; i++)); do
        [[ ${words[i]} == -* ]] && files=0
    done
    if [[ $cur == -* ]] || { ((cword > 1)) && { [[ -z $cur ]] || ((!files)); }; }; then
        COMPREPLY=($(compgen -W '--fx --fy --fz --r1 --r2 --s1 --s2 --alpha
            --beta --dist --x1 --x2 --y1 --y2 --mesh -o --output --size --frames --svg
            --pdf --eps --save-surface --export-mesh --thicken --explain --json --strict
            --timeout --threads -h --help --version --k --n --t --animate --orbit --fps --view
            --shading --smooth --crossings --colour --colour-map --colour-range
            --colour-bar --mesh-lines --line-colour --axes --axes-range --projection
            --surface --add-surface --front --back --opacity --name --hide' -- "$cur"))
        return
    fi
    _filedir lps
} &&
    complete -F _linpersp_render linpersp-render

# ex: filetype=sh
