#!/usr/bin/env bash
# Runs a command of this machine with Wine 8 (Debian 12's) or Wine 10 (Debian 13's):
#   with-wine.sh 8|10 COMMAND [ARGS]
# The machine's own Wine where it is that one; the other lives in a root folder of its own
# (debian-root.sh makes it once), which each Wine program enters with the project's folder and
# /tmp at the same paths (wine-env.sh). The command runs in a run of its own (namespaces.sh): a
# /tmp, a network and processes of its own, so that two runs side by side share no X server's
# lock or socket and no Wine server's folder, and every process that it started ends with it,
# whether it ends, is interrupted or is killed. Where this user may have no namespaces, the
# machine's Wine runs without them and the other cannot run.
set -euo pipefail
version=${1:-}
shift || true
case $version in
    8) release=bookworm ;;
    10) release=trixie ;;
    *) echo "usage: with-wine.sh 8|10 COMMAND [ARGS]" >&2; exit 2 ;;
esac
[ $# -gt 0 ] || { echo "usage: with-wine.sh 8|10 COMMAND [ARGS]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
# The machine's Wine, whatever run this is called from.
unset KORVANE_WINE_ROOT
. "$here/presets.sh"
. "$here/wine-env.sh"
# The machine's display is not reached from the run's network: every world takes an X server of its own.
wine=(--unsetenv DISPLAY)
if [ "$(korvane_wine_major)" != "$version" ]; then
    arch=$(korvane_processor)
    packages=(wine wine64 fonts-wine tigervnc-standalone-server)
    # 32-bit programs need Wine's 32-bit half, which only runs where the kernel starts 32-bit programs.
    [ "$arch" = i686 ] && packages+=(wine32:i386)
    wine+=(--setenv KORVANE_WINE_ROOT "$("$here/debian-root.sh" "$release-wine$version-$arch" "$release" "${packages[@]}")")
elif korvane_namespaces_refused; then
    echo "with-wine: the machine's Wine $version runs without namespaces of its own" >&2
    exec "$@"
fi
korvane_run "${wine[@]}" -- "$@"
