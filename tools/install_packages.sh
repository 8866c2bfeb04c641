#!/usr/bin/env bash
# The Debian packages Vantaphone needs, in one list, and their installation.
# Usage: install_packages.sh build|test|package|ci
#   build    vp and fakemodem alone (make run)
#   test     also the tests and benchmarks (make test)
#   package  also the Debian package tools (make package)
#   ci       everything .ci/run uses: the second compiler, the packaging checks and
#            debhelper for dpkg-buildpackage
# As root with apt-get it installs what is missing; otherwise it prints the one command
# that would and fails, so the make target stops there.
set -euo pipefail

# package        needed for
packages="
make             build
cmake            build
g++              build
libncurses-dev   build
pkg-config       test
ninja-build      test
libgtest-dev     test
libbenchmark-dev test
libvterm-dev     test
man-db           test
iaxmodem         test
abook            test
time             test
desktop-file-utils test
appstream        test
zsh              test
dpkg-dev         package
file             package
clang            ci
lintian          ci
debhelper        ci
"

purpose=${1:-build}
case $purpose in
    build) accepted="build" ;;
    test) accepted="build test" ;;
    package) accepted="build package" ;;
    ci) accepted="build test package ci" ;;
    *)
        echo "usage: $0 build|test|package|ci" >&2
        exit 2
        ;;
esac

# Not Debian: nothing to ask; cmake names what it cannot find.
command -v dpkg-query >/dev/null 2>&1 || exit 0

missing=()
while read -r package group; do
    [[ -n $package && " $accepted " == *" $group "* ]] || continue
    # Captured, not piped into grep -q: with pipefail an early-closing grep can fail the pipe.
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$package")
done <<<"$packages"
((${#missing[@]})) || exit 0

if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null 2>&1; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
    exit 0
fi
echo "Vantaphone needs Debian packages that are missing; install them with:" >&2
echo "  sudo apt-get install --no-install-recommends ${missing[*]}" >&2
exit 1
