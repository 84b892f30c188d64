# bash completion for qvrinfo: its commands, their options, and files for
# identify (and for files named without a command).

_qvrinfo()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local commands="identify show find list"
    if [ "$COMP_CWORD" -eq 1 ]; then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--help -h --version -V" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
            compopt -o default 2>/dev/null
        fi
        return
    fi
    local command=${COMP_WORDS[1]}
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "--json --help --" -- "$cur")
        return
    fi
    case $command in
        identify | -*) ;;
        find)
            # NAME, then FORMAT.
            local operands=0 i
            for ((i = 2; i < COMP_CWORD; i++)); do
                [[ ${COMP_WORDS[i]} == -* ]] || operands=$((operands + 1))
            done
            [ "$operands" -eq 1 ] && mapfile -t COMPREPLY < <(compgen -W "pal usa jap" -- "$cur")
            return
            ;;
        show | list) return ;;
    esac
    compopt -o default 2>/dev/null
    COMPREPLY=()
}
complete -F _qvrinfo qvrinfo
