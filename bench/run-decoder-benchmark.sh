#!/usr/bin/env bash
# Times the launcher's JPEG decoder against libjpeg-turbo's on the host, side by side in one run:
# the window's picture, and the same picture saved by cjpeg as 4:2:0 and as progressive.
#   bench/run-decoder-benchmark.sh [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tools/host-session.sh"
korvane_host_session DecoderBenchmark
folder=$korvane_built/bench/decoder
pictures=$folder/pictures
mkdir -p "$pictures"
cp "$here/../app/resources/picture.jpg" "$pictures/shipped.jpg"
djpeg -ppm "$pictures/shipped.jpg" > "$pictures/source.ppm"
cjpeg -sample 2x2 -quality 90 "$pictures/source.ppm" > "$pictures/sampled-420.jpg"
cjpeg -progressive -quality 90 "$pictures/source.ppm" > "$pictures/progressive.jpg"
# The decoder takes its widest path that the processor has.
widest=$(grep -q -m1 -w avx2 /proc/cpuinfo && echo AVX2 || echo SSE2)
echo "processor: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), $(nproc) processors; widest path $widest"
"$folder/DecoderBenchmark" "${1:-300}" "$pictures/shipped.jpg" "$pictures/sampled-420.jpg" "$pictures/progressive.jpg"
