#!/usr/bin/env bash
# Runs a Windows program in the Wine world of a tests' build folder (see wine-env.sh):
#   wine-run.sh FOLDER PROGRAM [ARGS]
# CTest runs every test program through it, in the world that the fixture wine_world starts.
set -euo pipefail
. "$(dirname "$0")/wine-env.sh"
korvane_enter_wine_world "$1"
shift
korvane_wine "$@"
