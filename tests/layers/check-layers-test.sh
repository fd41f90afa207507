#!/usr/bin/env bash
# The layer check on small trees of its own: each row puts one include into one folder's header
# and says whether the check must refuse it.   check-layers-test.sh
set -uo pipefail
check=$(cd "$(dirname "$0")/../../tools" && pwd)/check-layers.sh
rows=(
    'frame/win32|#include "app/MainForm.h"|refused'
    'frame/win32|#include <window/Form.h>|refused'
    'frame/win32|#include "codec/JpegDecoder.h"|refused'
    'frame/codec|#  include <win32/Exception.h>|refused'
    'frame/window|#include "settings/RegistryValue.h"|refused'
    'settings|#include <launch/LaunchSequence.h>|refused'
    'settings|#include "window/Form.h"|refused'
    'launch|#include "../app/MainForm.h"|refused'
    'launch|#include "frame/Form.h"|refused'
    'app|#include <launch/LaunchSequence.h>|allowed'
    'launch|#include "settings/RegistryValue.h"|allowed'
    'frame/window|#include "codec/JpegDecoder.h"|allowed'
    'frame/window|#include "window/Placement.h"|allowed'
    'frame/codec|#include <emmintrin.h>|allowed'
    'frame/win32|#include <windows.h>|allowed'
    'frame/window|#include "WindowClass.h"|allowed'
)
failures=0
for row in "${rows[@]}"; do
    IFS='|' read -r folder line expected <<<"$row"
    tree=$(mktemp -d)
    mkdir -p "$tree"/{app,launch,settings,frame/win32,frame/codec,frame/window}
    printf '#pragma once\n%s\n' "$line" >"$tree/$folder/Header.h"
    if "$check" "$tree" >/dev/null 2>&1; then got=allowed; else got=refused; fi
    rm -rf "$tree"
    if [ "$got" = "$expected" ]; then echo "ok: $folder/ $line: $got"; else
        echo "FAILED: $folder/ $line: $got, not $expected"; failures=$((failures + 1)); fi
done
echo "check-layers-test: $failures failed"
[ "$failures" -eq 0 ]
