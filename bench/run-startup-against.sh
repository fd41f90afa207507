#!/usr/bin/env bash
# Measures this launcher's start-up time and peak memory side by side with the launcher of another
# commit, built in a work tree of its own, under Wine: bench/run-startup-against.sh [RUNS] [COMMIT]
# COMMIT defaults to the last release's (bench/last-release).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tools/wine-session.sh"
korvane_wine_session StartupBenchmark
folder=$korvane_session launcher=$korvane_launcher
korvane_launcher_of "${2:-}"

run=$folder/startup-against-run
rm -rf "$run"
mkdir -p "$run/this" "$run/other"
cp "$launcher" "$run/this/"
cp "$korvane_other_launcher" "$run/other/"
echo "first: this launcher; second: $(git -C "$korvane_tree" log -1 --format='%h %s' | cut -c1-70)"
korvane_wine "$folder/StartupBenchmark.exe" "$run/this/KorvaneLauncher.exe" "$run/other/KorvaneLauncher.exe" "${1:-40}"
