#!/usr/bin/env bash
# Measures the launcher's start-up time and peak memory against the least program that shows
# the same window, under Wine, and the CPU time it uses while it waits, without a game pad and
# with the tests' virtual pad connected, and then against the least window registered for the
# same raw input while the pad streams its report, as a PlayStation pad does:
# bench/run-benchmark.sh [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tools/wine-session.sh"
korvane_wine_session Baseline PadFloor StartupBenchmark virtual_pad
folder=$korvane_session launcher=$korvane_launcher
pad=$folder/tests/virtual-pad

run=$folder/bench-run
rm -rf "$run"
mkdir -p "$run/launcher" "$run/baseline" "$run/floor"
cp "$launcher" "$run/launcher/"
cp "$folder/Baseline.exe" "$run/baseline/"
cp "$folder/PadFloor.exe" "$run/floor/"
# The first figures are without a pad: one that a test left in the prefix goes first.
korvane_wine "$pad/pad-installer.exe" unplug
korvane_wine "$folder/StartupBenchmark.exe" "$run/launcher/KorvaneLauncher.exe" "$run/baseline/Baseline.exe" "${1:-20}"
trap 'korvane_wine "$pad/pad-installer.exe" unplug; korvane_end_wine_world "$korvane_session"' EXIT
korvane_wine "$pad/pad-installer.exe" plug "Z:$(tr / '\\' <<<"$pad/korvanepad.inf")" XboxPadBehindTheXInputDriver
korvane_wine "$folder/StartupBenchmark.exe" --idle-with-a-pad "$run/launcher/KorvaneLauncher.exe"
korvane_wine "$pad/pad-installer.exe" unplug
korvane_wine "$pad/pad-installer.exe" plug "Z:$(tr / '\\' <<<"$pad/korvanepad.inf")" DualShock4
korvane_wine "$folder/StartupBenchmark.exe" --streaming-pad "$run/launcher/KorvaneLauncher.exe" "$run/floor/PadFloor.exe"
