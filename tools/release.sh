#!/usr/bin/env bash
# Makes a release of the launcher: builds the product preset in a clean folder, checks the file,
# signs it when asked and writes build/release/ (or --out FOLDER):
#   KorvaneLauncher.exe       the shipped file, signed when asked
#   KorvaneLauncher.exe.sig   its detached signature, when signed
#   KorvaneLauncher.exe.buildinfo   the commit, the sum of the file before signing and the Debian
#                             packages, with their versions, that built it
#   SHA256SUMS                the sums of them all
# Usage:
#   release.sh [--sign PKCS12 PASSWORD_FILE | --pkcs11 MODULE CERT KEY] [--timestamp URL] [--out FOLDER]
# The key is a PKCS#12 file with its password in a file, or stays on a token that a PKCS#11
# module reaches (KEY is its PKCS#11 URI, CERT the certificate's file). The signing time is the
# commit's, so the same commit, key and certificate sign to the same bytes; a time-stamp server
# (--timestamp) makes the signature outlive the certificate instead. No password is ever printed.
# The file is built with the release's toolchain, Debian 12's MinGW-w64 in a root of its own
# (clean-product-build.sh), whatever the machine, for root and an ordinary user alike.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/.." && pwd)
name=KorvaneLauncher.exe
say() { echo "release: $*"; }
fail() { echo "release: $*" >&2; exit 1; }
usage() { fail "usage: release.sh [--sign PKCS12 PASSWORD_FILE | --pkcs11 MODULE CERT KEY] [--timestamp URL] [--out FOLDER]"; }

signing=() certificate="" pkcs12="" password_file="" timestamp=() out=$checkout/build/release
while [ $# -gt 0 ]; do
    case $1 in
        --sign) [ $# -ge 3 ] && [ ${#signing[@]} -eq 0 ] || usage
            pkcs12=$2 password_file=$3
            signing=(-pkcs12 "$pkcs12" -readpass "$password_file"); shift 3 ;;
        --pkcs11) [ $# -ge 4 ] && [ ${#signing[@]} -eq 0 ] || usage
            certificate=$3
            signing=(-pkcs11module "$2" -certs "$3" -key "$4"); shift 4 ;;
        --timestamp) [ $# -ge 2 ] || usage; timestamp=(-ts "$2"); shift 2 ;;
        --out) [ $# -ge 2 ] || usage; out=$2; shift 2 ;;
        *) usage ;;
    esac
done
[ ${#timestamp[@]} -eq 0 ] || [ ${#signing[@]} -gt 0 ] || fail "--timestamp needs --sign or --pkcs11"
"$here/bootstrap.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The certificate is checked before anything is built: a release is signed for code, and while
# the certificate is valid.
if [ ${#signing[@]} -gt 0 ]; then
    if [ -n "$pkcs12" ]; then
        for file in "$pkcs12" "$password_file"; do [ -r "$file" ] || fail "cannot read $file"; done
        certificate=$work/certificate.pem
        # OpenSSL 3 reads files that older tools wrote with RC2 only as "legacy".
        openssl pkcs12 -in "$pkcs12" -passin "file:$password_file" -nokeys -clcerts -out "$certificate" 2>/dev/null ||
            openssl pkcs12 -legacy -in "$pkcs12" -passin "file:$password_file" -nokeys -clcerts -out "$certificate" 2>/dev/null ||
            fail "cannot open $pkcs12 with the password in $password_file"
    fi
    subject=$(openssl x509 -in "$certificate" -noout -subject -nameopt oneline 2>/dev/null) ||
        fail "$certificate holds no certificate"
    subject=${subject#subject=}
    openssl x509 -in "$certificate" -noout -checkend 0 >/dev/null ||
        fail "the certificate of $subject has expired ($(openssl x509 -in "$certificate" -noout -enddate | cut -d= -f2)); it cannot sign a release"
    not_before=$(openssl x509 -in "$certificate" -noout -startdate | cut -d= -f2)
    [ "$(date -d "$not_before" +%s)" -le "$(date +%s)" ] ||
        fail "the certificate of $subject is valid only from $not_before; it cannot sign a release yet"
    usages=$(openssl x509 -in "$certificate" -noout -ext extendedKeyUsage 2>/dev/null | tail -n +2 | sed 's/^ *//')
    grep -qx 'Code Signing' <<<"${usages//, /$'\n'}" ||
        fail "the certificate of $subject is not for code signing (its extended key usage: ${usages:-none}); it cannot sign a release"
fi

if [ -n "$(git -C "$checkout" status --porcelain 2>/dev/null)" ]; then
    say "warning: the checkout has changes that are not committed; nobody else can rebuild this file"
fi
built=$work/$name
"$here/clean-product-build.sh" "$built"
"$here/check-product.py" "$built" i686 >"$work/check.log" || { cat "$work/check.log" >&2; fail "the built file fails the product check"; }
grep -q "members read from its link map" "$work/check.log" || fail "the product check found no link map beside the built file"
say "the built file has every property of the product check, its run time's members read from its link map"

mkdir -p "$out"
rm -f "$out/$name" "$out/$name.sig" "$out/$name.buildinfo" "$out/SHA256SUMS"
commit=$(git -C "$checkout" rev-parse HEAD 2>/dev/null || echo unknown)
[ -z "$(git -C "$checkout" status --porcelain 2>/dev/null)" ] || commit="$commit, with changes not committed"
{
    echo "Format: 1.0"
    echo "Source: KorvaneLauncher"
    echo "Commit: $commit"
    echo "Build-Origin: $(head -n 1 "$built.toolchain")"
    echo "Checksums-Sha256:"
    echo " $(sha256sum <"$built" | cut -d' ' -f1) $(stat -c %s "$built") $name (before signing)"
    echo "Installed-Build-Depends:"
    tail -n +2 "$built.toolchain" | sed 's/^/ /; $!s/$/,/'
} >"$out/$name.buildinfo"
if [ ${#signing[@]} -gt 0 ]; then
    signing_time=$(git -C "$checkout" log -1 --format=%ct)
    osslsigncode sign "${signing[@]}" "${timestamp[@]}" -h sha256 -n "Korvane : Launcher" -time "$signing_time" \
        -in "$built" -out "$out/$name" >"$work/sign.log" 2>&1 || { cat "$work/sign.log" >&2; fail "signing failed"; }
    osslsigncode extract-signature -in "$out/$name" -out "$out/$name.sig" >"$work/extract.log" 2>&1 ||
        { cat "$work/extract.log" >&2; fail "the signature could not be taken out of the signed file"; }
    say "signed for $subject at $(date -u -d "@$signing_time" '+%Y-%m-%d %H:%M:%S UTC')${timestamp:+, time-stamped}"
else
    cp "$built" "$out/$name"
fi
(cd "$out" && sha256sum "$name" ${signing:+"$name.sig"} "$name.buildinfo" >SHA256SUMS)
say "$out: $(cd "$out" && ls | tr '\n' ' ')(commit $(git -C "$checkout" rev-parse --short HEAD 2>/dev/null || echo unknown))"
