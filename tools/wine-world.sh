#!/usr/bin/env bash
# Starts or ends the Wine world of a tests' build folder, for the CTest run that uses it:
#   wine-world.sh start|end FOLDER
# The test programs find the world's display and prefix through wine-run.sh.
set -euo pipefail
. "$(dirname "$0")/wine-env.sh"
case $1 in
    start) korvane_start_wine_world "$2" ;;
    end) korvane_end_wine_world "$2" ;;
    *) echo "wine-world: start or end, not \"$1\"" >&2; exit 2 ;;
esac
