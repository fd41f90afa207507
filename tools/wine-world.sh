#!/usr/bin/env bash
# Starts or ends the Wine world of a tests' build folder for the CTest run that uses it:
#   wine-world.sh start|end FOLDER
# The test programs find the world's display and prefix through wine-run.sh. The world's Wine
# server runs from start to end: a server ends 3 s after its last program, and a program that
# connects as it ends is cut off ("wine client error:0: recvmsg: Connection reset by peer", which
# ended one test program at its start under Wine 8), so the run's programs have one that stays.
set -euo pipefail
. "$(dirname "$0")/wine-env.sh"
case $1 in
    start)
        korvane_start_wine_world "$2"
        # Its log beside the world, not the test's output: CTest would wait for the server to close it.
        korvane_wineserver --persistent </dev/null >"$korvane_world/wine-server.log" 2>&1 ;;
    end) korvane_end_wine_world "$2" ;;
    *) echo "wine-world: start or end, not \"$1\"" >&2; exit 2 ;;
esac
