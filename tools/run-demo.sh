#!/usr/bin/env bash
# Builds the launcher and starts it under Wine.
set -euo pipefail
here=$(dirname "$0")
"$here/bootstrap.sh"
. "$here/wine-env.sh"
korvane_configure "$korvane_build" "$KORVANE_ARCH"
cmake --build "$korvane_build" -j2 --target KorvaneLauncher
korvane_prefix
trap korvane_stop EXIT
korvane_display
"$korvane_wine" "$korvane_build/KorvaneLauncher.exe"
