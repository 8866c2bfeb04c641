#!/usr/bin/env bash
# Runs vp in the current directory with the fake modem linked as COM1.
# Usage: run_with_fakemodem.sh BUILD_DIR [vp arguments...]
# The modem's received bytes go to fakemodem.log; modem and link go away however vp ends.
set -u

build=${1:?usage: run_with_fakemodem.sh BUILD_DIR [vp arguments...]}
shift

# A COM1 link left by a crashed run would make the wait below end too early.
[ -L COM1 ] && rm -f COM1

"$build/fakemodem" --log fakemodem.log COM1 >/dev/null &
modem=$!

cleanup() {
    kill "$modem" 2>/dev/null
    wait "$modem" 2>/dev/null
    [ -L COM1 ] && rm -f COM1
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

for _ in $(seq 100); do
    [ -L COM1 ] && break
    if ! kill -0 "$modem" 2>/dev/null; then
        echo "run_with_fakemodem: fakemodem did not start" >&2
        exit 1
    fi
    sleep 0.05
done
if [ ! -L COM1 ]; then
    echo "run_with_fakemodem: COM1 did not appear" >&2
    exit 1
fi

"$build/vp" "$@"
exit $?
