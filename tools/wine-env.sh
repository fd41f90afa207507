# Sourced: the private Wine world of a tests' build folder (its prefix, its home and its display).
# Sourcing changes nothing; entering a world exports Wine's settings into the shell that enters.
#   korvane_enter_wine_world FOLDER [display]
#                   WINEPREFIX and HOME inside FOLDER, the Wine loader for its processor and the
#                   display of its world, when it runs. "display" names the display tests' world
#                   beside it, whose X server is always TigerVNC's of its own: a VNC client (the
#                   display tests' set-desktop-layout) sets its monitors through the socket
#                   $korvane_world/vnc.socket
#   korvane_start_wine_world FOLDER [display]
#                   enters it, takes an X server of its own (Xvfb where there is no display) and
#                   makes the prefix, once
#   korvane_end_wine_world FOLDER [display]
#                   ends the world's Wine server and its own X server, nothing else
#   korvane_wine, korvane_wineserver run the Wine loader and server in use
#   korvane_wine_major  the major version of the Wine in use (8 is Debian 12's, 10 Debian 13's)
# Wine's debug channels are off; KORVANE_DEBUG sets them (WINEDEBUG's form: warn+seh shows what the
# programs write with OutputDebugString).
# The Wine in use is the machine's, or the one in the Debian root KORVANE_WINE_ROOT (with-wine.sh
# sets it), which each of its programs enters. A world lives in a folder named by its Wine's major
# version.
. "$(dirname "${BASH_SOURCE[0]}")/namespaces.sh"
korvane_wine_root=${KORVANE_WINE_ROOT:-}
korvane_wine_fonts=$korvane_wine_root/usr/share/wine/fonts
# bubblewrap's options that change what the Wine in use sees (the display tests hide a font by one).
korvane_wine_view=()

