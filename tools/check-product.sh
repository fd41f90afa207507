#!/usr/bin/env bash
# Checks the shipped launcher's file, or its twin for x86_64 that the tests run where 32-bit
# programs cannot: a Windows GUI program for that processor that needs no DLL beyond those
# Windows ships, with a relocatable, non-executable-data image, of at most 300,000 bytes, built
# with the win32 thread model (no thread library inside) and without the run time's verbose
# terminate handler or its own error throwers, that the same sources make again byte
# for byte: no link time stamp, no build folder inside.
#   check-product.sh EXE [i686|x86_64]   (i686 by default)
set -euo pipefail
exe=$1 arch=${2:-i686}
largest=300000
case $arch in
    i686) format=pei-i386 ;;
    x86_64) format=pei-x86-64 ;;
    *) echo "check-product: no processor $arch" >&2; exit 2 ;;
esac
headers=$("$arch-w64-mingw32-objdump" -p "$exe")
fail() { echo "check-product: $*" >&2; exit 1; }

grep -q "file format $format\$" <<<"$headers" || fail "not a $format file"
grep -qP '^Subsystem\s+00000002' <<<"$headers" || fail "not a GUI program"
characteristics=$(grep -oP '^DllCharacteristics\s+\K[0-9a-f]+' <<<"$headers")
(( (0x$characteristics & 0x40) && (0x$characteristics & 0x100) )) || fail "no ASLR or NX: $characteristics"
while read -r dll; do
    case "${dll,,}" in
        kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|comctl32.dll|shell32.dll|msvcrt.dll) ;;
        *) fail "needs $dll" ;;
    esac
done < <(grep -oP 'DLL Name: \K\S+' <<<"$headers")
# Fails when the text stands in the file. (grep reads all its input here: with -q it would end
# early, and the pipe's failure would hide the match.)
refuse() { if strings -a "$exe" | grep -F "$1" >/dev/null; then fail "$2"; fi; }
# The posix thread model links the winpthreads library in, which names its sources.
refuse winpthreads "built with the posix thread model"
# The run time's own handler for an uncaught exception, with the demangler it brings, is replaced;
# so are its error throwers, which bring the old reference-counted string and, in its file, the
# random device.
refuse "terminate called after throwing" "the run time's verbose terminate handler is inside"
refuse random_device "the run time's own error throwers are inside, with its reference-counted string"

# The PE header's place is at 0x3C; its time stamp is its third field.
u32() { od -An -tu4 -j "$1" -N4 "$exe" | tr -d ' '; }
[ "$(u32 $(($(u32 60) + 8)))" = 0 ] || fail "the link time stamp is set: $(grep -oP '^Time/Date\s+\K.*' <<<"$headers")"
for folder in "$(cd "$(dirname "$exe")" && pwd)" "$(cd "$(dirname "$0")/.." && pwd)"; do
    if strings -a "$exe" | grep -F "$folder" >/dev/null || strings -a -el "$exe" | grep -F "$folder" >/dev/null; then
        fail "the file names the folder $folder"
    fi
done
size=$(stat -c %s "$exe")
(( size <= largest )) || fail "$size bytes, more than $largest"
echo "check-product: $exe is a $format GUI program importing only system DLLs, $size bytes, win32 thread model, own terminate handler and error throwers, no time stamp or build folder inside"
