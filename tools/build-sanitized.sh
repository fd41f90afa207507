#!/usr/bin/env bash
# Builds the plain C++ parts and their tests for the Linux host with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build/sanitized; prints the test program's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$root/build/sanitized
cmake -S "$root/tests/sanitized" -B "$folder" >/dev/null
cmake --build "$folder" -j2 >&2
echo "$folder/sanitized_tests"
