#!/usr/bin/env bash
# Times launches from the click on "Launch" to the game's start under Wine, this launcher side by
# side with the launcher of another commit, built in a work tree of its own:
#   bench/run-launch-benchmark.sh [RUNS] [COMMIT]
# COMMIT defaults to a583b48, the last launcher that put its copies in place without flushing them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tools/wine-session.sh"
korvane_wine_session LaunchBenchmark TimedGame
folder=$korvane_session launcher=$korvane_launcher
product=product
[ "$(korvane_processor)" = i686 ] || product=product-$(korvane_processor)

tree=$(mktemp -d)
remove_tree() { git -C "$korvane_root" worktree remove --force "$tree" 2>/dev/null || rm -rf "$tree"; }
trap 'remove_tree; korvane_end_wine_world "$folder"' EXIT
git -C "$korvane_root" worktree add --detach "$tree" "${2:-a583b48}" >/dev/null
(cd "$tree" && cmake --preset "$product" >/dev/null && cmake --build --preset "$product" >/dev/null)

run=$folder/launch-bench-run
rm -rf "$run"
mkdir -p "$run"
echo "first: this launcher; second: $(git -C "$tree" log -1 --format='%h %s' | cut -c1-70)"
korvane_wine "$folder/LaunchBenchmark.exe" "$launcher" "$tree/build/$product/KorvaneLauncher.exe" "$folder/TimedGame.exe" \
    "$run" "${1:-20}"
