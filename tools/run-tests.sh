#!/usr/bin/env bash
# Builds the launcher and everything it tests, then the tests' preset of this machine, and runs its
# tests: every test under the machine's Wine (Debian 12's 8.0), then the tests
# of Windows programs again under Wine 10 from Debian 13 (with-wine10.sh), which needs root:
# without it the default run skips Wine 10 and says so.
# KORVANE_WINES names the Wines to run: "8 10" (the default), "8" or "10".
# Arguments go to ctest.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/bootstrap.sh"
. "$here/presets.sh"
preset=tests-$(korvane_processor)
korvane_build_tested
korvane_build "$preset"

# CTest finds the test presets in the project's folder.
cd "$korvane_root"
status=0
summaries=()
for wine in ${KORVANE_WINES:-8 10}; do
    # Wine 10's root and namespaces need root: the default run says so and goes on, as the small
    # disk's tests do; asked for by name, Wine 10 fails without it.
    if [ "$wine" = 10 ] && [ -z "${KORVANE_WINES:-}" ] && [ "$(id -u)" -ne 0 ]; then
        summaries+=("Wine 10: skipped, needs root")
        continue
    fi
    case $wine in
        8) runner=() selection=() ;;
        10) runner=("$here/with-wine10.sh") selection=(-L wine) ;;
        *) echo "run-tests: KORVANE_WINES names Wine \"$wine\"; there are 8 and 10" >&2; exit 2 ;;
    esac
    log=$korvane_built/ctest-wine$wine.log
    {
        echo "Under $("${runner[@]}" "$here/wine-run.sh" "$korvane_built" --version)"
        "${runner[@]}" ctest --preset "$preset" "${selection[@]}" "$@"
    } 2>&1 | tee "$log" || status=1
    summaries+=("Wine $wine: $(grep -E '^[0-9]+% tests passed|No tests were found' "$log" || echo 'no summary: the run did not end')")
done
echo
printf '%s\n' "${summaries[@]}"
exit $status
