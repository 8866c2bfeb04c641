#!/bin/bash
# Loads the bash completion as bash-completion would, finds the function that `complete -p`
# names for vp, and calls it as bash does on TAB, word by word, in a directory of lists.
set -u
script=${1:?usage: check_bash_completion.sh COMPLETION_SCRIPT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/sub" "$work/here"
touch "$work/lists/WORK.LST" "$work/lists/friends.lst" "$work/lists/notes.txt" "$work/lists/old.lst.bak"
touch "$work/here/vp.lst" "$work/here/contacts.vcf"
cd "$work/here" || exit 1

# shellcheck source=/dev/null
source "$script" || exit 1
registration=$(complete -p vp) || { echo "no completion for vp"; exit 1; }
function=$(sed -n 's/.*-F \([^ ]*\) .*/\1/p' <<<"$registration")
[[ -n $function ]] || { echo "complete -p vp names no function: $registration"; exit 1; }

failed=0
# expect "WORDS" "REPLIES": the words on the line, the last the one completed ("" for a new
# word), and the replies in any order.
expect() {
    local -a line
    read -r -a line <<<"$1"
    [[ $1 == *" " ]] && line+=("")
    COMP_WORDS=("${line[@]}")
    COMP_CWORD=$((${#line[@]} - 1))
    COMP_LINE=$1
    COMP_POINT=${#1}
    COMPREPLY=()
    "$function" vp "${line[COMP_CWORD]}" "${line[COMP_CWORD - 1]}"
    local got want
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
    want=$(printf '%s\n' $2 | sort | xargs)
    if [[ $got != "$want" ]]; then
        echo "'$1': offered [$got], expected [$want]"
        failed=1
    fi
}

expect "vp --fo" "--format"
expect "vp --di" "--dir --dial"
expect "vp --l" "--list --log --listen"
expect "vp --mo" "--modem"
expect "vp --w" "--watch"
expect "vp --format " "text csv json jsonl vcard"
expect "vp --export --format " "vcard csv"
expect "vp --log --format j" "json jsonl"
expect "vp --format = c" "csv"
expect "vp --report --format " "text csv"
expect "vp --list --format " "text csv json"
expect "vp --report --by " "entry number day month"
expect "vp --report --by m" "month"
expect "vp " "vp"
expect "vp -d ../lists " "WORK friends"
expect "vp --dir = ../lists w" "WORK"
expect "vp -d../lists F" "friends"
expect "vp --log -d ../lists " "WORK friends"
expect "vp --import contacts.vcf " "vp"
expect "vp --import co" "contacts.vcf"
expect "vp --import c.csv --charset KOI" "KOI8-R KOI8-U"
expect "vp --import c.csv --charset=windows-125" "--charset=windows-1250 --charset=windows-1251 --charset=windows-1252"
expect "vp --dir ../li" "../lists"
expect "vp vp " "/H"
expect "vp --list vp " ""
expect "vp --since " ""
expect "vp -- " "vp"

# A list name the shell would split or unquote is offered quoted, as one word.
mkdir -p "$work/odd" && touch "$work/odd/MY LIST.LST" "$work/odd/o'hara.lst"
quoted() {
    local word=$1 got want
    shift
    COMP_WORDS=(vp -d ../odd "$word")
    COMP_CWORD=3
    COMPREPLY=()
    "$function" vp "$word" ../odd
    got=$(printf '[%s]' "${COMPREPLY[@]}")
    want=$(printf '[%s]' "$@")
    [[ $got == "$want" ]] || { echo "'vp -d ../odd $word': offered $got, expected $want"; failed=1; }
}
quoted my 'MY\ LIST'
quoted 'my\ l' 'MY\ LIST'
quoted O "o\'hara"
exit $failed
