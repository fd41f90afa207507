#!/usr/bin/env bash
# Runs the test command ROUNDS times in a fresh clone of this checkout's HEAD, with two processor
# cores kept busy all the while, and prints for each test that failed in any round how often:
#   tools/soak-tests.sh ROUNDS [FOLDER]
# The clone, its builds and each round's logs stay in FOLDER (a new folder in /tmp by default).
# The two busy loops are its own processes: ended when it ends, and after a day at most.
# Exits 1 when any test failed in any round.
set -euo pipefail
rounds=${1:?"usage: soak-tests.sh ROUNDS [FOLDER]"}
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${2:-$(mktemp -d /tmp/korvane-soak.XXXXXX)}
mkdir -p "$folder"
git clone -q --no-hardlinks "$root" "$folder/clone"
echo "soak: $rounds rounds of tools/run-tests.sh in $folder/clone ($(git -C "$folder/clone" log -1 --format=%h))"

busy=()
stop_busy() { [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null || true; }
trap stop_busy EXIT
for _ in 1 2; do
    timeout 24h sh -c 'while :; do :; done' &
    busy+=($!)
done

# Each round's failures, one a line: "Wine 8: launcher" for a CTest test, "Wine 8: Suite.Test"
# for a GoogleTest case within it.
failures=$folder/failures
: >"$failures"
for round in $(seq "$rounds"); do
    log=$folder/round-$round.log
    started=$(date +%s)
    status=0
    rm -f "$folder"/clone/build/tests-*/ctest-wine*.log
    (cd "$folder/clone" && tools/run-tests.sh) >"$log" 2>&1 || status=$?
    found=$(for wine_log in "$folder"/clone/build/tests-*/ctest-wine*.log; do
        [ -f "$wine_log" ] || continue
        wine=${wine_log##*ctest-wine}
        wine="Wine ${wine%.log}"
        sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (.*)$/\1/p' "$wine_log" | sed "s/^/$wine: /"
        { grep -a -o -E '\[  FAILED  \] [A-Za-z0-9_/]+\.[A-Za-z0-9_/.]+' "$wine_log" || true; } |
            sed 's/^\[  FAILED  \] //' | sort -u | sed "s/^/$wine: /"
    done | sort -u)
    [ -n "$found" ] || [ "$status" -eq 0 ] || found="the test command (exit $status, no test named: see $log)"
    [ -z "$found" ] || echo "$found" >>"$failures"
    echo "round $round: exit $status after $(( $(date +%s) - started )) s; $(grep -h -E '^Wine [0-9]+: ' "$log" | tr '\n' ' ')"
done

echo
if [ -s "$failures" ]; then
    echo "failed, in how many of $rounds rounds:"
    sort "$failures" | uniq -c | sort -rn
    exit 1
fi
echo "no test failed in $rounds rounds"
