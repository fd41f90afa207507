#!/usr/bin/env bash
# Configures and builds each preset named: build-presets.sh PRESET ...
# The tests' builds run it for the builds that they test.
set -euo pipefail
. "$(dirname "$0")/presets.sh"
# Each build keeps its own jobs, whatever build runs this.
unset MAKEFLAGS MFLAGS MAKELEVEL
for preset; do korvane_build "$preset"; done
