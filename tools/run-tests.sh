#!/usr/bin/env bash
# Builds the launcher and its tests and runs them all under Wine.
set -euo pipefail
here=$(dirname "$0")
"$here/bootstrap.sh"
. "$here/wine-env.sh"

# The shipped launcher is always the 32-bit build; everything else is built for 32 bits too, so
# that it compiles there even where only the 64-bit build can run.
korvane_configure "$korvane_root/build/product" i686
cmake --build "$korvane_root/build/product" -j2

sanitized=$("$here/build-sanitized.sh")
korvane_configure "$korvane_build" "$KORVANE_ARCH" -DKORVANE_PRODUCT="$korvane_root/build/product/KorvaneLauncher.exe" \
    -DKORVANE_SANITIZED_TESTS="$sanitized"
cmake --build "$korvane_build" -j2
trap korvane_stop EXIT
# Every Wine process of the run shares one display, the prefix's own set-up included.
korvane_display
korvane_prefix
cd "$korvane_build"
ctest --output-on-failure -j2 "$@"
