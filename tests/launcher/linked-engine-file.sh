#!/usr/bin/env bash
# Makes or removes the launcher tests' linked installation, as a player links a config file into a
# synced folder from the Linux side: FOLDER/KorvaneRuvelGame/config/KorvaneRuvelEngine.ini is a
# symbolic link to FOLDER/Synced/KorvaneRuvelEngine.ini: linked-engine-file.sh make|remove FOLDER
set -euo pipefail
case $1 in
    make)
        rm -rf "$2"
        mkdir -p "$2/KorvaneRuvelGame/config" "$2/Synced"
        touch "$2/Synced/KorvaneRuvelEngine.ini"
        ln -s ../../Synced/KorvaneRuvelEngine.ini "$2/KorvaneRuvelGame/config/KorvaneRuvelEngine.ini" ;;
    remove)
        rm -rf "$2" ;;
esac
