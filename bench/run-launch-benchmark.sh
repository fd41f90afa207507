#!/usr/bin/env bash
# Times launches from the click on "Launch" to the game's start under Wine, this launcher side by
# side with the launcher of another commit, built in a work tree of its own:
#   bench/run-launch-benchmark.sh [RUNS] [COMMIT]
# COMMIT defaults to the last release's (bench/last-release).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tools/wine-session.sh"
korvane_wine_session LaunchBenchmark TimedGame
folder=$korvane_session launcher=$korvane_launcher
korvane_launcher_of "${2:-}"

run=$folder/launch-bench-run
rm -rf "$run"
mkdir -p "$run"
echo "first: this launcher; second: $(git -C "$korvane_tree" log -1 --format='%h %s' | cut -c1-70)"
korvane_wine "$folder/LaunchBenchmark.exe" "$launcher" "$korvane_other_launcher" "$folder/TimedGame.exe" "$run" \
    "${1:-20}"
