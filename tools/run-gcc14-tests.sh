#!/usr/bin/env bash
# Builds the shipped launcher, its twin and the tests with Debian 13's GCC 14 (in a root of its own
# where the machine's compiler is another; debian-root.sh makes it once) and runs the product checks
# of both files and the tests of Windows programs under Wine 10 with that build, so that a change
# that breaks another compiler than the release's is seen. Its folders are build/gcc14/. Arguments
# go to ctest.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/presets.sh"
arch=$(korvane_processor)
if [ "$(i686-w64-mingw32-g++-win32 -dumpversion | cut -d. -f1)" = 14 ]; then
    echo "run-gcc14-tests: this machine's compiler is GCC 14, which the test command has tested"
    exit 0
fi
root=$("$here/debian-root.sh" trixie-gcc14 trixie g++-mingw-w64-i686 g++-mingw-w64-x86-64 cmake make googletest \
       imagemagick libjpeg-turbo-progs)
built=$korvane_checkout/build/gcc14
mkdir -p "$built"
in_root() { # runs a step in the root, its output in a log that is shown when the step fails
    (cd "$korvane_checkout" && "$here/in-root.sh" "$root" "$@") >"$built/step.log" 2>&1 ||
        { cat "$built/step.log" >&2; echo "run-gcc14-tests: failed: $*" >&2; return 1; }
}
for preset in product product-x86_64; do
    in_root cmake --preset "$preset" -B "$built/$preset"
    in_root cmake --build "$built/$preset" --target KorvaneLauncher -j2
done
# The host's build of the plain C++ parts and the display tools is the test command's.
launcher=$built/product/KorvaneLauncher.exe
[ "$arch" = i686 ] || launcher=$built/product-x86_64/KorvaneLauncher.exe
in_root cmake --preset "tests-$arch" -B "$built/tests-$arch" -DKORVANE_LAUNCHER="$launcher" \
    -DKORVANE_PRODUCT="$built/product/KorvaneLauncher.exe" -DKORVANE_TWIN="$built/product-x86_64/KorvaneLauncher.exe"
in_root cmake --build "$built/tests-$arch" -j2
log=$built/ctest-wine10.log
status=0
"$here/with-wine.sh" 10 ctest --test-dir "$built/tests-$arch" --output-on-failure -j2 -L '^(wine|product)$' "$@" 2>&1 | tee "$log" || status=1
echo
echo "GCC 14 under Wine 10: $(korvane_ctest_summary "$log")"
exit $status
