#!/usr/bin/env bash
# Makes, once, a root folder of a Debian release that holds the named packages, and prints it:
#   debian-root.sh NAME RELEASE PACKAGE...     (a package ending in :i386 adds that architecture)
# It lives in a cache folder outside the clone (KORVANE_CACHE, /var/cache/korvane by default),
# as NAME, which later runs reuse. It counts as made only when its mark names every package
# asked for: a new root is made under another name and renamed when complete, and packages added
# to a made root are installed with its mark taken away first, so a run cut short never leaves a
# root that counts.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: debian-root.sh NAME RELEASE PACKAGE..." >&2; exit 2; }
name=$1 release=$2
shift 2
packages=("$@")
cache=${KORVANE_CACHE:-/var/cache/korvane}
root=$cache/$name
wanted="${packages[*]}"

install_into() { # FOLDER: installs the packages in a mount namespace whose mounts end with it
    unshare -m --propagation private bash -euo pipefail -c '
        root=$1
        shift
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        case " $* " in *:i386\ *) chroot "$root" dpkg --add-architecture i386 ;; esac
        chroot "$root" apt-get update -q
        DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -q --no-install-recommends "$@"
        chroot "$root" apt-get clean
    ' sh "$1" "${packages[@]}"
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
        rm -rf "$partial"
        quietly debootstrap --variant=minbase "$release" "$partial" http://deb.debian.org/debian
        quietly install_into "$partial"
        echo "$wanted" >"$partial/.complete"
        rm -rf "$root"
        mv "$partial" "$root"
    fi
fi
echo "$root"
