# Sourced: the build folders of this machine and its private Wine world.
#   korvane_build     the tests' build folder (build/i686 or build/x86_64)
#   korvane_product, korvane_twin  the shipped launcher and its twin for x86_64
#   korvane_launcher  the one of them that the tests, the demo and the benchmark run
#   WINEPREFIX, HOME  inside the build folder, so that nothing touches the real home
#   korvane_wine, korvane_wineserver  run the Wine loader and server in use
# The Wine in use is the machine's, or the one in the folder KORVANE_WINE_ROOT
# (with-wine10.sh sets it), whose prefix lives in its own folder, KORVANE_WINE_NAME.
korvane_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Wine runs 32-bit programs through a 32-bit Linux loader. Where the kernel cannot start such
# programs ("Exec format error"), the same sources are built for x86_64 and run by 64-bit Wine.
if [ -z "${KORVANE_ARCH:-}" ]; then
    if /usr/lib/wine/wine --version >/dev/null 2>&1; then KORVANE_ARCH=i686; else KORVANE_ARCH=x86_64; fi
fi
korvane_build=${KORVANE_BUILD:-$korvane_root/build/$KORVANE_ARCH}
if [ "$KORVANE_ARCH" = i686 ]; then
    korvane_loader=/usr/lib/wine/wine
else
    korvane_loader=/usr/lib/wine/wine64
    export WINELOADER=$korvane_loader
fi

korvane_wine_root=${KORVANE_WINE_ROOT:-}
korvane_wine_fonts=$korvane_wine_root/usr/share/wine/fonts
export WINEPREFIX=$korvane_build/${KORVANE_WINE_NAME:-wine}/prefix
export HOME=$korvane_build/${KORVANE_WINE_NAME:-wine}/home
export WINEDEBUG=-all
# No Mono or Gecko installer: there is no network, and nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="

# The command that enters the Wine root (nothing for the machine's Wine), as one process whose id
# is the program's own, so that a server started in the background can be ended by it; a program
# started through it alone starts in the root's /:
#   "${korvane_root_entry[@]}" PROGRAM
korvane_root_entry=()
[ -z "$korvane_wine_root" ] || korvane_root_entry=(unshare --root="$korvane_wine_root")
korvane_run_in_folder() { # runs a program of the Wine in use, in the current folder
    if [ -n "$korvane_wine_root" ]; then
        "${korvane_root_entry[@]}" --wd="$PWD" "$@"
    else
        "$@"
    fi
}
korvane_wine() { korvane_run_in_folder "$korvane_loader" "$@"; }
korvane_wineserver() { korvane_run_in_folder /usr/lib/wine/wineserver "$@"; }

# The shipped launcher is the 32-bit build with the win32 thread model, which needs no thread
# library. Where 32-bit programs run, it is the launcher that the demo, the tests and the
# benchmark run; elsewhere they run its twin, built the same way for x86_64.
korvane_product=$korvane_root/build/product/KorvaneLauncher.exe
korvane_twin=$korvane_root/build/product-x86_64/KorvaneLauncher.exe
if [ "$KORVANE_ARCH" = i686 ]; then korvane_launcher=$korvane_product; else korvane_launcher=$korvane_twin; fi

korvane_configure() { # $1 = preset, then further CMake settings
    cmake -S "$korvane_root" --preset "$@" >/dev/null
}

korvane_build_product() { # the shipped launcher and its twin
    local preset
    for preset in product product-x86_64; do
        korvane_configure "$preset"
        cmake --build --preset "$preset" -j2
    done
}

korvane_build_tests() { # the tests' build of this machine: [-DSETTING=VALUE ...] [TARGET ...]
    local argument settings=() targets=()
    for argument; do
        case $argument in
            -D*) settings+=("$argument") ;;
            *) targets+=(--target "$argument") ;;
        esac
    done
    korvane_configure "tests-$KORVANE_ARCH" -DKORVANE_LAUNCHER="$korvane_launcher" "${settings[@]}"
    cmake --build --preset "tests-$KORVANE_ARCH" -j2 "${targets[@]}"
}

korvane_prefix() {
    mkdir -p "$HOME" "$WINEPREFIX"
    (
        flock 9
        [ -f "$WINEPREFIX/.ready" ] && exit 0
        korvane_wine wineboot -i >/dev/null 2>&1
        korvane_wineserver -w
        # With the "System" bitmap font the window's text measures 16 pixels, as it does on Windows;
        # Marlett draws the caption buttons.
        cp "$korvane_wine_fonts/vgasys.fon" "$korvane_wine_fonts/marlett.ttf" "$WINEPREFIX/drive_c/windows/Fonts/"
        # Wine draws the windows' frames itself: Xvfb has no window manager to draw them.
        korvane_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        korvane_wineserver -w
        touch "$WINEPREFIX/.ready"
    ) 9>"$WINEPREFIX.lock"
}

korvane_x_pid=""
korvane_display() { # starts Xvfb on a free display when there is none
    [ -n "${DISPLAY:-}" ] && return 0
    korvane_own_display 1280x1024
}

korvane_free_display() { # prints the number of a display that no X server holds
    local n=90
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    echo "$n"
}

korvane_wait_display() { # waits for the X server of display $1 to take connections
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$1" ] && return 0; sleep 0.1; done
    echo "the X server of display :$1 did not start" >&2
    return 1
}

korvane_own_display() { # starts an Xvfb of this script's own: SIZE [XVFB ARGUMENTS]
    local size=$1 n
    shift
    n=$(korvane_free_display)
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp "$@" >/dev/null 2>&1 &
    korvane_x_pid=$!
    export DISPLAY=":$n"
    korvane_wait_display "$n"
}

korvane_stop() { # ends this prefix's Wine server and the X server started here, nothing else
    korvane_wineserver -k 2>/dev/null || true
    if [ -n "$korvane_x_pid" ]; then
        kill "$korvane_x_pid" 2>/dev/null || true
        wait "$korvane_x_pid" 2>/dev/null || true
    fi
}
