#!/usr/bin/env bash
# Encodes test pictures with libjpeg's cjpeg and decodes them with its djpeg, the reference the
# launcher's decoder is held to: make-reference-pictures.sh OUTPUT_FOLDER LAUNCHER_PICTURE
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"

convert -size 97x61 gradient:'#ff2000'-'#0030ff' -swirl 180 \
    \( -size 97x61 pattern:checkerboard \) -compose multiply -composite source-colour.ppm
convert -size 50x33 gradient:white-black -swirl 90 -colorspace Gray source-grey.pgm
convert -size 8x8 xc:'#3c8d2f' -fill '#f0e000' -draw 'point 3,4' source-block.ppm

cp "$2" launcher.jpg
cjpeg -baseline -sample 1x1 -quality 90 -restart 2 source-colour.ppm > restart.jpg
cjpeg -baseline -sample 1x1 -quality 30 -optimize source-colour.ppm > optimized.jpg
cjpeg -sample 1x1 -quality 3 source-colour.ppm > wide-tables.jpg
cjpeg -baseline -grayscale -quality 60 source-grey.pgm > grey.jpg
cjpeg -baseline -sample 1x1 -quality 100 source-block.ppm > block.jpg
for picture in launcher restart optimized wide-tables block; do djpeg -ppm "$picture.jpg" > "$picture.ppm"; done
djpeg -pnm grey.jpg > grey.pgm

# Pictures the decoder must refuse, each with an error rather than a wrong picture.
cjpeg -progressive -sample 1x1 source-colour.ppm > refused-progressive.jpg
cjpeg -baseline -sample 2x2 source-colour.ppm > refused-subsampled.jpg
head -c 600 restart.jpg > refused-truncated.jpg
head -c 2000 /dev/zero | tr '\0' '\377' > refused-markers.jpg
