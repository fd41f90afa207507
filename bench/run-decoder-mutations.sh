#!/usr/bin/env bash
# Decodes mutated copies of the window's picture, as it ships, as 4:2:0 and as progressive, with
# the sanitized host build of each of the decoder's paths (the widest that the host has, SSE2 and
# plain), half on each core: bench/run-decoder-mutations.sh [VARIANTS]
# Every variant must decode or be refused with the decoder's error; a sanitizer stops the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tools/host-session.sh"
korvane_host_session sanitized_tests sanitized_sse2_tests sanitized_plain_tests
programs=$korvane_built/tests/sanitized
count=${1:-200000}
folder=$programs/mutations
"$here/../tests/frame/make-reference-pictures.sh" "$folder" "$here/../app/resources/picture.jpg" >/dev/null 2>&1

half=$((count / 2))
status=0
for path in "" _sse2 _plain; do
    program=$programs/sanitized${path}_tests
    start=$(date +%s)
    "$program" "$folder" 0 "$half" --gtest_filter='JpegDecoderMutations.*' --gtest_brief=1 &
    first=$!
    outcome=0
    "$program" "$folder" "$half" $((count - half)) --gtest_filter='JpegDecoderMutations.*' --gtest_brief=1 || outcome=1
    wait "$first" || outcome=1
    [ $outcome -eq 0 ] || status=1
    echo "$(basename "$program"): $count variants in $(($(date +%s) - start)) s:" \
        "$([ $outcome -eq 0 ] && echo 'every one decoded or was refused' || echo FAILED)"
done
exit $status