# korvane_wine_command PROGRAM [ARGS]: sets korvane_command to the command that runs a program of
# the Wine in use in the current folder, as one process that ends the program when it ends.
korvane_wine_command() {
    if [ -n "$korvane_wine_root" ]; then
        korvane_root_view "$korvane_wine_root" --bind /tmp /tmp
    elif [ ${#korvane_wine_view[@]} -gt 0 ]; then
        korvane_view=(--dev-bind / /)
    else
        korvane_command=("$@")
        return
    fi
    # Not a PID namespace of its own: the Wine server signals its programs' threads by their ids.
    korvane_command=(bwrap "${korvane_view[@]}" "${korvane_wine_view[@]}" --die-with-parent --chdir "$PWD" -- "$@")
}
korvane_run_in_folder() { korvane_wine_command "$@" && "${korvane_command[@]}"; }
korvane_loader=/usr/lib/wine/wine
korvane_wine() { korvane_run_in_folder "$korvane_loader" "$@"; }
korvane_wineserver() { korvane_run_in_folder /usr/lib/wine/wineserver "$@"; }
korvane_wine_major() { dpkg-query --admindir="$korvane_wine_root/var/lib/dpkg" -W -f '${Version}' wine | cut -d. -f1; }

korvane_enter_wine_world() {
    local folder
    folder=$(cd "$1" && pwd) # Wine takes no relative prefix
    korvane_world=$folder/wine$(korvane_wine_major)${2:+-$2}
    # The folder's programs are 32-bit (the shipped launcher's processor) or x86_64 (its twin's).
    if [ "$(sed -n 's/^KORVANE_ARCH:[A-Z]*=//p' "$folder/CMakeCache.txt")" = x86_64 ]; then
        korvane_loader=/usr/lib/wine/wine64
        export WINELOADER=$korvane_loader
    fi
    export WINEPREFIX=$korvane_world/prefix HOME=$korvane_world/home WINEDEBUG=${KORVANE_DEBUG:--all}
    # No Mono or Gecko installer: there is no network, and nothing here needs them.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    if [ -f "$korvane_world/display" ]; then
        DISPLAY=$(cat "$korvane_world/display")
        export DISPLAY
    fi
}

korvane_start_wine_world() {
    local desk=${DISPLAY:-}
    korvane_end_wine_world "$@" # what a run that was cut short left running
    korvane_enter_wine_world "$@"
    mkdir -p "$HOME" "$WINEPREFIX"
    # Every Wine process of the run shares one display, the prefix's own set-up included.
    if [ "${2:-}" = display ]; then
        korvane_start_vnc_server || return 1
    elif [ -n "$desk" ]; then
        export DISPLAY=$desk
    else
        korvane_start_x_server "$korvane_world/x-server.log" Xvfb -screen 0 1280x1024x24 -nolisten tcp || return 1
    fi
    [ -n "${DISPLAY:-}" ] || export DISPLAY=":$korvane_x_display"
    echo "$DISPLAY" >"$korvane_world/display"
    korvane_prefix
}

korvane_start_vnc_server() {
    local socket=$korvane_world/vnc.socket log=$korvane_world/x-server.log
    rm -f "$socket"
    korvane_wine_command Xtigervnc -geometry 1920x1080 -depth 24 \
        -SecurityTypes None -rfbport -1 -rfbunixpath "$socket" -nolisten tcp -noreset
    korvane_start_x_server "$log" "${korvane_command[@]}" || return 1
    export DISPLAY=":$korvane_x_display"
    # Slower than the display's own socket where its files are not yet in memory.
    for _ in $(seq 300); do [ -S "$socket" ] && return 0; sleep 0.1; done
    echo "TigerVNC's X server opened no $socket; it said:" >&2
    cat "$log" >&2
    return 1
}

# The id of the Wine server that serves this world's prefix, found by the prefix in its
# environment.
korvane_world_server() {
    local environment pid
    for environment in /proc/[0-9]*/environ; do
        pid=${environment#/proc/}
        pid=${pid%/environ}
        case $(readlink "/proc/$pid/exe" 2>/dev/null) in */wineserver*) ;; *) continue ;; esac
        if tr '\0' '\n' <"$environment" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
            echo "$pid"
        fi
    done
}

korvane_end_wine_world() {
    korvane_enter_wine_world "$@"
    korvane_wineserver -k 2>/dev/null || true
    local pid
    pid=$(cat "$korvane_world/x-server" 2>/dev/null) || pid=""
    # Only the X server that the world started, and only while that id is still one (or the
    # bubblewrap that runs it in the Wine's root).
    if [ -n "$pid" ] && tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | grep -qxE 'Xvfb|Xtigervnc'; then
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -f "$korvane_world/x-server" "$korvane_world/display"
    unset DISPLAY
}

# Waits until the prefix's Wine server has ended with its last program, two minutes at most: once,
# making a new prefix under Wine 8 while two cores were kept busy, the system processes that
# wineboot brings up (services.exe, explorer.exe and the rest) stayed with the server after
# wineboot had ended, and the wait never ended. The server is then ended, with them.
korvane_settle_wine_server() {
    korvane_run_in_folder timeout 120 /usr/lib/wine/wineserver -w || korvane_wineserver -k
}

korvane_prefix() { # makes the prefix of WINEPREFIX, once
    mkdir -p "$HOME" "$WINEPREFIX"
    (
        flock 9
        [ -f "$WINEPREFIX/.ready" ] && exit 0
        korvane_wine wineboot -i >/dev/null 2>&1
        korvane_settle_wine_server
        # With the "System" bitmap font the window's text measures 16 pixels, as it does on Windows;
        # Marlett draws the caption buttons.
        cp "$korvane_wine_fonts/vgasys.fon" "$korvane_wine_fonts/marlett.ttf" "$WINEPREFIX/drive_c/windows/Fonts/"
        # Wine draws the windows' frames itself: Xvfb has no window manager to draw them.
        korvane_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        korvane_settle_wine_server
        touch "$WINEPREFIX/.ready"
    ) 9>"$WINEPREFIX.lock"
}

# Starts the world's own X server in the background, its id in korvane_x_pid and in the world's
# file x-server, and sets korvane_x_display to its number once it takes connections. The server
# takes the first free number itself, by its lock file, so that two servers started at the same
# moment never choose the same one (a number that looked free was once taken by another server
# before this one could start on it):
#   korvane_start_x_server LOG COMMAND [ARGS...]
korvane_start_x_server() {
    local log=$1 number
    shift
    number=$(mktemp)
    # Nothing of the caller's stays open in it: the server outlives the process that starts it.
    "$@" -displayfd 3 3>"$number" </dev/null >"$log" 2>&1 &
    korvane_x_pid=$!
    echo "$korvane_x_pid" >"$korvane_world/x-server"
    for _ in $(seq 300); do
        [ -s "$number" ] && break
        kill -0 "$korvane_x_pid" 2>/dev/null || break
        sleep 0.1
    done
    korvane_x_display=$(tr -dc 0-9 <"$number")
    rm -f "$number"
    if [ -z "$korvane_x_display" ]; then
        kill "$korvane_x_pid" 2>/dev/null || true
        echo "the X server ($*) did not start; it said:" >&2
        cat "$log" >&2
        return 1
    fi
}
