#!/usr/bin/env bash
# Runs a command inside a root folder that debian-root.sh made, in namespaces of its own
# (roots.sh), with the project's folder and /tmp lent to it at the same paths, so that both sides
# name every file alike; the mounts end with the command: in-root.sh ROOT COMMAND [ARGS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/roots.sh"
if [ "${1:-}" != --inside ]; then
    [ $# -ge 2 ] || { echo "usage: in-root.sh ROOT COMMAND [ARGS]" >&2; exit 2; }
    if korvane_namespaces_refused; then
        echo "in-root: $1 cannot be entered without namespaces" >&2
        exit 1
    fi
    korvane_namespace "$0" --inside "$@"
    exit
fi
root=$2
shift 2
korvane_lend_root "$root"
korvane_chroot "$root" "$@"
