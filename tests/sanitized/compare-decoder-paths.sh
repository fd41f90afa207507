#!/usr/bin/env bash
# The decoder's SSE2 and plain paths decode every picture of a folder to the same bytes:
#   compare-decoder-paths.sh SANITIZED_FOLDER PICTURE_FOLDER WORK_FOLDER
set -euo pipefail
programs=$1 pictures=$2 work=$3
rm -rf "$work"
"$programs/decoded_pixels" "$pictures" "$work/sse2"
"$programs/decoded_pixels_plain" "$pictures" "$work/plain"
count=$(find "$work/sse2" -name '*.bgr' | wc -l)
if [ "$count" -eq 0 ]; then
    echo "compare-decoder-paths: no picture in $pictures" >&2
    exit 1
fi
diff -r "$work/sse2" "$work/plain"
echo "compare-decoder-paths: the SSE2 and plain paths give the same bytes for all $count pictures"
