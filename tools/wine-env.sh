# Sourced: the build folder of this machine and its private Wine world.
#   korvane_build  the build folder (build/i686 or build/x86_64)
#   WINEPREFIX, HOME  inside it, so that nothing touches the real home
#   korvane_wine   the Wine loader that runs what the build makes
korvane_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Wine runs 32-bit programs through a 32-bit Linux loader. Where the kernel cannot start such
# programs ("Exec format error"), the same sources are built for x86_64 and run by 64-bit Wine.
if [ -z "${KORVANE_ARCH:-}" ]; then
    if /usr/lib/wine/wine --version >/dev/null 2>&1; then KORVANE_ARCH=i686; else KORVANE_ARCH=x86_64; fi
fi
korvane_build=${KORVANE_BUILD:-$korvane_root/build/$KORVANE_ARCH}
if [ "$KORVANE_ARCH" = i686 ]; then
    korvane_wine=/usr/lib/wine/wine
else
    korvane_wine=/usr/lib/wine/wine64
    export WINELOADER=$korvane_wine
fi

export WINEPREFIX=$korvane_build/wine/prefix
export HOME=$korvane_build/wine/home
export WINEDEBUG=-all
# No Mono or Gecko installer: there is no network, and nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="

# The shipped launcher: the 32-bit build with the win32 thread model, which needs no thread
# library. Where 32-bit programs run, it is the launcher that the demo, the tests and the
# benchmark run; elsewhere they run this machine's build of the same sources.
korvane_product=$korvane_root/build/product/KorvaneLauncher.exe
if [ "$KORVANE_ARCH" = i686 ]; then
    korvane_launcher=$korvane_product
else
    korvane_launcher=$korvane_build/KorvaneLauncher.exe
fi

korvane_build_product() {
    local folder=$korvane_root/build/product
    # A folder configured with the other thread model holds the other compiler.
    grep -qs 'KORVANE_THREAD_MODEL:STRING=win32' "$folder/CMakeCache.txt" || rm -rf "$folder"
    korvane_configure "$folder" i686 -DKORVANE_THREAD_MODEL=win32 -DBUILD_TESTING=OFF
    cmake --build "$folder" -j2 --target KorvaneLauncher
}

korvane_configure() { # $1 = build folder, $2 = processor, then further CMake settings
    local folder=$1 arch=$2
    shift 2
    cmake -S "$korvane_root" -B "$folder" -DCMAKE_TOOLCHAIN_FILE="$korvane_root/cmake/mingw.cmake" \
        -DKORVANE_ARCH="$arch" "$@" >/dev/null
}

korvane_prefix() {
    mkdir -p "$HOME" "$WINEPREFIX"
    (
        flock 9
        [ -f "$WINEPREFIX/.ready" ] && exit 0
        "$korvane_wine" wineboot -i >/dev/null 2>&1
        /usr/lib/wine/wineserver -w
        # With the "System" bitmap font the window's text measures 16 pixels, as it does on Windows;
        # Marlett draws the caption buttons.
        cp /usr/share/wine/fonts/vgasys.fon /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
        # Wine draws the windows' frames itself: Xvfb has no window manager to draw them.
        "$korvane_wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        /usr/lib/wine/wineserver -w
        touch "$WINEPREFIX/.ready"
    ) 9>"$WINEPREFIX.lock"
}

korvane_xvfb_pid=""
korvane_display() { # starts Xvfb on a free display when there is none
    [ -n "${DISPLAY:-}" ] && return 0
    korvane_own_display 1280x1024
}

korvane_own_display() { # starts an Xvfb of this script's own: SIZE [XVFB ARGUMENTS]
    local size=$1 n=90
    shift
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp "$@" >/dev/null 2>&1 &
    korvane_xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && return 0; sleep 0.1; done
    echo "Xvfb did not start" >&2
    return 1
}

korvane_stop() { # ends this prefix's Wine server and the Xvfb started here, nothing else
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    if [ -n "$korvane_xvfb_pid" ]; then
        kill "$korvane_xvfb_pid" 2>/dev/null || true
        wait "$korvane_xvfb_pid" 2>/dev/null || true
    fi
}
