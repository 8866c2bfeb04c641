#!/bin/sh
# The desktop entry as desktop-file-validate sees it: no error and no warning. (Its one hint,
# that Telephony could go with Network too, is left: that would list Vantaphone twice.)
file=${1:?usage: check_desktop_file.sh DESKTOP_FILE}
report=$(desktop-file-validate "$file" 2>&1)
status=$?
problems=$(printf '%s\n' "$report" | grep -E ': (error|warning):')
if [ $status -ne 0 ] || [ -n "$problems" ]; then
    echo "$file: desktop-file-validate ended with status $status"
    echo "$report"
    exit 1
fi
