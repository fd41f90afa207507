#!/usr/bin/env bash
# Checks the shipped launcher's file: a 32-bit Windows GUI program that needs no DLL beyond
# those Windows ships, with a relocatable, non-executable-data image.
set -euo pipefail
exe=$1
headers=$(i686-w64-mingw32-objdump -p "$exe")
fail() { echo "check-product: $*" >&2; exit 1; }

grep -q 'file format pei-i386' <<<"$headers" || fail "not a PE32 (i386) file"
grep -qP '^Subsystem\s+00000002' <<<"$headers" || fail "not a GUI program"
characteristics=$(grep -oP '^DllCharacteristics\s+\K[0-9a-f]+' <<<"$headers")
(( (0x$characteristics & 0x40) && (0x$characteristics & 0x100) )) || fail "no ASLR or NX: $characteristics"
while read -r dll; do
    case "${dll,,}" in
        kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|comctl32.dll|shell32.dll|msvcrt.dll) ;;
        *) fail "needs $dll" ;;
    esac
done < <(grep -oP 'DLL Name: \K\S+' <<<"$headers")
echo "check-product: $exe is a PE32 GUI program importing only system DLLs"
