#!/usr/bin/env bash
# Decodes mutated copies of the window's picture, as it ships, as 4:2:0 and as progressive, with
# the sanitized host build, half on each core: bench/run-decoder-mutations.sh [VARIANTS]
# Every variant must decode or be refused with the decoder's error; a sanitizer stops the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tools/host-session.sh"
korvane_host_session sanitized_tests
program=$korvane_built/tests/sanitized/sanitized_tests
count=${1:-200000}
folder=$(dirname "$program")/mutations
"$here/../tests/frame/make-reference-pictures.sh" "$folder" "$here/../app/resources/picture.jpg" >/dev/null 2>&1

half=$((count / 2))
start=$(date +%s)
"$program" "$folder" 0 "$half" --gtest_filter='JpegDecoderMutations.*' --gtest_brief=1 &
first=$!
status=0
"$program" "$folder" "$half" $((count - half)) --gtest_filter='JpegDecoderMutations.*' --gtest_brief=1 || status=1
wait "$first" || status=1
echo "$count variants in $(( $(date +%s) - start )) s: $([ $status -eq 0 ] && echo 'every one decoded or was refused' || echo FAILED)"
exit $status
