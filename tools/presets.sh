# Sourced: the builds, by the CMake presets that CMakePresets.json describes with their folders.
#   korvane_processor                 i686 where Wine runs 32-bit programs here, else x86_64
#                                     (KORVANE_ARCH chooses instead); nothing changes
#   korvane_build PRESET [TARGET ...] configures and builds a preset; korvane_built is its folder
#   korvane_build_tested              builds what the tests' presets test: the shipped launcher,
#                                     its twin and the host's build (their folders are in
#                                     CMakePresets.json), before the tests' preset is configured
#   korvane_cached NAME               a setting of the build that korvane_build made last
#   korvane_ctest_summary LOG         CTest's summary line in its log, or that the run did not end
korvane_checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Wine runs 32-bit programs through a 32-bit Linux loader. Where the kernel cannot start such
# programs ("Exec format error"), the same sources are built for x86_64 and run by 64-bit Wine.
korvane_processor() {
    if [ -n "${KORVANE_ARCH:-}" ]; then
        echo "$KORVANE_ARCH"
    elif /usr/lib/wine/wine --version >/dev/null 2>&1; then
        echo i686
    else
        echo x86_64
    fi
}

korvane_build() {
    local preset=$1 target targets=()
    shift
    for target; do targets+=(--target "$target"); done
    korvane_built=$(cd "$korvane_checkout" && cmake --preset "$preset" | sed -n 's/^-- Build files have been written to: //p') &&
        [ -n "$korvane_built" ] &&
        (cd "$korvane_checkout" && cmake --build --preset "$preset" "${targets[@]}")
}

korvane_build_tested() {
    local preset
    for preset in product product-x86_64 host; do korvane_build "$preset" >/dev/null || return 1; done
}

korvane_cached() {
    sed -n "s/^$1:[A-Z]*=//p" "$korvane_built/CMakeCache.txt"
}

korvane_ctest_summary() {
    grep -E '^[0-9]+% tests passed|No tests were found' "$1" || echo 'no summary: the run did not end'
}
