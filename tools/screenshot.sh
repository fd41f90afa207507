#!/usr/bin/env bash
# Saves a PNG of a running window, found by its title, on the current X display:
#   tools/screenshot.sh OUTPUT.png ["Korvane : Launcher"]
set -euo pipefail
out=$1
title=${2:-Korvane : Launcher}
id=$(xwininfo -root -tree | grep -F "\"$title\"" | head -n 1 | awk '{print $1}')
[ -n "$id" ] || { echo "screenshot: no window titled \"$title\" on display ${DISPLAY:-}" >&2; exit 1; }
import -window "$id" "$out"
echo "screenshot: $out"
