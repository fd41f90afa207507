# Sourced by the demo and the benchmarks, which run the launcher under Wine: sets the machine up,
# builds the launcher and what it is tested with, and starts the Wine world of the tests' build,
# which ends when the sourcing script exits.
#   korvane_wine_session TARGET ...  builds these targets of the tests' preset as well; then
#                                    korvane_session is that build's folder and korvane_launcher
#                                    the launcher that its tests start
#   korvane_launcher_of [COMMIT]     builds COMMIT's launcher (the preset of this machine's
#                                    launcher; the last release's, bench/last-release, without
#                                    one) in a work tree of its own, removed when the script
#                                    exits; korvane_other_launcher is then that file
korvane_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$korvane_tools/presets.sh"
. "$korvane_tools/wine-env.sh"

korvane_wine_session() {
    "$korvane_tools/bootstrap.sh"
    korvane_build_tested
    korvane_build "tests-$(korvane_processor)" "$@" >/dev/null
    korvane_session=$korvane_built
    # shellcheck disable=SC2034 # the scripts that source this file read it
    korvane_launcher=$(korvane_cached KORVANE_LAUNCHER)
    trap 'korvane_end_wine_world "$korvane_session"' EXIT
    korvane_start_wine_world "$korvane_session"
}

korvane_launcher_of() {
    local product=product
    [ "$(korvane_processor)" = i686 ] || product=product-$(korvane_processor)
    korvane_tree=$(mktemp -d)
    trap 'git -C "$korvane_checkout" worktree remove --force "$korvane_tree" 2>/dev/null || rm -rf "$korvane_tree"
          korvane_end_wine_world "$korvane_session"' EXIT
    git -C "$korvane_checkout" worktree add --detach "$korvane_tree" "${1:-$(cat "$korvane_checkout/bench/last-release")}" >/dev/null
    (cd "$korvane_tree" && cmake --preset "$product" >/dev/null && cmake --build --preset "$product" >/dev/null)
    # shellcheck disable=SC2034 # the scripts that source this file read it
    korvane_other_launcher=$korvane_tree/build/$product/KorvaneLauncher.exe
}
