#!/usr/bin/env bash
# Checks that each folder of the program includes only its own headers and those of the folders
# below it: frame/ itself alone, settings/ frame/, launch/ settings/ and frame/, app/ any of them.
# A header of another folder is named by that folder ("frame/Form.h" or <frame/Form.h>); a name
# without a folder is the including folder's own.   check-layers.sh [SOURCE ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
declare -A below=([frame]="" [settings]="frame" [launch]="settings frame" [app]="launch settings frame")
status=0
for folder in "${!below[@]}"; do
    while IFS=: read -r file line included; do
        # A name whose first part is a folder of the project ("app/…", "../…") is one of its headers,
        # whether quoted or in angle brackets; any other is the including folder's own or the system's.
        allowed=1
        if [[ $included == */* && -d "$root/${included%%/*}" ]]; then
            allowed=0
            for lower in ${below[$folder]}; do [[ $included == "$lower/"* && $included != *..* ]] && allowed=1; done
        fi
        if (( !allowed )); then
            echo "check-layers: $file:$line includes \"$included\", which $folder/ may not" >&2
            status=1
        fi
    done < <(cd "$root" && grep -HnoP '^\s*#\s*include\s*[<"]\K[^">]+' -r "$folder" || true)
done
(( status == 0 )) && echo "check-layers: app -> launch -> settings -> frame, nothing includes upwards"
exit $status
