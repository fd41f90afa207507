#!/usr/bin/env bash
# Makes, once, a root folder of a Debian release that holds the named packages, and prints it:
#   debian-root.sh NAME RELEASE PACKAGE...     (a package ending in :i386 adds that architecture)
# It lives in the roots' cache folder outside the clone (namespaces.sh: korvane_cache) as NAME-KEY,
# KEY being made from its release, architectures and packages, which later runs reuse. mmdebstrap
# makes it whole in one go, in a namespace of its own, so root and an ordinary user alike can make
# it, from apt's default source; nothing is installed into it afterwards. A root is made under
# another name and renamed when complete, so a run cut short never leaves one that counts. Once
# a root of a new list is made, the roots of the name's earlier lists go.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: debian-root.sh NAME RELEASE PACKAGE..." >&2; exit 2; }
name=$1 release=$2
shift 2
packages=("$@")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/namespaces.sh"
cache=$(korvane_cache)
if korvane_namespaces_refused; then
    echo "debian-root: $name cannot be made without namespaces" >&2
    exit 1
fi
architectures=$(dpkg --print-architecture)
case " ${packages[*]} " in *:i386\ *) architectures+=,i386 ;; esac
key=$(printf '%s\n' "$release" "$architectures" "${packages[@]}" | sha256sum | cut -c1-12)
root=$cache/$name-$key
log=$root.log

mkdir -p "$cache"
exec 9>"$cache/$name.lock"
flock 9
if [ ! -f "$root/.complete" ]; then
    echo "debian-root: making $root, Debian $release ($architectures) with ${packages[*]} (once)" >&2
    partial=$root.partial
    # In the namespace: files of the root's own users are theirs, not this user's.
    korvane_namespace rm -rf "$partial"
    korvane_namespace mmdebstrap --mode=unshare --variant=minbase --architectures="$architectures" \
        --include="$(IFS=,; echo "${packages[*]}")" "$release" "$partial" >"$log" 2>&1 ||
        { tail -n 40 "$log" >&2; echo "debian-root: failed; the whole log is $log" >&2; exit 1; }
    touch "$partial/.complete"
    mv "$partial" "$root"
    # The name's roots of other lists, and the one of the name alone that earlier versions made.
    for old in "$cache/$name" "$cache/$name"-????????????*; do
        if [ "$old" != "$root" ] && [ -d "$old" ]; then
            korvane_namespace rm -rf "$old"
            rm -f "$old.log"
        fi
    done
fi
echo "$root"
