#!/usr/bin/env bash
# Makes, once, the release's toolchain, Debian 12's MinGW-w64 in a root of its own (debian-root.sh),
# and prints its folder. Releases and their verification build with it whatever the machine, so
# that a release built and verified on any machine gives the same bytes.
set -euo pipefail
exec "$(dirname "$0")/debian-root.sh" bookworm-toolchain bookworm g++-mingw-w64-i686-win32 cmake make
