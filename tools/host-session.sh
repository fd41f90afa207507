# Sourced by the decoder's scripts, which run the host's build:
#   korvane_host_session TARGET ...  sets the machine up and builds these targets of the host
#                                    preset; korvane_built is then that build's folder
korvane_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$korvane_tools/presets.sh"

korvane_host_session() {
    "$korvane_tools/bootstrap.sh"
    korvane_build host "$@" >/dev/null
}
