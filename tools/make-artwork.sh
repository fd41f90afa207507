#!/usr/bin/env bash
# Draws the window picture (app/resources/picture.jpg) and the program icon (app/resources/icon.ico).
# Needs ImageMagick; the results are committed, so a build does not.
set -euo pipefail
out=$(cd "$(dirname "$0")/../app/resources" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Dusk over a ridge of mountains, a low moon, and the title.
convert -size 554x225 gradient:'#0b1a3a'-'#d9774a' \
    \( -size 554x225 xc:none -fill '#f4e3b5' -draw 'circle 400,70 400,92' -blur 0x1.2 \) -composite \
    \( -size 554x225 xc:none -fill '#2a2f55' \
       -draw 'polygon 0,150 60,110 120,140 190,85 260,135 330,100 400,145 470,95 554,130 554,225 0,225' \) -composite \
    \( -size 554x225 xc:none -fill '#151833' \
       -draw 'polygon 0,185 80,150 150,175 230,140 300,180 380,150 450,185 520,160 554,175 554,225 0,225' \) -composite \
    \( -size 554x225 xc:none -fill '#07081a' \
       -draw 'polygon 0,225 0,205 90,190 180,210 270,195 360,212 450,198 554,210 554,225' \) -composite \
    -font DejaVu-Serif-Bold -pointsize 46 -fill '#f7e7c6' -stroke '#3a1f10' -strokewidth 1 \
    -gravity northwest -annotate +34+28 'KORVANE' \
    -font DejaVu-Serif -pointsize 17 -stroke none -fill '#f1d9b0' -annotate +38+84 'R U V E L' \
    "$work/picture.png"
convert "$work/picture.png" -strip -interlace none -sampling-factor 1x1,1x1,1x1 -quality 92 \
    -density 96 -units PixelsPerInch "$out/picture.jpg"
# The JFIF segment names version 1.00 (ImageMagick writes 1.01): byte 12 is the minor version.
printf '\x00' | dd of="$out/picture.jpg" bs=1 seek=12 conv=notrunc status=none

# A moon over a peak on a round dark shield, 64 x 64, 32 bits with alpha.
convert -size 64x64 xc:none -fill '#10183a' -draw 'circle 32,32 32,2' \
    -fill '#f4e3b5' -draw 'circle 41,22 41,30' \
    -fill '#d9774a' -draw 'polygon 8,48 24,26 33,38 42,28 56,48' \
    -fill '#f7e7c6' -draw 'polygon 24,26 20,32 28,32' \
    -define icon:format=bmp "$work/icon.png"
convert "$work/icon.png" -define icon:format=bmp -type TrueColorAlpha "$out/icon.ico"
