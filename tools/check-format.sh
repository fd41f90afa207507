#!/usr/bin/env bash
# Checks that the C and C++ sources (the product's, the tests', the benchmarks' and the tools') are
# as .clang-format lays them out: check-format.sh [CHECKOUT]. Debian 12's clang-format 14 and
# Debian 13's 19 lay them out alike; another version may not, so with one it says so and exits 77,
# which CTest counts as skipped. clang-format -i FILE lays a file out.
set -euo pipefail
checkout=${1:-$(cd "$(dirname "$0")/.." && pwd)}
version=$(clang-format --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
case $version in
    14|19) ;;
    *) echo "check-format: this is clang-format $version; the style is checked with 14 and 19 (Debian's)"
       exit 77 ;;
esac
cd "$checkout"
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
clang-format --dry-run --Werror "${files[@]}"
echo "check-format: the ${#files[@]} sources are laid out as .clang-format says"
