#!/usr/bin/env bash
# Runs a command of this machine with Wine 8 (Debian 12's) or Wine 10 (Debian 13's):
#   with-wine.sh 8|10 COMMAND [ARGS]
# The machine's own Wine where it is that one; the other lives in a root folder of its own
# (debian-root.sh makes it once). The project's folder and /tmp are lent to that root at the same
# paths, so both sides name every file alike. The command then runs in a network namespace of its
# own, where the X servers it starts (abstract sockets) never meet the host's, and in a mount
# namespace whose mounts end with it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" != --inside ]; then
    version=${1:-}
    shift || true
    case $version in
        8) release=bookworm ;;
        10) release=trixie ;;
        *) echo "usage: with-wine.sh 8|10 COMMAND [ARGS]" >&2; exit 2 ;;
    esac
    [ $# -gt 0 ] || { echo "usage: with-wine.sh 8|10 COMMAND [ARGS]" >&2; exit 2; }
    . "$here/presets.sh"
    . "$here/wine-env.sh"
    [ "$(korvane_wine_major)" != "$version" ] || exec "$@"
    if [ "$(id -u)" -ne 0 ]; then
        echo "with-wine: Wine $version is not this machine's; making its root and namespaces needs root" >&2
        exit 1
    fi
    arch=$(korvane_processor)
    packages=(wine wine64 fonts-wine tigervnc-standalone-server)
    # 32-bit programs need Wine's 32-bit half, which only runs where the kernel starts 32-bit programs.
    [ "$arch" = i686 ] && packages+=(wine32:i386)
    root=$("$here/debian-root.sh" "$release-wine$version-$arch" "$release" "${packages[@]}")
    exec unshare -m -n --propagation private "$0" --inside "$root" "$version" "$@"
fi
root=$2 version=$3
shift 3
project=$(cd "$here/.." && pwd)
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --bind /tmp "$root/tmp"
# Shared, so that what is mounted below the project later (the tests' small disk) shows in the
# root as well.
mount --bind "$project" "$project"
mount --make-shared "$project"
mkdir -p "$root$project"
mount --bind "$project" "$root$project"
export KORVANE_WINE_ROOT=$root KORVANE_WINE_NAME=wine$version
# The working folder as the new mounts show it.
cd "$PWD"
exec "$@"
