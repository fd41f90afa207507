#!/usr/bin/env bash
# Checks the shipped launcher's file: a 32-bit Windows GUI program that needs no DLL beyond
# those Windows ships, with a relocatable, non-executable-data image, of at most 300,000 bytes,
# that the same sources make again byte for byte: no link time stamp, no build folder inside.
set -euo pipefail
exe=$1
largest=300000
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

# The PE header's place is at 0x3C; its time stamp is its third field.
u32() { od -An -tu4 -j "$1" -N4 "$exe" | tr -d ' '; }
[ "$(u32 $(($(u32 60) + 8)))" = 0 ] || fail "the link time stamp is set: $(grep -oP '^Time/Date\s+\K.*' <<<"$headers")"
for folder in "$(cd "$(dirname "$exe")" && pwd)" "$(cd "$(dirname "$0")/.." && pwd)"; do
    if strings -a "$exe" | grep -qF "$folder" || strings -a -el "$exe" | grep -qF "$folder"; then
        fail "the file names the folder $folder"
    fi
done
size=$(stat -c %s "$exe")
(( size <= largest )) || fail "$size bytes, more than $largest"
echo "check-product: $exe is a PE32 GUI program importing only system DLLs, $size bytes, no time stamp or build folder inside"
