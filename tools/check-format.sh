#!/usr/bin/env bash
# Checks that the product's sources (app, launch, settings, frame) are as .clang-format lays them
# out: check-format.sh [SOURCE ROOT]. The style is held to Debian 12's clang-format 14, whose
# layout of some constructs later versions change: with another version it says so and exits 77,
# which CTest counts as skipped. clang-format -i FILE lays a file out.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
version=$(clang-format --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
if [ "$version" != 14 ]; then
    echo "check-format: this is clang-format $version; the style is checked with 14 (Debian 12's)"
    exit 77
fi
cd "$root"
mapfile -t files < <(git ls-files 'app/*.cpp' 'app/*.h' 'launch/*.cpp' 'launch/*.h' 'settings/*.cpp' 'settings/*.h' \
                                  'frame/*.cpp' 'frame/*.h')
clang-format --dry-run --Werror "${files[@]}"
echo "check-format: the ${#files[@]} product sources are laid out as .clang-format says"
