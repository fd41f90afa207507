#!/usr/bin/env bash
# Builds the shipped launcher from this checkout in a new, empty build folder with the release's
# toolchain and copies it to FILE, with its link map beside it (FILE.map) for the product check and
# FILE.toolchain, the packages that built it: clean-product-build.sh FILE
# The toolchain is release-toolchain.sh's. FILE.toolchain holds the root's Debian version and then
# each of its packages with its version, as a Debian .buildinfo lists them. Nothing of an earlier
# build, no cache and no stale object, goes into a release; the folder is removed again.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/.." && pwd)
toolchain=$("$here/release-toolchain.sh")
in_root() { "$here/in-root.sh" "$toolchain" "$@"; }
mkdir -p "$checkout/build"
folder=$(mktemp -d "$checkout/build/clean-product.XXXXXX")
trap 'rm -rf "$folder"' EXIT
in_root cmake -S "$checkout" --preset product -B "$folder" >/dev/null
in_root cmake --build "$folder" -j2 --target KorvaneLauncher >"$folder/build.log" 2>&1 || { cat "$folder/build.log" >&2; exit 1; }
cp "$folder/KorvaneLauncher.exe" "$1"
cp "$folder/KorvaneLauncher.exe.map" "$1.map"
{
    echo "Debian $(cat "$toolchain/etc/debian_version")"
    in_root dpkg-query -W -f '${Package}:${Architecture} (= ${Version})\n' | LC_ALL=C sort
} >"$1.toolchain"
