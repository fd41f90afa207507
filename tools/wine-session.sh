# Sourced by the demo and the benchmarks, which run the launcher under Wine: sets the machine up,
# builds the launcher and what it is tested with, and starts the Wine world of the tests' build,
# which ends when the sourcing script exits.
#   korvane_wine_session TARGET ...  builds these targets of the tests' preset as well; then
#                                    korvane_session is that build's folder and korvane_launcher
#                                    the launcher that its tests start
korvane_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$korvane_tools/presets.sh"
. "$korvane_tools/wine-env.sh"

korvane_wine_session() {
    "$korvane_tools/bootstrap.sh"
    korvane_build_tested
    korvane_build "tests-$(korvane_processor)" "$@" >/dev/null
    korvane_session=$korvane_built
    korvane_launcher=$(korvane_cached KORVANE_LAUNCHER)
    trap 'korvane_end_wine_world "$korvane_session"' EXIT
    korvane_start_wine_world "$korvane_session"
}
