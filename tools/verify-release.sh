#!/usr/bin/env bash
# Checks a release of the launcher against this checkout, as anyone can:
#   verify-release.sh RELEASE_FOLDER [CA_FILE]
# It rebuilds the shipped file from the checkout in a clean folder and compares it with the
# release's file without its signature; puts the release's detached signature on the rebuilt
# file and compares that with the release's file byte for byte; checks SHA256SUMS; and, given a
# file of trusted certificates, checks that the signature chains up to one of them for code
# signing. Exit 0 only when every step holds; each failed step is named. The rebuild uses the
# release's toolchain (clean-product-build.sh), and it says so when its packages are not the ones
# that the release's buildinfo names.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: verify-release.sh RELEASE_FOLDER [CA_FILE]" >&2; exit 2; }
release=$(cd "$1" && pwd) ca=${2:-}
name=KorvaneLauncher.exe
file=$release/$name signature=$release/$name.sig buildinfo=$release/$name.buildinfo
[ -f "$file" ] || { echo "verify-release: $release holds no $name" >&2; exit 2; }
"$here/bootstrap.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=()
holds() { echo "verify-release: $1: ok"; }
fails() { echo "verify-release: FAILED, $1: $2"; failed+=("$1"); }

# "PACKAGE (= VERSION)" lines of two toolchains: each package whose version differs, in one line.
toolchain_differences() {
    awk -F' [(]= ' 'NR == FNR { release[$1] = $2; next } { here[$1] = $2 }
        END {
            for (p in release) if (release[p] != here[p]) print p ": " release[p] " in the release, " (p in here ? here[p] : "none") " here"
            for (p in here) if (!(p in release)) print p ": none in the release, " here[p] " here"
        }' "$1" "$2" | tr -d ')' | LC_ALL=C sort | paste -sd';' | sed 's/;/; /g'
}

"$here/clean-product-build.sh" "$work/rebuilt.exe"
toolchain=$(head -n 1 "$work/rebuilt.exe.toolchain")
if [ -f "$buildinfo" ]; then
    sed -n '/^Installed-Build-Depends:/,/^[^ ]/{/^ /p}' "$buildinfo" | sed 's/^ //; s/,$//' >"$work/release.toolchain"
    released=$(sed -n 's/^Build-Origin: //p' "$buildinfo")
    differences=$(toolchain_differences "$work/release.toolchain" <(tail -n +2 "$work/rebuilt.exe.toolchain"))
    if [ "$released" = "$toolchain" ] && [ -z "$differences" ]; then
        echo "verify-release: rebuilt with the release's toolchain ($toolchain, the packages that its buildinfo names)"
        toolchain_note="with the release's toolchain, so the checkout or the file differs"
    else
        echo "verify-release: the toolchain differs from the release's: $released there, $toolchain here${differences:+; $differences}"
        toolchain_note="with another toolchain than the release's (above)"
    fi
else
    echo "verify-release: the release names no toolchain (no $name.buildinfo); rebuilt with $toolchain"
    toolchain_note="with $toolchain; the release names none"
fi
if [ -f "$signature" ]; then
    osslsigncode remove-signature -in "$file" -out "$work/unsigned.exe" >"$work/remove.log" 2>&1 || cp "$file" "$work/unsigned.exe"
    if cmp -s "$work/unsigned.exe" "$work/rebuilt.exe"; then holds "rebuild"; else
        fails "rebuild differs" "this checkout builds another file than the release's, without its signature, $toolchain_note"; fi
    # Attaching also checks the chain against the system's certificates, which a throw-away or a
    # private authority fails: the comparison of the bytes is what decides here, trust is the last step.
    osslsigncode attach-signature -sigin "$signature" -in "$work/rebuilt.exe" -out "$work/attached.exe" \
        >"$work/attach.log" 2>&1 || true
    if cmp -s "$work/attached.exe" "$file"; then holds "signature"; else
        fails "signature does not match" "$name.sig on the rebuilt file does not give the release's file"; fi
else
    if cmp -s "$work/rebuilt.exe" "$file"; then holds "rebuild (unsigned)"; else
        fails "rebuild differs" "this checkout builds another file than the release's, $toolchain_note"; fi
fi

listed=("$name")
[ ! -f "$signature" ] || listed+=("$name.sig")
[ ! -f "$buildinfo" ] || listed+=("$name.buildinfo")
sums_hold=yes
for entry in "${listed[@]}"; do
    grep -qE "^[0-9a-f]{64}  $entry\$" "$release/SHA256SUMS" 2>/dev/null || sums_hold="SHA256SUMS lists no sum of $entry"
done
if [ "$sums_hold" = yes ] && ! (cd "$release" && sha256sum --quiet -c SHA256SUMS >"$work/sums.log" 2>&1); then
    sums_hold="$(tr '\n' ' ' <"$work/sums.log")"
fi
if [ "$sums_hold" = yes ]; then holds "sums"; else fails "sum wrong" "$sums_hold"; fi

if [ -n "$ca" ]; then
    if osslsigncode verify -CAfile "$ca" -in "$file" >"$work/verify.log" 2>&1; then holds "trust ($ca)"; else
        fails "trust refused" "the signature does not chain up to a certificate of $ca for code signing: $(grep -m1 -iE 'error|mismatch|failed' "$work/verify.log" || echo 'see osslsigncode verify')"
    fi
fi

if [ ${#failed[@]} -gt 0 ]; then
    echo "verify-release: $release does NOT hold: $(IFS=';'; echo "${failed[*]}" | sed 's/;/; /g')" >&2
    exit 1
fi
echo "verify-release: $release holds${ca:+, signed by a certificate that $ca trusts}"
