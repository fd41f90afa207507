#!/usr/bin/env bash
# Runs the tests' build with CTest under the Wine in use (see wine-env.sh): run-ctest.sh [CTEST ARGUMENTS]
set -euo pipefail
. "$(dirname "$0")/wine-env.sh"
echo "Under $(korvane_wine --version)"
trap korvane_stop EXIT
# Every Wine process of the run shares one display, the prefix's own set-up included.
korvane_display
korvane_prefix
cd "$korvane_build"
ctest --output-on-failure -j2 "$@"
