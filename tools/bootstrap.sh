#!/usr/bin/env bash
# Installs what building, running and testing the launcher need on Debian; quick when all is there.
set -euo pipefail

packages=(g++ mmdebstrap uidmap bubblewrap tigervnc-standalone-server g++-mingw-w64-i686 g++-mingw-w64-x86-64 cmake make wine wine32:i386 wine64 fonts-wine xvfb googletest
          imagemagick libjpeg-turbo-progs x11-utils x11-xserver-utils libx11-dev libjpeg-dev python3-pefile osslsigncode openssl
          libengine-pkcs11-openssl softhsm2 strace clang-format shellcheck)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
    echo "bootstrap: installing Debian's packages needs root, so sudo asks for your password once: ${missing[*]}" >&2
fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
