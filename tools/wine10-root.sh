#!/usr/bin/env bash
# Makes, once, a Debian 13 (trixie) root that holds Wine 10 and the X server the display tests
# use with it, and prints its folder: wine10-root.sh i686|x86_64
# It lives in a cache folder outside the clone (KORVANE_CACHE, /var/cache/korvane by default),
# which later runs reuse. It counts as made only when its mark names every package below: a new
# root is made under another name and renamed when complete, and packages added to a made root
# are installed with its mark taken away first, so a run cut short never leaves a root that counts.
set -euo pipefail
arch=$1
cache=${KORVANE_CACHE:-/var/cache/korvane}
root=$cache/trixie-wine10-$arch
packages=(wine wine64 fonts-wine tigervnc-standalone-server)
# 32-bit programs need Wine's 32-bit half, which only runs where the kernel starts 32-bit programs.
[ "$arch" = i686 ] && packages+=(wine32:i386)
wanted="${packages[*]}"

install_into() { # FOLDER: installs the packages in a mount namespace whose mounts end with it
    unshare -m --propagation private bash -euo pipefail -c '
        root=$1 arch=$2
        shift 2
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        if [ "$arch" = i686 ]; then chroot "$root" dpkg --add-architecture i386; fi
        chroot "$root" apt-get update -q
        DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -q --no-install-recommends "$@"
        chroot "$root" apt-get clean
    ' sh "$1" "$arch" "${packages[@]}"
}

log=$root.log
quietly() { # runs a step with its output in the log, which is shown when the step fails
    "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "wine10-root: failed; the whole log is $log" >&2; return 1; }
}

mkdir -p "$cache"
exec 9>"$root.lock"
flock 9
if [ "$(cat "$root/.complete" 2>/dev/null)" != "$wanted" ]; then
    : >"$log"
    if [ -f "$root/.complete" ]; then
        echo "wine10-root: adding to $root: $wanted" >&2
        rm "$root/.complete"
        quietly install_into "$root"
        echo "$wanted" >"$root/.complete"
    else
        echo "wine10-root: making $root (once; about 600 MB to download)" >&2
        partial=$root.partial
        rm -rf "$partial"
        quietly debootstrap --variant=minbase trixie "$partial" http://deb.debian.org/debian
        quietly install_into "$partial"
        echo "$wanted" >"$partial/.complete"
        rm -rf "$root"
        mv "$partial" "$root"
    fi
fi
echo "$root"
