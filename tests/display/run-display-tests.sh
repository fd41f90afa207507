#!/usr/bin/env bash
# Runs the window-on-screen tests once for each monitor layout, once for each "System" font
# and screen density, and once for each of these on small screens with a panel, in the display
# tests' Wine world, which it starts and ends (on TigerVNC's X server, with a prefix of its own),
# so that nothing the other tests use is touched:
#   run-display-tests.sh FOLDER TOOLS DISPLAY_TESTS LAUNCHER GAME [SCREENSHOT_FOLDER]
# FOLDER is the tests' build folder; TOOLS is the host's folder of the X tools set-desktop-layout
# and set-work-area.
# With a screenshot folder it also saves the window at 144 DPI with the TrueType "System", on
# the diagonal layout, at 192 DPI on an 800x600 screen with a panel, and in high contrast.
set -euo pipefail
folder=$1 tools=$2 tests=$3 launcher=$4 game=$5 shots=${6:-}
[ -z "$shots" ] || mkdir -p "$shots"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tools/wine-env.sh"
# Wine 10 also finds the bitmap font in its own fonts folder, Wine 8 only in the prefix's: its
# programs are shown an empty file there while the TrueType substitute is tested. Showing the
# machine's Wine a file of its own takes a mount namespace, which only root may make by itself.
own_font=no
[ "$(korvane_wine_major)" -lt 10 ] || own_font=yes
if [ "$own_font" = yes ] && [ -z "$korvane_wine_root" ] && [ "$(id -u)" -ne 0 ]; then
    echo "run-display-tests: under the machine's Wine 10, run them through tools/with-wine.sh 10" >&2
    exit 1
fi
trap 'korvane_end_wine_world "$folder" display' EXIT
korvane_start_wine_world "$folder" display
fonts=$WINEPREFIX/drive_c/windows/Fonts
vnc_socket=$korvane_world/vnc.socket

wine() { korvane_wine "$@"; }
restart() { korvane_wineserver -k 2>/dev/null || true; }

# The monitors are the RandR outputs of TigerVNC's X server, which it makes as a VNC viewer with
# several screens asks (set-desktop-layout); Wine 10 sees several monitors on no other server
# here. Under Wine 10 it is the Wine root's TigerVNC (1.15): on Debian 12's (1.12) Wine 10 sees one.
# A panel's work area is the root window's _NET_WORKAREA (set-work-area), which Wine reads when
# its server starts.
layout_tool=$tools/set-desktop-layout
work_area_tool=$tools/set-work-area

failures=0
results=()

declare -A high_contrast=([ButtonFace]="0 0 0" [ButtonText]="255 255 255" [Window]="0 0 0" [WindowText]="255 255 0")
borrowed_colours=$WINEPREFIX.borrowed-colours
scheme_colour() { # NAME: the colour that the prefix's scheme gives NAME, as "R G B"
    wine reg query 'HKCU\Control Panel\Colors' /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name { print $3, $4, $5 }'
}
set_scheme_colour() { # NAME "R G B"
    wine reg add 'HKCU\Control Panel\Colors' /v "$1" /d "$2" /f >/dev/null 2>&1
}
give_colours_back() {
    [ -f "$borrowed_colours" ] || return 0
    local colour value
    while read -r colour value; do set_scheme_colour "$colour" "$value"; done <"$borrowed_colours"
    rm -f "$borrowed_colours"
}
give_colours_back

# monitors WIDTHxHEIGHT+X+Y ...: the first is the primary one.
monitors() {
    "$layout_tool" "$vnc_socket" "$@"
    # Otherwise Wine takes the output at 0,0 for the primary one.
    local output
    output=$(xrandr --listmonitors | awk -v want="$1" 'NR > 1 {
        geometry = $3; gsub(/\/[0-9]+/, "", geometry); if (geometry == want) print $NF }')
    xrandr --output "$output" --primary
}

