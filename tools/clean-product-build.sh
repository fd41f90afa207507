#!/usr/bin/env bash
# Builds the shipped launcher from this checkout in a new, empty build folder and copies it to
# FILE, with its link map beside it (FILE.map) for the product check; the folder is removed
# again: clean-product-build.sh FILE. Nothing of an earlier build,
# no cache and no stale object, goes into a release.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$root/build"
folder=$(mktemp -d "$root/build/clean-product.XXXXXX")
trap 'rm -rf "$folder"' EXIT
cmake -S "$root" --preset product -B "$folder" >/dev/null
cmake --build "$folder" -j2 --target KorvaneLauncher >"$folder/build.log" 2>&1 || { cat "$folder/build.log" >&2; exit 1; }
cp "$folder/KorvaneLauncher.exe" "$1"
cp "$folder/KorvaneLauncher.exe.map" "$1.map"
