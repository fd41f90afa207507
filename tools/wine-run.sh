#!/usr/bin/env bash
# Runs a Windows program of the build in the build's private Wine prefix: wine-run.sh PROGRAM [ARGS].
# CTest uses it for every test program.
set -euo pipefail
. "$(dirname "$0")/wine-env.sh"
korvane_prefix
korvane_wine "$@"
