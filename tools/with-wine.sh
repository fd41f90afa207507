#!/usr/bin/env bash
# Runs a command of this machine with Wine 8 (Debian 12's) or Wine 10 (Debian 13's):
#   with-wine.sh 8|10 COMMAND [ARGS]
# The machine's own Wine where it is that one; the other lives in a root folder of its own
# (debian-root.sh makes it once), which is lent the project's folder and /tmp at the same paths,
# so both sides name every file alike. The command runs in namespaces of its own (roots.sh) with
# a /tmp of its own, a network of its own and processes of their own, so that two runs side by
# side share no X server's lock or socket and no Wine server's folder; its mounts end with it, and
# every process that it started ends with it, whether it ends, is interrupted or is killed. Where this user may have no
# namespaces, the machine's Wine runs without them and the other cannot run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/roots.sh"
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
    root=""
    if [ "$(korvane_wine_major)" != "$version" ]; then
        arch=$(korvane_processor)
        packages=(wine wine64 fonts-wine tigervnc-standalone-server)
        # 32-bit programs need Wine's 32-bit half, which only runs where the kernel starts 32-bit programs.
        [ "$arch" = i686 ] && packages+=(wine32:i386)
        root=$("$here/debian-root.sh" "$release-wine$version-$arch" "$release" "${packages[@]}")
    elif korvane_namespaces_refused; then
        echo "with-wine: the machine's Wine $version runs without namespaces of its own" >&2
        exec "$@"
    fi
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/korvane-run.XXXXXX")
    trap 'rm -rf "$tmp"' EXIT
    status=0
    korvane_namespace --run "$0" --inside "$tmp" "$root" "$version" "$@" || status=$?
    exit $status
fi
tmp=$2 root=$3 version=$4
shift 4
# What the run needs of the machine's /tmp (a clone there, a root) goes along into its own.
kept=("$korvane_project" "$root")
[[ $PWD/ == "$korvane_project"/* ]] || kept+=("$PWD")
for folder in "${kept[@]}"; do
    case $folder in
        /tmp/*) mkdir -p "$tmp${folder#/tmp}" && mount --rbind "$folder" "$tmp${folder#/tmp}" ;;
    esac
done
mount --rbind "$tmp" /tmp
# The machine's display is not reached from this network: every world takes an X server of its own.
unset DISPLAY
# What the run mounts ends with it.
export KORVANE_OWN_MOUNTS=yes
if [ -n "$root" ]; then
    korvane_lend_root "$root"
    export KORVANE_WINE_ROOT=$root KORVANE_WINE_NAME=wine$version
fi
# The working folder as the new mounts show it.
cd "$PWD"
# Not exec: this shell is the run's first process, which takes in the processes that their
# parents leave (Wine's server, its system processes, the X servers) and reaps them as they end.
# Interrupted, it ends them all at once, whatever each makes of the signal. "<&0": a background
# job's input would be /dev/null.
"$@" <&0 &
trap 'echo "with-wine: interrupted" >&2; kill -KILL -1; exit 130' INT TERM
wait $!
