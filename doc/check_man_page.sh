#!/bin/sh
# Renders a man page as man does for an 80-column terminal; any warning fails.
page=${1:?usage: check_man_page.sh PAGE}
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
status=$?
if [ $status -ne 0 ] || [ -n "$warnings" ]; then
    echo "$page: man ended with status $status"
    echo "$warnings"
    exit 1
fi
