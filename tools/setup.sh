#!/bin/sh
# Turns a Debian 12 machine into one that builds Handhold, then plays or tests it.
#
#   sh tools/setup.sh play   packages, the release build, then the game
#   sh tools/setup.sh test   packages, the CI build (warnings are errors), then the whole test suite
#
# Packages come from tools/packages.txt. When all of them are installed already, apt-get is not
# run at all, so a second call costs only the build. Installing needs root: the script uses sudo
# when it is not root and sudo exists.
set -eu

usage()
{
    echo "usage: sh tools/setup.sh play|test" >&2
    exit 2
}

[ $# -eq 1 ] || usage
mode=$1
case $mode in
play | test) ;;
*) usage ;;
esac

cd "$(dirname "$0")/.."

say()
{
    echo "setup: $*"
}

install_packages()
{
    packages=$(sed 's/#.*//' tools/packages.txt)
    missing=
    for p in $packages; do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
        [ "$status" = installed ] || missing="$missing $p"
    done
    if [ -z "$missing" ]; then
        say "all packages from tools/packages.txt are installed"
        return
    fi

    if [ "$(id -u)" -eq 0 ]; then
        as_root=
    elif command -v sudo >/dev/null 2>&1; then
        as_root=sudo
    else
        say "these packages are missing:$missing" >&2
        say "run this script as root, or install sudo, to install them" >&2
        exit 1
    fi

    say "installing$missing"
    # Recommends stay out: everything needed at run time is named in the list, the Mesa drivers too.
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get -q update
    # shellcheck disable=SC2086 # one word a package
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get -q install -y --no-install-recommends $packages
}

install_packages
jobs=$(nproc)

case $mode in
play)
    cmake --preset release
    cmake --build --preset release --parallel "$jobs"
    if [ -x build/handhold ]; then
        exec build/handhold
    fi
    if [ -x build/playtest ]; then
        say "build/handhold is not built yet: starting build/playtest on the boot scene instead"
        say "it takes its commands on standard input, one a line"
        exec build/playtest
    fi
    say "built, but there is nothing to play yet: neither build/handhold nor build/playtest exists" >&2
    exit 1
    ;;
test)
    cmake --preset ci
    cmake --build --preset ci --parallel "$jobs"
    ctest --preset ci
    ;;
esac
