#!/usr/bin/env bash
# Runs a Windows program in the Wine world of a tests' build folder (see wine-env.sh):
#   wine-run.sh FOLDER PROGRAM [ARGS]
# CTest runs every test program through it, in the world that the fixture wine_world starts.
set -euo pipefail
. "$(dirname "$0")/wine-env.sh"
korvane_enter_wine_world "$1"
shift
# The program's output goes through a file: the system's processes that its start brings up
# (services.exe, explorer.exe and the like) inherit its standard error and live as long as the
# world's Wine server, and CTest would wait for them on a pipe of its own.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
# "<&0" keeps the test's input: a background job's would be /dev/null.
korvane_wine "$@" <&0 >"$output" 2>&1 &
program=$!
tail -n +1 -s 0.05 -f --pid="$program" "$output"
wait "$program"
