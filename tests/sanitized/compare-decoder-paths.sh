#!/usr/bin/env bash
# The decoder's paths, with every wide path that the host has, with SSE2 at most and plain, decode
# every picture of a folder to the same bytes:
#   compare-decoder-paths.sh SANITIZED_FOLDER PICTURE_FOLDER WORK_FOLDER
set -euo pipefail
programs=$1 pictures=$2 work=$3
rm -rf "$work"
for path in widest sse2 plain; do
    program=$programs/decoded_pixels
    [ "$path" = widest ] || program+=_$path
    "$program" "$pictures" "$work/$path"
done
count=$(find "$work/plain" -name '*.bgr' | wc -l)
if [ "$count" -eq 0 ]; then
    echo "compare-decoder-paths: no picture in $pictures" >&2
    exit 1
fi
diff -r "$work/widest" "$work/plain"
diff -r "$work/sse2" "$work/plain"
widest=$(grep -o -m1 -w avx2 /proc/cpuinfo || echo sse2)
echo "compare-decoder-paths: the widest ($widest), SSE2 and plain paths give the same bytes for all $count pictures"
