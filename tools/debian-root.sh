#!/usr/bin/env bash
# Makes, once, a root folder of a Debian release that holds the named packages, and prints it:
#   debian-root.sh NAME RELEASE PACKAGE...     (a package ending in :i386 adds that architecture)
# It lives in the roots' cache folder outside the clone (roots.sh: korvane_cache), as NAME, which
# later runs reuse. mmdebstrap makes it in a namespace of its own, so root and an ordinary user
# alike can make it, from apt's default source. It counts as made only when its mark names every
# package asked for: a new root is made under another name and renamed when complete, and
# packages added to a made root are installed with its mark taken away first, so a run cut short
# never leaves a root that counts. A root that an earlier version made with debootstrap is used as
# it is.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: debian-root.sh NAME RELEASE PACKAGE..." >&2; exit 2; }
name=$1 release=$2
shift 2
packages=("$@")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/roots.sh"
cache=$(korvane_cache)
root=$cache/$name
wanted="${packages[*]}"
if korvane_namespaces_refused; then
    echo "debian-root: $name cannot be made without namespaces" >&2
    exit 1
fi
architectures=$(dpkg --print-architecture)
case " $wanted " in *:i386\ *) architectures+=,i386 ;; esac

install_into() { # ROOT: installs the packages into a made root
    if [[ $architectures == *,i386 ]]; then "$here/in-root.sh" "$1" dpkg --add-architecture i386 || return 1; fi
    "$here/in-root.sh" "$1" apt-get update -q &&
        DEBIAN_FRONTEND=noninteractive "$here/in-root.sh" "$1" apt-get install -y -q --no-install-recommends \
            "${packages[@]}" &&
        "$here/in-root.sh" "$1" apt-get clean
}

log=$root.log
quietly() { # runs a step with its output in the log, which is shown when the step fails
    "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "debian-root: failed; the whole log is $log" >&2; return 1; }
}

mkdir -p "$cache"
exec 9>"$root.lock"
flock 9
if [ "$(cat "$root/.complete" 2>/dev/null)" != "$wanted" ]; then
    : >"$log"
    if [ -f "$root/.complete" ]; then
        echo "debian-root: adding to $root: $wanted" >&2
        rm "$root/.complete"
        quietly install_into "$root"
        echo "$wanted" >"$root/.complete"
    else
        echo "debian-root: making $root, Debian $release with $wanted (once)" >&2
        partial=$root.partial
        # In the namespace: files of the root's own users are theirs, not this user's.
        korvane_namespace rm -rf "$partial"
        quietly korvane_namespace mmdebstrap --mode=unshare --variant=minbase --architectures="$architectures" \
            --include="$(echo "$wanted" | tr ' ' ',')" "$release" "$partial"
        echo "$wanted" >"$partial/.complete"
        korvane_namespace rm -rf "$root"
        mv "$partial" "$root"
    fi
fi
echo "$root"
