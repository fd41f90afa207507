#!/usr/bin/env bash
# Runs a command of this machine with Wine 10 from Debian 13 in place of the machine's Wine:
#   with-wine10.sh COMMAND [ARGS]
# Wine 10 lives in a root folder of its own (wine10-root.sh makes it once). The project's folder
# and /tmp are lent to that root at the same paths, so both sides name every file alike. The
# command runs in a network namespace of its own, where the X servers it starts (abstract
# sockets) never meet the host's, and in a mount namespace whose mounts end with it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" != --inside ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "with-wine10: making the root and its namespaces needs root; KORVANE_WINES=8 runs the tests under the machine's Wine alone" >&2
        exit 1
    fi
    root=$("$here/wine10-root.sh" "$(. "$here/presets.sh" && korvane_processor)")
    exec unshare -m -n --propagation private "$0" --inside "$root" "$@"
fi
root=$2
shift 2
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
export KORVANE_WINE_ROOT=$root KORVANE_WINE_NAME=wine10
# The working folder as the new mounts show it.
cd "$PWD"
exec "$@"
