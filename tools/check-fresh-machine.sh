#!/usr/bin/env bash
# Checks the README's commands where nothing is installed yet: a minimal Debian 12 system in a chroot
# (debootstrap's minbase: the base system and apt, no compiler, no CMake, no git).
#
#   sudo tools/check-fresh-machine.sh [--new] play|test [DIR]
#
# DIR is the chroot; without it, chroot-bookworm beside this repository's folder. A missing DIR is
# made with debootstrap (about 30 s and 200 MB; the installed packages then take about 1.5 GB).
# --new deletes DIR first, so the packages are installed again too: that is the real fresh-machine
# check. Without it an existing chroot is reused and only the project copy is new.
#
# Each run replaces /root/handhold inside the chroot with this work tree's files as they are now,
# committed or not (no .git, no build folders), then runs `sh tools/setup.sh MODE` there as root,
# with standard input closed for `test`, as CI has it. It prints the time taken and exits with
# setup.sh's status. For developers, by hand; CI does not run it. Needs root, for chroot and mount.
set -euo pipefail

usage()
{
    echo "usage: sudo tools/check-fresh-machine.sh [--new] play|test [DIR]" >&2
    exit 2
}

new=false
if [ "${1-}" = --new ]; then
    new=true
    shift
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    usage
fi
mode=$1
case $mode in
play | test) ;;
*) usage ;;
esac

repo=$(cd "$(dirname "$0")/.." && pwd)
root=$(realpath -m "${2:-$repo/../chroot-bookworm}")

say()
{
    echo "check-fresh-machine: $*"
}

[ "$(id -u)" -eq 0 ] || { say "needs root, for chroot and mount" >&2; exit 1; }
case "$root/" in
/ | "$repo"/*) say "refusing $root: the chroot must lie outside the repository" >&2; exit 1 ;;
esac

unmount_all()
{
    # Deepest first; findmnt lists every mount at or under the chroot.
    findmnt -rn -o TARGET | awk -v r="$root" '$0 == r || index($0, r "/") == 1' | sort -r |
        while read -r target; do
            umount "$target"
        done
}
trap unmount_all EXIT

if $new && [ -e "$root" ]; then
    unmount_all
    say "deleting $root"
    rm -rf --one-file-system "$root"
fi

if [ ! -e "$root/etc/debian_version" ]; then
    if ! command -v debootstrap >/dev/null; then
        DEBIAN_FRONTEND=noninteractive apt-get -q install -y --no-install-recommends debootstrap
    fi
    say "making a minimal Debian 12 system in $root"
    debootstrap --variant=minbase bookworm "$root"
    # A freshly installed machine also follows the point releases and security updates.
    mirror=$(sed -n 's/^deb \([^ ]*\) .*/\1/p' "$root/etc/apt/sources.list" | head -n 1)
    cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
EOF
fi

say "copying $repo to $root/root/handhold"
rm -rf --one-file-system "$root/root/handhold"
mkdir -p "$root/root/handhold"
tar -C "$repo" --exclude=./.git --exclude=./build --exclude='./build-*' -cf - . |
    tar -C "$root/root/handhold" -xf -
cp -L /etc/resolv.conf "$root/etc/resolv.conf"

mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
mountpoint -q "$root/sys" || mount -t sysfs sysfs "$root/sys"
mountpoint -q "$root/dev" || mount --bind /dev "$root/dev"
mountpoint -q "$root/dev/pts" || mount --bind /dev/pts "$root/dev/pts"

say "running sh tools/setup.sh $mode inside $root"
# shellcheck disable=SC2016 # $1 is expanded by the shell inside the chroot
run=(chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" CI="${CI:-}"
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    sh -c 'cd /root/handhold && exec sh tools/setup.sh "$1"' sh "$mode")
start=$SECONDS
status=0
if [ "$mode" = test ]; then
    "${run[@]}" </dev/null || status=$?
else
    "${run[@]}" || status=$?
fi
say "setup.sh $mode exited with $status after $((SECONDS - start)) s"
exit "$status"
