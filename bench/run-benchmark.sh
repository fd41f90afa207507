#!/usr/bin/env bash
# Measures the launcher's start-up time and peak memory against the least program that shows
# the same window, under Wine: bench/run-benchmark.sh [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/../tools/bootstrap.sh"
. "$here/../tools/wine-env.sh"
korvane_build_product
korvane_build_tests Baseline StartupBenchmark
trap korvane_stop EXIT
# Every Wine process of the run shares one display, the prefix's own set-up included.
korvane_display
korvane_prefix

folder=$korvane_build/bench-run
rm -rf "$folder"
mkdir -p "$folder/launcher" "$folder/baseline"
cp "$korvane_launcher" "$folder/launcher/"
cp "$korvane_build/Baseline.exe" "$folder/baseline/"
korvane_wine "$korvane_build/StartupBenchmark.exe" "$folder/launcher/KorvaneLauncher.exe" \
    "$folder/baseline/Baseline.exe" "${1:-20}"
