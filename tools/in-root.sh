#!/usr/bin/env bash
# Runs a command inside a root folder that debian-root.sh made, in a run of its own
# (namespaces.sh), with the project's folder at the same path: in-root.sh ROOT COMMAND [ARGS]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: in-root.sh ROOT COMMAND [ARGS]" >&2; exit 2; }
. "$(dirname "$0")/namespaces.sh"
if korvane_namespaces_refused; then
    echo "in-root: $1 cannot be entered without namespaces" >&2
    exit 1
fi
root=$1
shift
korvane_run --root "$root" -- "$@"
