#!/usr/bin/env bash
# Runs a command inside a root folder that debian-root.sh made, with the project's folder and
# /tmp lent to it at the same paths, so that both sides name every file alike; the mounts end
# with the command: in-root.sh ROOT COMMAND [ARGS]
set -euo pipefail
if [ "${1:-}" != --inside ]; then
    [ "$(id -u)" -eq 0 ] || { echo "in-root: entering a root folder needs root" >&2; exit 1; }
    exec unshare -m --propagation private "$0" --inside "$@"
fi
root=$2
shift 2
project=$(cd "$(dirname "$0")/.." && pwd)
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --bind /tmp "$root/tmp"
mkdir -p "$root$project"
mount --bind "$project" "$root$project"
exec chroot "$root" /usr/bin/env -C "$PWD" "$@"
