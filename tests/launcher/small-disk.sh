#!/usr/bin/env bash
# Mounts or unmounts the launcher tests' small disk: a 256 KiB tmpfs at
# FOLDER/KorvaneRuvelGame/config, marked by a file "mounted": small-disk.sh mount|unmount FOLDER
# Where mounting is not allowed it says so and mounts nothing; the test then skips.
set -uo pipefail
config=$2/KorvaneRuvelGame/config
unmount() { if mountpoint -q "$config"; then umount "$config"; fi; }
case $1 in
    mount)
        unmount # what a run that did not end left mounted
        mkdir -p "$config"
        if mount -t tmpfs -o size=256k,mode=0777 korvane-small-disk "$config" 2>/dev/null; then
            touch "$config/mounted"
        else
            echo "small-disk: mounting a tmpfs is not allowed here; the full-disk test will skip"
        fi ;;
    unmount)
        unmount
        rm -rf "$2" ;;
esac
exit 0
