#!/usr/bin/env bash
# Encodes test pictures of every kind that common tools write, with libjpeg's cjpeg and with
# ImageMagick, and decodes them with libjpeg's djpeg, the reference the launcher's decoder is held
# to: make-reference-pictures.sh OUTPUT_FOLDER LAUNCHER_PICTURE
# Each NAME.jpg has its reference NAME.ppm (NAME.pgm for grey); refused-*.jpg have none.
set -euo pipefail
out=$1
# The folder is the script's own: nothing of an earlier set stays in it.
rm -rf "$out"
mkdir -p "$out"
cd "$out"

convert -size 97x61 gradient:'#ff2000'-'#0030ff' -swirl 180 \
    \( -size 97x61 pattern:checkerboard \) -compose multiply -composite source-colour.ppm
convert -size 50x33 gradient:white-black -swirl 90 -colorspace Gray source-grey.pgm
convert -size 8x8 xc:'#3c8d2f' -fill '#f0e000' -draw 'point 3,4' source-block.ppm
convert source-colour.ppm -resize 3x2\! source-tiny.ppm
convert source-colour.ppm -resize 1x40\! source-narrow.ppm

cp "$2" launcher.jpg
djpeg -ppm launcher.jpg > source-launcher.ppm

# The launcher's picture as a maintainer's tools would save it.
cjpeg source-launcher.ppm > launcher-cjpeg.jpg
convert source-launcher.ppm -quality 85 launcher-magick.jpg
cjpeg -progressive source-launcher.ppm > launcher-progressive.jpg
cjpeg -sample 2x1 source-launcher.ppm > launcher-422.jpg
cjpeg -restart 1 source-launcher.ppm > launcher-restart.jpg

# Every sampling, coding and segment that the decoder meets, on a size that is no whole number of units.
cjpeg -baseline -sample 1x1 -quality 90 -restart 2 source-colour.ppm > restart.jpg
cjpeg -baseline -sample 1x1 -quality 30 -optimize source-colour.ppm > optimized.jpg
cjpeg -sample 1x1 -quality 3 source-colour.ppm > wide-tables.jpg
cjpeg -baseline -sample 1x1 -quality 100 source-block.ppm > block.jpg
cjpeg -sample 1x2 source-colour.ppm > sampled-440.jpg
cjpeg -sample 4x1 source-colour.ppm > sampled-411.jpg
cjpeg -sample 3x1 source-colour.ppm > sampled-311.jpg
cjpeg -sample 4x2 source-colour.ppm > sampled-422-wide.jpg
cjpeg -sample 2x2,1x2,2x1 source-colour.ppm > sampled-mixed.jpg
cjpeg -sample 2x2 source-tiny.ppm > sampled-tiny.jpg
cjpeg -sample 2x2 -progressive source-narrow.ppm > sampled-narrow.jpg
cjpeg -progressive -sample 1x1 -quality 95 source-colour.ppm > progressive-444.jpg
cjpeg -progressive -sample 2x1 -restart 3B source-colour.ppm > progressive-restart.jpg
cjpeg -rgb -quality 90 source-colour.ppm > rgb.jpg
printf '0: 0 63 0 0;\n1: 0 63 0 0;\n2: 0 63 0 0;\n' > scans-separate.txt
cjpeg -scans scans-separate.txt source-colour.ppm > separate-scans.jpg
cjpeg -icc source-grey.pgm -sample 2x2 source-colour.ppm > segments.jpg
{ head -c 2 segments.jpg; printf '\377\341\000\020Exif\000\000abcdefgh\377\376\000\006note'; tail -c +3 segments.jpg; } > segments-exif.jpg
mv segments-exif.jpg segments.jpg
cjpeg -baseline -grayscale -quality 60 source-grey.pgm > grey.jpg
cjpeg -progressive -grayscale source-grey.pgm > grey-progressive.jpg
# A picture of another size than the window's, one colour a quarter, for the stretched drawing.
convert -size 100x40 xc:red \( -size 50x20 xc:'#00ff00' \) -geometry +50+0 -composite \
    \( -size 50x20 xc:blue \) -geometry +0+20 -composite \( -size 50x20 xc:white \) -geometry +50+20 -composite \
    -quality 95 -sampling-factor 1x1 quarters.jpg
for picture in *.jpg; do
    case $picture in
    grey*) djpeg -pnm "$picture" > "${picture%.jpg}.pgm" ;;
    *) djpeg -ppm "$picture" > "${picture%.jpg}.ppm" ;;
    esac
done

# Pictures the decoder must refuse, each with an error rather than a wrong picture.
cjpeg -arithmetic source-colour.ppm > refused-arithmetic.jpg
convert source-colour.ppm -colorspace CMYK refused-cmyk.jpg
head -c 600 restart.jpg > refused-truncated.jpg
head -c 2000 /dev/zero | tr '\0' '\377' > refused-markers.jpg
