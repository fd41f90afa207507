#!/usr/bin/env bash
# The release and verify commands, with certificates that this script makes and throws away:
#   release-test.sh make FOLDER [TWIN]   a throw-away authority and certificates, and a signed
#                                   release in FOLDER/release (the fixture that the signed launcher's
#                                   start uses); given the twin, it too, signed, in FOLDER/twin
#   release-test.sh check FOLDER    signing again, refused certificates, and verification of good
#                                   and tampered releases
#   release-test.sh remove FOLDER
set -uo pipefail
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
mode=$1 folder=$2
keys=$folder/keys
name=KorvaneLauncher.exe
failures=0

check() { # DESCRIPTION COMMAND...: the command must succeed
    local description=$1; shift
    if "$@"; then echo "ok: $description"; else echo "FAILED: $description"; failures=$((failures + 1)); fi
}

validity() { # DAYS: valid from now for DAYS days; -1, expired since yesterday
    if [ "$1" -ge 0 ]; then
        echo "-days $1"
    elif openssl x509 -help 2>&1 | grep -q -- -not_after; then
        # OpenSSL 3.4 and later (Debian 13's) refuse an end before the start that -days -1 gives.
        echo "-not_before $(date -u -d '-2 days' +%Y%m%d%H%M%SZ) -not_after $(date -u -d '-1 day' +%Y%m%d%H%M%SZ)"
    else
        echo "-days -1"
    fi
}

certificate() { # NAME DAYS EXTENDED_KEY_USAGE: a key and certificate from the throw-away authority, as PKCS#12
    local period
    read -ra period <<<"$(validity "$2")"
    printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=%s\n' "$3" >"$keys/$1.ext"
    openssl req -newkey rsa:2048 -nodes -keyout "$keys/$1.key" -out "$keys/$1.csr" -subj "/CN=Korvane test $1" 2>/dev/null &&
        openssl x509 -req -in "$keys/$1.csr" -CA "$keys/authority.pem" -CAkey "$keys/authority.key" -CAcreateserial \
            "${period[@]}" -extfile "$keys/$1.ext" -out "$keys/$1.pem" 2>/dev/null &&
        openssl pkcs12 -export -in "$keys/$1.pem" -inkey "$keys/$1.key" -certfile "$keys/authority.pem" \
            -passout "file:$keys/password" -out "$keys/$1.p12"
}

authority() { # NAME: a self-signed authority
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$keys/$1.key" -out "$keys/$1.pem" -days 2 -subj "/CN=Korvane test $1" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" 2>/dev/null
}

release() { # OUT [OPTIONS]: the release command, its output kept in OUT.log
    local out=$1; shift
    "$tools/release.sh" "$@" --out "$out" >"$out.log" 2>&1
}

verify() { # FOLDER [CA]: the verify command, its output kept in FOLDER.verify.log
    "$tools/verify-release.sh" "$@" >"$1.verify.log" 2>&1
}

refused_naming() { # LOG TEXT: the command failed, and its output names TEXT
    grep -qF -- "$2" "$1" || { echo "  $1 does not say \"$2\":"; sed 's/^/    /' "$1"; return 1; }
}

copy_of_release() { # NAME: a copy of the signed release to tamper with
    rm -rf "${folder:?}/$1" && cp -r "$folder/release" "$folder/$1"
}

case $mode in
make)
    rm -rf "$folder" && mkdir -p "$keys" || exit 1
    # A password with a space in it, which nothing may print.
    printf 'throw away 7\n' >"$keys/password"
    authority authority && authority other-authority &&
        certificate signer 2 codeSigning && certificate expired -1 codeSigning && certificate server 2 serverAuth || exit 1
    release "$folder/release" --sign "$keys/signer.p12" "$keys/password" || { cat "$folder/release.log"; exit 1; }
    if [ -n "${3:-}" ]; then
        mkdir -p "$folder/twin"
        osslsigncode sign -pkcs12 "$keys/signer.p12" -readpass "$keys/password" -h sha256 \
            -in "$3" -out "$folder/twin/$name" >"$folder/twin.log" 2>&1 || { cat "$folder/twin.log"; exit 1; }
    fi
    exit 0 ;;
remove)
    rm -rf "$folder"
    exit 0 ;;
check) ;;
*) echo "release-test: no mode $mode" >&2; exit 2 ;;
esac

signed=$folder/release
check "the signed release holds the file, its detached signature, its buildinfo and their sums" \
    test -s "$signed/$name" -a -s "$signed/$name.sig" -a -s "$signed/$name.buildinfo" -a -s "$signed/SHA256SUMS"
check "the release's product check read the run time's members from the link map" \
    grep -qF "members read from its link map" "$folder/release.log"
check "signing again with the same inputs gives the same bytes" \
    eval 'release "$folder/again" --sign "$keys/signer.p12" "$keys/password" &&
          cmp "$signed/$name" "$folder/again/$name" && cmp "$signed/$name.sig" "$folder/again/$name.sig"'
check "an unsigned release holds the file and its sum" \
    eval 'release "$folder/unsigned" && test -s "$folder/unsigned/$name" -a ! -e "$folder/unsigned/$name.sig" &&
          grep -q " $name\$" "$folder/unsigned/SHA256SUMS"'
