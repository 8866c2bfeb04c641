#!/usr/bin/env bash
# Writes NEWS.md as a Debian changelog, the form a package's changelog takes.
# Usage: news_to_changelog.sh NEWS.md PACKAGE "NAME <ADDRESS>" OUTPUT
#
# NEWS.md: a "## VERSION (YYYY-MM-DD)" heading for each version, newest first, or
# "## VERSION (unreleased)" for the one being made; under it "- " items, their further lines
# indented by two blanks. Text before the first heading is its introduction and is left out.
# An unreleased version is dated SOURCE_DATE_EPOCH, or without it as the newest release.
set -euo pipefail
news=${1:?usage: news_to_changelog.sh NEWS.md PACKAGE MAINTAINER OUTPUT}
package=${2:?} maintainer=${3:?} output=${4:?}

fail() {
    echo "$news:$1: $2" >&2
    exit 1
}

versions=() dates=() bodies=()
n=0
while IFS= read -r line || [[ -n $line ]]; do
    n=$((n + 1))
    if [[ $line =~ ^##\ ([0-9][0-9.]*)\ \((unreleased|[0-9]{4}-[0-9]{2}-[0-9]{2})\)$ ]]; then
        versions+=("${BASH_REMATCH[1]}") dates+=("${BASH_REMATCH[2]}") bodies+=("")
    elif ((${#versions[@]} == 0)); then
        [[ $line != "##"* ]] || fail $n "a version heading is \"## VERSION (YYYY-MM-DD)\" or \"## VERSION (unreleased)\""
    elif [[ -z $line ]]; then
        continue
    elif [[ $line == "- "* || $line == "  "[!\ ]* ]]; then
        text="  ${line/#- /* }"
        ((${#text} < 80)) || fail $n "the line is too long for a changelog (at most 77 characters)"
        bodies[-1]+="$text"$'\n'
    else
        fail $n "under a version only \"- \" items and their lines indented by two blanks"
    fi
done <"$news"
((${#versions[@]})) || fail $n "no version heading"

newest_release=
for d in "${dates[@]}"; do
    [[ $d == unreleased ]] || { newest_release=$d; break; }
done

{
    for i in "${!versions[@]}"; do
        if [[ ${dates[i]} == unreleased ]]; then
            distribution=UNRELEASED
            when=${SOURCE_DATE_EPOCH:+@$SOURCE_DATE_EPOCH}
            when=${when:-${newest_release:-@0}}
        else
            distribution=unstable when=${dates[i]}
        fi
        ((i == 0)) || echo
        echo "$package (${versions[i]}) $distribution; urgency=medium"
        echo
        printf '%s' "${bodies[i]}"
        echo
        echo " -- $maintainer  $(LC_ALL=C date -u -R -d "$when")"
    done
} >"$output"
