#!/usr/bin/env bash
# The floors of the program and what each may include, as the build holds them (each floor's
# library publishes only its own headers):
#   frame/win32   the Win32 utilities          nothing of the program's
#   frame/codec   the JPEG codec               nothing of the program's
#   frame/window  the window frame             win32, codec
#   settings                                   win32
#   launch                                     settings, win32
#   app           the launcher                 any of them
# A floor's header is named by the floor ("win32/Registry.h" or <win32/Registry.h>); a name
# without a folder is a header beside the including file.   check-layers.sh [CHECKOUT]
set -euo pipefail
checkout=${1:-$(cd "$(dirname "$0")/.." && pwd)}
declare -A below=([frame/win32]="" [frame/codec]="" [frame/window]="win32 codec" [settings]="win32"
                  [launch]="settings win32" [app]="launch settings window codec win32")
floors=" win32 codec window settings launch app frame "
status=0
for folder in "${!below[@]}"; do
    [ -d "$checkout/$folder" ] || continue
    own=${folder#frame/}
    while IFS=: read -r file line included; do
        # A name whose first part is a floor ("window/…") or that climbs out ("../…") is another
        # floor's header, whether quoted or in angle brackets; any other is the folder's own or
        # the system's.
        allowed=1
        first=${included%%/*}
        if [[ $included == */* && ( $floors == *" $first "* || $first == .. ) ]]; then
            allowed=0
            for floor in $own ${below[$folder]}; do [[ $first == "$floor" && $included != *..* ]] && allowed=1; done
        fi
        if (( !allowed )); then
            echo "check-layers: $file:$line includes \"$included\", which $folder/ may not" >&2
            status=1
        fi
    done < <(cd "$checkout" && grep -HnoP '^\s*#\s*include\s*[<"]\K[^">]+' -r "$folder" || true)
done
(( status == 0 )) && echo "check-layers: app -> launch -> settings -> frame (window -> win32, codec), nothing includes upwards"
exit $status
