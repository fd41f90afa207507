#!/usr/bin/env bash
# Builds the launcher, lays out a demo installation in the tests' build folder and starts the launcher in it
# under Wine. At a display the player takes over; without one, this script plays the player:
# it selects "German", presses "Launch", saves screenshots of the launcher and of the stand-in
# game, and prints what the registry and the two engine files hold afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-session.sh"
at_display=${DISPLAY:+yes}

korvane_wine_session StandInGame DemoDriver
folder=$korvane_session launcher=$korvane_launcher

demo=$folder/demo
documents=$WINEPREFIX/drive_c/users/$(id -un)/Documents
user_file="$documents/My Games/UnrealEngine3/KorvaneRuvelGame/Config/KorvaneRuvelEngine.ini"
install_file=$demo/KorvaneRuvelGame/config/KorvaneRuvelEngine.ini
rm -rf "$demo"
mkdir -p "$demo/Binaries" "$(dirname "$install_file")" "$(dirname "$user_file")"
cp "$launcher" "$demo/Binaries/"
cp "$folder/StandInGame.exe" "$demo/Binaries/KorvaneRuvel.exe"
printf '%s\r\n' '[Core.System]' 'Paths=..\KorvaneRuvelGame\Content' 'SavePath=..\KorvaneRuvelGame\Save' '' \
    '[Engine.Engine]' 'GameViewportClientClassName=Engine.GameViewportClient' 'bUseSound=True' 'Language=int' '' \
    '[Engine.GameEngine]' 'bSmoothFrameRate=TRUE' 'MaxSmoothedFrameRate=62' > "$install_file"
printf '%s\r\n' '[Engine.Engine]' 'Language=int' '' '[SystemSettings]' 'Fullscreen=False' > "$user_file"

wine_in_binaries() { (cd "$demo/Binaries" && korvane_wine "$@"); }

if [ -n "$at_display" ]; then
    wine_in_binaries KorvaneLauncher.exe
else
    driver=$folder/DemoDriver.exe
    wine_in_binaries KorvaneLauncher.exe &
    launcher_pid=$!
    korvane_wine "$driver" wait TMainForm
    korvane_wine "$driver" select 1
    "$here/screenshot.sh" "$demo/launcher.png" "Korvane : Launcher"
    korvane_wine "$driver" launch
    wait "$launcher_pid"
    korvane_wine "$driver" wait KorvaneRuvelStandIn
    "$here/screenshot.sh" "$demo/game.png" "Korvane Ruvel"
    korvane_wine "$driver" close KorvaneRuvelStandIn
    korvane_settle_wine_server
fi

echo
echo "Registry, HKEY_CURRENT_USER\\Software\\Korvane:"
korvane_wine reg query 'HKCU\Software\Korvane' 2>/dev/null | tr -d '\r' | grep -v '^$' || echo "  (no key)"
echo
echo "Per-user engine file, $user_file:"
tr -d '\r' < "$user_file"
echo
echo "Installation engine file, $install_file:"
tr -d '\r' < "$install_file"
