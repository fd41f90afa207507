#!/usr/bin/env bash
# Measures the launcher's start-up time and peak memory against the least program that shows
# the same window, under Wine: bench/run-benchmark.sh [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tools/wine-session.sh"
korvane_wine_session Baseline StartupBenchmark
folder=$korvane_session launcher=$korvane_launcher

run=$folder/bench-run
rm -rf "$run"
mkdir -p "$run/launcher" "$run/baseline"
cp "$launcher" "$run/launcher/"
cp "$folder/Baseline.exe" "$run/baseline/"
korvane_wine "$folder/StartupBenchmark.exe" "$run/launcher/KorvaneLauncher.exe" "$run/baseline/Baseline.exe" "${1:-20}"
