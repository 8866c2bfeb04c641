#!/usr/bin/env bash
# The files an installed man page's FILES section names by their full path: each is
# printed, and each must exist. Usage: man_page_files.sh PAGE (a name, as for man)
# Exit status 1 when a file is missing or the section names none.
set -euo pipefail
page=${1:?usage: man_page_files.sh PAGE}
# Plain text, one line a paragraph, so no path is broken or hyphenated.
text=$(LC_ALL=C MANWIDTH=1000 MAN_KEEP_FORMATTING= man -P cat "$page")
section=$(awk '/^[^ ]/ { in_files = ($0 == "FILES") } in_files' <<<"$text")
mapfile -t files < <(grep -oE '(^|[[:space:](])/[^[:space:],;()]+' <<<"$section" |
    sed -E 's/^[[:space:](]//; s/[.]$//' | sort -u)
if ((${#files[@]} == 0)); then
    echo "man_page_files: the FILES section of $page names no file by its path" >&2
    exit 1
fi
status=0
for f in "${files[@]}"; do
    if [[ -e $f ]]; then
        echo "$f"
    else
        echo "man_page_files: $page names $f, which is not there" >&2
        status=1
    fi
done
exit $status
