#!/bin/zsh -f
# Loads the zsh completion through compinit in an interactive zsh on a pseudo-terminal and
# lists the choices (Ctrl-D) for each line, in a directory of lists.
completions=${1:?usage: check_zsh_completion.zsh COMPLETIONS_DIRECTORY}
completions=${completions:A}
zmodload zsh/zpty || exit 1
work=$(mktemp -d)
trap 'rm -rf $work; zpty -d z 2>/dev/null' EXIT
mkdir -p $work/lists $work/here
touch $work/lists/WORK.LST $work/lists/friends.lst $work/lists/notes.txt $work/here/vp.lst $work/here/contacts.vcf

zpty z 'TERM=dumb COLUMNS=200 zsh -f -i'
# Reads until the output holds $1, for up to 30 s (a loaded machine runs compinit's first
# completion slowly); what came is in $seen.
readUntil() {
  local chunk
  seen=
  for i in {1..1500}; do
    if zpty -r -t z chunk; then seen+=$chunk; else sleep 0.02; fi
    [[ $seen == *$1* ]] && return 0
  done
  return 1
}
zpty -w z "PS1='%% '; fpath=($completions \$fpath); autoload -Uz compinit; compinit -u -D; unsetopt beep; cd $work/here; print RE''ADY"
readUntil READY || { print "zsh did not start: $seen"; exit 1 }

failed=0
# expect LINE WORDS...: the choices listed for LINE hold every one of WORDS, and none
# of those written !WORD.
expect() {
  local line=$1; shift
  zpty -n -w z "$line"$'\x04'
  readUntil $'\n% '"$line" || { print "'$line': no listing: ${(q)seen}"; failed=1; }
  local listing=$seen
  zpty -n -w z $'\x15'  # the next listing's wait takes what this redraws
  local -a listed=( ${=${listing//$'\r'/ }} )
  for word in "$@"; do
    if [[ $word == !* ]]; then
      (( ${listed[(Ie)${word#!}]} )) && { print "'$line': ${word#!} offered in ${(q)listing}"; failed=1; }
    else
      (( ${listed[(Ie)$word]} )) || { print "'$line': $word not offered in ${(q)listing}"; failed=1; }
    fi
  done
}

expect 'vp --log --format ' csv json jsonl '!vcard' '!text'
expect 'vp --report --by ' entry number day month
expect 'vp --impo' --import
expect 'vp --wat' --watch
expect 'vp ' vp '!contacts.vcf'
expect 'vp -d ../lists ' WORK friends
expect 'vp --import ' contacts.vcf vp.lst
exit $failed
