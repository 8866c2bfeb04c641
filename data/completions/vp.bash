# bash completion for vp, the Vantaphone telephone dialer          -*- shell-script -*-

# The command on the line that runs without the screen, if any.
_vp_command() {
    local word
    for word in "${COMP_WORDS[@]}"; do
        case $word in
            --import | --import=* | --export | --log | --report | --list) echo "${word%%=*}"; return ;;
        esac
    done
}

# The --format words of that command.
_vp_formats() {
    case $(_vp_command) in
        --export) echo "vcard csv" ;;
        --log) echo "csv json jsonl" ;;
        --report) echo "text csv" ;;
        --list) echo "text csv json" ;;
        *) echo "text csv json jsonl vcard" ;;
    esac
}

# The directory the lists are in: that of -d/--dir on the line, or the current one.
_vp_directory() {
    local i dir=.
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            -d | --dir)
                if [[ ${COMP_WORDS[i + 1]} == = ]]; then
                    dir=${COMP_WORDS[i + 2]}
                else
                    dir=${COMP_WORDS[i + 1]}
                fi
                ;;
            -d?*) dir=${COMP_WORDS[i]#-d} ;;
        esac
    done
    [[ $dir == "~" || $dir == "~/"* ]] && dir=$HOME${dir#"~"}
    printf '%s\n' "$dir"
}

# The names of the lists (NAME.lst, any case) that start with $1, ignoring case; quoted, so
# that a name holding a blank or a quote stays one word.
_vp_lists() {
    local dir file name
    dir=$(_vp_directory)
    for file in "$dir"/*; do
        [[ -f $file ]] || continue
        name=${file##*/}
        [[ ${name,,} == *.lst ]] || continue
        printf -v name '%q' "${name%.*}"
        [[ ${name,,} == "${1,,}"* ]] && COMPREPLY+=("$name")
    done
}

# The words that are not options or their values, before the one being completed.
_vp_free_words() {
    local i count=0 ended=
    for ((i = 1; i < COMP_CWORD; i++)); do
        local word=${COMP_WORDS[i]} next=${COMP_WORDS[i + 1]}
        if [[ -n $ended || $word != -* ]]; then
            [[ $word == = ]] || ((count++))
        elif [[ $word == -- ]]; then
            ended=1
        elif [[ $word == @(-d|--dir|--import|--charset|--dial|--format|--since|--until|--by|--rate|-m|--modem) ]]; then
            ((i++))
            [[ $next == = ]] && ((i++))
        fi
    done
    echo "$count"
}

# The values of the option $1 that start with $2; false when $1 takes none.
_vp_values() {
    case $1 in
        --format)
            mapfile -t COMPREPLY < <(compgen -W "$(_vp_formats)" -- "$2")
            ;;
        --by)
            mapfile -t COMPREPLY < <(compgen -W "entry number day month" -- "$2")
            ;;
        -d | --dir)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -d -- "$2")
            ;;
        --import)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$2")
            ;;
        -m | --modem)
            compopt -o filenames 2>/dev/null
            if [[ -z $2 ]]; then
                mapfile -t COMPREPLY < <(compgen -G '/dev/serial/by-id/*'; compgen -G '/dev/tty[AU][CS][MB]*')
            else
                mapfile -t COMPREPLY < <(compgen -f -- "$2")
            fi
            ;;
        --charset)
            mapfile -t COMPREPLY < <(compgen -W "UTF-8 windows-1250 windows-1251 windows-1252 ISO-8859-1 ISO-8859-2
                ISO-8859-5 ISO-8859-7 KOI8-R KOI8-U Shift_JIS EUC-JP GB2312 GBK Big5 EUC-KR" -- "$2")
            ;;
        --since | --until | --rate | --dial) ;;
        *) return 1 ;;
    esac
}

_vp() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} joined=
    # "--format=cs" comes as "--format" "=" "cs", or whole where "=" breaks no words.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
        prev=${cur%%=*} joined=${cur%%=*}=
        cur=${cur#*=}
    fi
    COMPREPLY=()
    _vp_values "$prev" "$cur" && { COMPREPLY=("${COMPREPLY[@]/#/$joined}"); return; }

    if [[ $cur == -* ]]; then
        local options="--dir --dial --import --charset --export --list --log --report --format --since --until
            --by --rate --modem --listen --watch --help --version"
        [[ $cur == -? || $cur == - ]] && options+=" -d -m -l -h"
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    if (($(_vp_free_words) == 0)); then
        _vp_lists "$cur"
    elif [[ -z $(_vp_command) && /h == "${cur,,}"* ]]; then
        COMPREPLY=(/H)
    fi
}

complete -F _vp vp