wine_font=$korvane_wine_fonts/vgasys.fon
hide_wine_font() {
    [ "$own_font" = no ] || korvane_wine_view=(--ro-bind /dev/null "${wine_font#"$korvane_wine_root"}")
}
show_wine_font() { korvane_wine_view=(); }

density() { # DPI, with the "System" bitmap font when $2 is bitmap, else its TrueType substitute
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    if [ "$2" = bitmap ]; then
        show_wine_font
        cp "$wine_font" "$fonts/"
    else
        rm -f "$fonts/vgasys.fon"
        hide_wine_font
    fi
}

record() { # ROW STATUS OUTPUT: the row's result, from the test's exit status and output
    local output=$3 status=$2
    local figures
    figures=$(grep -E '^(window at|text height|button face)' <<<"$output" || true)
    if [ $status -eq 0 ] && grep -q '\[  PASSED  \] 1 test' <<<"$output"; then
        results+=("pass  $1: $figures")
    else
        results+=("FAIL  $1: $figures")
        failures=$((failures + 1))
        printf '%s\n' "$output" | grep -vE '^\[ *(RUN|OK) *\]' >&2
    fi
}

run() { # ROW TEST
    restart
    local output status=0
    output=$(wine "$tests" "$launcher" "$game" --gtest_filter="WindowOnScreen.$2" 2>&1) || status=$?
    record "$1" $status "$output"
}

# ROW TEST MONITORS...: the monitors change to the layout given once the test signals that an
# error box stands open (the test says how).
run_changing_monitors() {
    restart
    local row=$1 test=$2 status=0 signals=$korvane_world/display-signals log=$korvane_world/display-test.log
    shift 2
    rm -rf "$signals"
    mkdir -p "$signals"
    KORVANE_SIGNALS=$signals wine "$tests" "$launcher" "$game" --gtest_filter="WindowOnScreen.$test" >"$log" 2>&1 &
    local test_pid=$!
    for _ in $(seq 300); do
        [ -e "$signals/box-open" ] || ! kill -0 "$test_pid" 2>/dev/null && break
        sleep 0.1
    done
    if [ -e "$signals/box-open" ]; then
        monitors "$@"
        touch "$signals/monitors-changed"
    fi
    wait "$test_pid" || status=$?
    record "$row" $status "$(cat "$log")"
}

