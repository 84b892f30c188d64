# bash completion for qvrinfo: its commands, each command's options, the
# formats for find, files for identify (and for files named without a
# command), and files and folders for scan; a file after --dat and --fixdat.

# The options of a command, one word each; a new command adds its line here.
_qvrinfo_options()
{
    case $1 in
        identify) echo "--json --no-cache --dat --verify --help -h --" ;;
        show | find | list) echo "--json --help -h --" ;;
        scan) echo "--json --jobs -j --rename --no-cache --dat --verify --fixdat --help -h --" ;;
    esac
}

_qvrinfo()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local commands="identify show find list scan"
    COMPREPLY=()
    # The program's own options may come first ("--" ends them): the
    # command is the first other word.
    local first=1 program_ended=0
    while [ "$first" -lt "$COMP_CWORD" ] && [ "$program_ended" -eq 0 ]; do
        case ${COMP_WORDS[first]} in
            --) program_ended=1 ;;
            -?*) ;;
            *) break ;;
        esac
        first=$((first + 1))
    done
    if [ "$COMP_CWORD" -eq "$first" ]; then
        if [ "$program_ended" -eq 0 ] && [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--help -h --version -V --json --" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
            compopt -o default 2>/dev/null
        fi
        return
    fi
    local command=${COMP_WORDS[first]}
    local options
    options=$(_qvrinfo_options "$command")
    # Operands before this word, and whether "--" has ended the options.
    local operands=0 ended=0 i word
    for ((i = first + 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [ "$ended" -eq 0 ] && [ "$word" = -- ]; then
            ended=1
        elif [ "$ended" -eq 1 ] || [[ $word != -?* ]]; then
            operands=$((operands + 1))
        fi
    done
    if [ "$ended" -eq 0 ] && [[ $cur == -* ]] && [ -n "$options" ]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    # The number after scan's --jobs: nothing to offer.
    if [ "$command" = scan ] && [ "$ended" -eq 0 ]; then
        case ${COMP_WORDS[COMP_CWORD - 1]} in
            --jobs | -j) return ;;
        esac
    fi
    case $command in
        find)
            # NAME, then FORMAT.
            [ "$operands" -eq 1 ] && mapfile -t COMPREPLY < <(compgen -W "pal usa jap" -- "$cur")
            return
            ;;
        show | list) return ;;
    esac
    # identify, and files named without a command: file names.
    compopt -o default 2>/dev/null
}
complete -F _qvrinfo qvrinfo
