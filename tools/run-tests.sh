#!/usr/bin/env bash
# Builds the launcher and its tests and runs them all under Wine.
set -euo pipefail
here=$(dirname "$0")
"$here/bootstrap.sh"
. "$here/wine-env.sh"

# The shipped launcher is always built, also where only the 64-bit build can run.
korvane_build_product

sanitized=$("$here/build-sanitized.sh")
korvane_configure "$korvane_build" "$KORVANE_ARCH" -DKORVANE_PRODUCT="$korvane_product" \
    -DKORVANE_SANITIZED_TESTS="$sanitized"
cmake --build "$korvane_build" -j2
# Where only the 64-bit build runs, the 32-bit tests are still compiled, so that they build
# wherever they can run.
if [ "$KORVANE_ARCH" = x86_64 ]; then
    korvane_configure "$korvane_root/build/i686" i686 -DKORVANE_PRODUCT="$korvane_product"
    cmake --build "$korvane_root/build/i686" -j2
fi
trap korvane_stop EXIT
# Every Wine process of the run shares one display, the prefix's own set-up included.
korvane_display
korvane_prefix
cd "$korvane_build"
ctest --output-on-failure -j2 "$@"
