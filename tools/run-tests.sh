#!/usr/bin/env bash
# Builds the launcher and everything it tests, then the tests' preset of this machine, and runs its
# tests: every test under the machine's own Wine (8 on Debian 12, 10 on Debian 13), then the tests
# of Windows programs again under the other (with-wine.sh), each run in namespaces of its own.
# Root and an ordinary user run alike; where the user may have no namespaces of their own, the
# run says what to change and skips the other Wine, the release's tests and the small disk.
# KORVANE_WINES names the Wines to run: "8 10" (the default), "8" or "10".
# Arguments go to ctest.
set -euo pipefail
# Ctrl+C ends each Wine's run with every process of it (with-wine.sh); CTest then ends without its
# summary, and this run says why instead of going on to the next Wine.
trap 'echo "run-tests: interrupted" >&2; exit 130' INT
here=$(cd "$(dirname "$0")" && pwd)
"$here/bootstrap.sh"
. "$here/presets.sh"
. "$here/wine-env.sh"
preset=tests-$(korvane_processor)
korvane_build_tested
korvane_build "$preset"

# CTest finds the test presets in the project's folder.
cd "$korvane_checkout"
status=0
summaries=()
machine_wine=$(korvane_wine_major)
exclusion=()
refused=no
if korvane_namespaces_refused; then
    refused=yes
    exclusion=(-LE '^release_root$')
    summaries+=("The release's tests: skipped, they need namespaces (see above)")
else
    # Made here, where the network is: the tests run where there is none.
    "$here/release-toolchain.sh" >/dev/null
fi
for wine in ${KORVANE_WINES:-8 10}; do
    case $wine in
        8|10) ;;
        *) echo "run-tests: KORVANE_WINES names Wine \"$wine\"; there are 8 and 10" >&2; exit 2 ;;
    esac
    selection=()
    if [ "$wine" != "$machine_wine" ]; then
        # The other Wine's root needs namespaces: the default run says so and goes on, as the
        # small disk's tests do; asked for by name, that Wine fails without them.
        if [ -z "${KORVANE_WINES:-}" ] && [ "$refused" = yes ]; then
            summaries+=("Wine $wine: skipped, it needs namespaces (see above)")
            continue
        fi
        selection=(-L wine)
    fi
    # A simple command of the pipeline is a child of this shell itself: it ends with this shell,
    # even when this is killed, and every process of its run with it (namespaces.sh: korvane_run).
    runner=(setpriv --pdeathsig KILL "$here/with-wine.sh" "$wine")
    # Without namespaces the machine's Wine runs as it is, which has been said above.
    [ "$refused" = no ] || [ "$wine" != "$machine_wine" ] || runner=()
    log=$korvane_built/ctest-wine$wine.log
    echo "Under $("${runner[@]}" "$here/wine-run.sh" "$korvane_built" --version)" | tee "$log"
    "${runner[@]}" ctest --preset "$preset" "${selection[@]}" "${exclusion[@]}" "$@" 2>&1 | tee -a "$log" || status=1
    summaries+=("Wine $wine: $(korvane_ctest_summary "$log")")
done
echo
printf '%s\n' "${summaries[@]}"
exit $status