check "the buildinfo names the compiler's package with its version and the file's sum before signing" \
    eval 'grep -qE "^ gcc-mingw-w64-i686-win32:[a-z0-9]+ \(= [^)]+\),$" "$signed/$name.buildinfo" &&
          grep -qF " $(sha256sum <"$folder/unsigned/$name" | cut -d" " -f1) " "$signed/$name.buildinfo"'
for refused in "expired:has expired" "server:is not for code signing"; do
    check "a certificate that ${refused#*:} is refused before anything is built" \
        eval '! release "$folder/${refused%%:*}" --sign "$keys/${refused%%:*}.p12" "$keys/password" &&
              refused_naming "$folder/${refused%%:*}.log" "${refused#*:}" && test ! -e "$folder/${refused%%:*}/$name"'
done
check "a wrong password is refused" \
    eval 'printf "wrong\n" >"$keys/wrong" && ! release "$folder/wrong" --sign "$keys/signer.p12" "$keys/wrong" &&
          refused_naming "$folder/wrong.log" "cannot open"'
check "no output names the password" \
    eval '! cat "$folder"/*.log | grep -qF "throw away 7"'

check "the signed release verifies, trusted by its authority" verify "$signed" "$keys/authority.pem"
check "the unsigned release verifies without an authority" verify "$folder/unsigned"

# A key that stays on a token: SoftHSM's, in a folder of this test's own, through its PKCS#11 module.
export SOFTHSM2_CONF=$keys/softhsm2.conf
rm -rf "$keys/token" && mkdir -p "$keys/token"
printf 'directories.tokendir = %s\nobjectstore.backend = file\nlog.level = ERROR\n' "$keys/token" >"$SOFTHSM2_CONF"
softhsm2-util --init-token --free --label korvane-test --pin 1234 --so-pin 5678 >/dev/null &&
    openssl pkcs8 -topk8 -nocrypt -in "$keys/signer.key" -out "$keys/signer.pk8" &&
    softhsm2-util --import "$keys/signer.pk8" --token korvane-test --label signer --id 01 --pin 1234 >/dev/null
check "a key on a PKCS#11 token signs a release that verifies" \
    eval 'release "$folder/token" --pkcs11 /usr/lib/softhsm/libsofthsm2.so "$keys/signer.pem" \
              "pkcs11:token=korvane-test;object=signer;type=private;pin-value=1234" &&
          verify "$folder/token" "$keys/authority.pem"'

copy_of_release tampered
printf 'X' | dd of="$folder/tampered/$name" bs=1 seek=4096 conv=notrunc 2>/dev/null
check "a tampered byte is refused as a rebuild that differs" \
    eval '! verify "$folder/tampered" "$keys/authority.pem" && refused_naming "$folder/tampered.verify.log" "FAILED, rebuild differs"'

# Another signature of the same file, its sums made to fit: only the signature is wrong.
copy_of_release other-signature
rm -f "$keys/unsigned.exe" "$keys/resigned.exe"
osslsigncode remove-signature -in "$signed/$name" -out "$keys/unsigned.exe" >/dev/null 2>&1
osslsigncode sign -pkcs12 "$keys/signer.p12" -readpass "$keys/password" -h sha256 -time 1 \
    -in "$keys/unsigned.exe" -out "$keys/resigned.exe" >/dev/null 2>&1
rm "$folder/other-signature/$name.sig" # osslsigncode writes no file that is there already
osslsigncode extract-signature -in "$keys/resigned.exe" -out "$folder/other-signature/$name.sig" >/dev/null 2>&1
(cd "$folder/other-signature" && sha256sum "$name" "$name.sig" "$name.buildinfo" >SHA256SUMS)
check "a detached signature of another signing is refused as not matching" \
    eval '! verify "$folder/other-signature" && refused_naming "$folder/other-signature.verify.log" "FAILED, signature does not match" &&
          ! grep -q "FAILED, rebuild\|FAILED, sum" "$folder/other-signature.verify.log"'

# The release's buildinfo names another version of the compiler: the same bytes, and the difference said.
copy_of_release other-toolchain
sed -i 's/^\( gcc-mingw-w64-i686-win32:[a-z0-9]* (= \)[^)]*/\11:0-other/' "$folder/other-toolchain/$name.buildinfo"
(cd "$folder/other-toolchain" && sha256sum "$name" "$name.sig" "$name.buildinfo" >SHA256SUMS)
check "a release built with another toolchain is told apart by the package that differs" \
    eval 'verify "$folder/other-toolchain" &&
          refused_naming "$folder/other-toolchain.verify.log" "the toolchain differs from the release'"'"'s" &&
          refused_naming "$folder/other-toolchain.verify.log" "gcc-mingw-w64-i686-win32:amd64: 1:0-other in the release"'

copy_of_release wrong-sum
# The first digit of the file's sum changed.
sed -i '1{s/^0/x/;s/^[1-9a-f]/0/;s/^x/1/}' "$folder/wrong-sum/SHA256SUMS"
check "a wrong sum is refused" \
    eval '! verify "$folder/wrong-sum" && refused_naming "$folder/wrong-sum.verify.log" "FAILED, sum wrong"'

check "an authority that did not sign the certificate refuses trust" \
    eval '! verify "$signed" "$keys/other-authority.pem" && refused_naming "$signed.verify.log" "FAILED, trust refused" &&
          ! grep -q "FAILED, rebuild\|FAILED, signature\|FAILED, sum" "$signed.verify.log"'

echo "release-test: $failures failed"
[ "$failures" -eq 0 ]