layout() { # OUTPUT: the monitors' part of the screen at a quarter size, each monitor outlined and what lies on none dark
    local rects=() geometry size width height x y right=0 bottom=0
    for geometry in $(xrandr --listmonitors | awk 'NR > 1 {print $3}'); do
        size=${geometry%%+*} x=${geometry#*+}
        y=${x#*+} x=${x%%+*} width=${size%%/*} height=${size#*x} height=${height%%/*}
        rects+=(-draw "rectangle $x,$y $((x + width - 1)),$((y + height - 1))")
        right=$((right > x + width ? right : x + width)) bottom=$((bottom > y + height ? bottom : y + height))
    done
    import -window root png:- |
        convert - \( +clone -fill '#202020' -colorize 100 \) -swap 0,1 \
            \( +clone -fill black -colorize 100 -fill white "${rects[@]}" \) -composite \
            -fill none -stroke '#e0b040' -strokewidth 8 "${rects[@]}" \
            -crop "${right}x${bottom}+0+0" +repage -resize 25% "$1"
}


screenshot() { # NAME [layout]: the launcher of a fresh installation, shown while it is saved
    [ -n "$shots" ] || return 0
    restart
    local installation
    installation=$(mktemp -d)
    cp "$launcher" "$installation/"
    (cd "$installation" && wine "$(basename "$launcher")" >/dev/null 2>&1 &)
    for _ in $(seq 100); do
        xwininfo -root -tree | grep -qF '"Korvane : Launcher"' && break
        sleep 0.1
    done
    # Shown on the X server; then painted, once the launcher waits for input.
    wine "$folder/DemoDriver.exe" wait TMainForm
    if [ "${2:-}" = layout ]; then
        layout "$shots/$1.png"
    else
        "$here/../../tools/screenshot.sh" "$shots/$1.png" >/dev/null
    fi
    restart
    rm -rf "$installation"
}

density 96 bitmap
monitors 1920x1080+0+0
run "one monitor" LiesWhollyOnMonitors
monitors 1600x900+0+0 1600x900+1600+0
run "two side by side, equal" LiesWhollyOnMonitors
monitors 1920x1080+0+0 1280x1024+1920+0
run "two side by side, unequal" LiesWhollyOnMonitors
monitors 1920x1080+1280+0 1280x1024+0+0
run "the primary on the right" LiesWhollyOnMonitors
monitors 1920x1080+0+0 1920x1024+0+1080
run "stacked" LiesWhollyOnMonitors
monitors 1920x1080+0+0 1280x1024+1920+1080
run "diagonal" LiesWhollyOnMonitors
screenshot monitors-diagonal layout
monitors 1920x1080+0+0 1024x1280+1920+1080
run "diagonal, portrait" LiesWhollyOnMonitors
monitors 1024x768+0+0 1024x768+2176+1592
run "diagonal, the centre in a gap" LiesWhollyOnMonitors
monitors 1024x768+1024+0 1024x768+0+0 1024x768+2048+0
run "three in a row" LiesWhollyOnMonitors
monitors 1920x1080+0+0
run_changing_monitors "two side by side while an error box of the start stood open" \
    OpensOnTheMonitorsThatAreThereWhenAnErrorBoxOfItsStartIsDismissed 1600x900+0+0 1600x900+1600+0

monitors 1920x1080+0+0
for font in bitmap truetype; do
    for dpi in 96 120 144; do
        density "$dpi" "$font"
        run "System $font at $dpi DPI" LayoutFollowsTheTextHeight
    done
done
# The substitute measures the label's text otherwise than the bitmap font does: were they alike,
# the TrueType rows would have tested the bitmap font again.
label_text() { printf '%s\n' "${results[@]}" | grep -F "  System $1 at 96 DPI:" | grep -o '(text [0-9x]*)'; }
if [ "$(label_text bitmap)" != "$(label_text truetype)" ]; then
    results+=("pass  the TrueType \"System\" in use: the label's $(label_text truetype), the bitmap font's $(label_text bitmap)")
else
    results+=("FAIL  the TrueType \"System\" in use: the label's $(label_text truetype) as the bitmap font's")
    failures=$((failures + 1))
fi
screenshot launcher-144dpi-truetype

# Small screens with a 30-pixel panel at the bottom.
for screen in 800x600 1024x600 1280x800; do
    monitors "$screen+0+0"
    "$work_area_tool" 0 0 "${screen%x*}" $(( ${screen#*x} - 30 ))
    for font in bitmap truetype; do
        for dpi in 96 144 192; do
            density "$dpi" "$font"
            run "$screen with a panel, System $font at $dpi DPI" FitsTheWorkArea
            [ "$screen $dpi" != "800x600 192" ] || screenshot "launcher-800x600-192dpi-$font"
        done
    done
done
monitors 1920x1080+0+0
"$work_area_tool" 0 0 1920 1080

# A high-contrast scheme. What the prefix had is kept in a file until it is back, so that a run
# that ended early is mended by the next.
density 96 bitmap
for colour in "${!high_contrast[@]}"; do
    echo "$colour $(scheme_colour "$colour")" >>"$borrowed_colours"
    set_scheme_colour "$colour" "${high_contrast[$colour]}"
done
run "high contrast" TakesTheSystemColours
screenshot launcher-high-contrast
give_colours_back
restart

printf '%s\n' "${results[@]}"
echo "display: $(( ${#results[@]} - failures )) of ${#results[@]} rows pass"
[ $failures -eq 0 ]
