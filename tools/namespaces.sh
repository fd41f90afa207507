# Sourced: the namespaces that the project's runs use, alike for root and for an ordinary user.
# util-linux's unshare makes the user namespace (an ordinary user is root in it, with the ids that
# /etc/subuid and /etc/subgid give them standing for a root's other users), the network and the
# processes; bubblewrap shows each run its files.
#   korvane_cache        the folder that holds the Debian roots (debian-root.sh): KORVANE_CACHE,
#                        else /var/cache/korvane for the machine's root and
#                        ${XDG_CACHE_HOME:-$HOME/.cache}/korvane for anyone else, inside a
#                        namespace too
#   korvane_namespaces_refused
#                        says on standard error why this user cannot have namespaces of their
#                        own and what to change, and succeeds; fails, saying nothing, where they can
#   korvane_free_ids     the first of 65536 subordinate ids that no user has in /etc/subuid and
#                        /etc/subgid
#   korvane_namespace COMMAND [ARGS]
#                        runs COMMAND as root in a mount namespace of its own (and a user
#                        namespace, for an ordinary user)
#   korvane_run [--root ROOT] [BWRAP_OPTION ...] -- COMMAND [ARGS]
#                        runs COMMAND in a run of its own: its own network, /tmp and processes,
#                        the working folder and the project's at the same paths; with --root,
#                        in that Debian root. Every process that the run starts ends with it,
#                        whether it ends, is interrupted (the caller then says so and exits
#                        with 130) or the caller is killed
#   korvane_root_view ROOT [BWRAP_OPTION ...]
#                        sets korvane_view to bubblewrap's options that show ROOT as / with the
#                        machine's devices, the run's processes, the options' /tmp (--bind /tmp
#                        /tmp: the run's) and the project's folder at its path
korvane_project=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

korvane_mount_namespace=(--mount --propagation private)
[ "$(id -u)" -eq 0 ] || korvane_mount_namespace+=(--map-root-user --map-users=auto --map-groups=auto)

korvane_cache() {
    # Inside a user namespace this user is root; the machine's id is the one that it stands for.
    local machine_id
    machine_id=$(awk -v id="$(id -u)" '$1 <= id && id < $1 + $3 { print $2 + id - $1 }' /proc/self/uid_map)
    if [ -n "${KORVANE_CACHE:-}" ]; then
        echo "$KORVANE_CACHE"
    elif [ "$machine_id" -eq 0 ]; then
        echo /var/cache/korvane
    else
        echo "${XDG_CACHE_HOME:-$HOME/.cache}/korvane"
    fi
}

korvane_free_ids() {
    cat /etc/subuid /etc/subgid 2>/dev/null |
        awk -F: '$2 + $3 > end { end = $2 + $3 } END { print (end > 100000 ? end : 100000) }'
}

korvane_namespaces_refused() {
    [ "$(id -u)" -ne 0 ] || return 1
    unshare "${korvane_mount_namespace[@]}" true 2>/dev/null && return 1
    local user
    user=$(id -un)
    if ! command -v newuidmap >/dev/null; then
        echo "namespaces: newuidmap is missing; install Debian's package uidmap" >&2
    elif ! grep -q "^$user:" /etc/subuid 2>/dev/null || ! grep -q "^$user:" /etc/subgid 2>/dev/null; then
        local start
        start=$(korvane_free_ids)
        echo "namespaces: $user has no ids of their own in /etc/subuid and /etc/subgid; give them some:" \
             "sudo usermod --add-subuids $start-$((start + 65535)) --add-subgids $start-$((start + 65535)) $user" >&2
    else
        echo "namespaces: this kernel refuses $user a user namespace; allow it with" \
             "sudo sysctl user.max_user_namespaces=65536 (and, where AppArmor restricts them," \
             "sudo sysctl kernel.apparmor_restrict_unprivileged_userns=0)" >&2
    fi
    return 0
}

korvane_namespace() { unshare "${korvane_mount_namespace[@]}" "$@"; }

korvane_root_view() {
    local root=$1
    shift
    korvane_view=(--bind "$root" / --dev-bind /dev /dev --proc /proc "$@" --bind "$korvane_project" "$korvane_project")
}

korvane_run() {
    # A /tmp of its own, with what the run needs of the machine's: a clone there, its folder, roots.
    local tmp=(--tmpfs /tmp) folder
    for folder in "$korvane_project" "$PWD" "$(korvane_cache)"; do
        [[ $folder != /tmp/* ]] || tmp+=(--bind "$folder" "$folder")
    done
    local view
    if [ "$1" = --root ]; then
        korvane_root_view "$2" "${tmp[@]}"
        view=("${korvane_view[@]}")
        shift 2
    else
        view=(--dev-bind / / "${tmp[@]}")
    fi
    local options=()
    while [ "$1" != -- ]; do options+=("$1"); shift; done
    shift
    # bubblewrap, the first process of the run, takes in the processes that their parents leave
    # (Wine's server, its system processes, the X servers) and ends with the command. "<&0": a
    # background job's input would be /dev/null.
    setpriv --pdeathsig KILL unshare "${korvane_mount_namespace[@]}" --net --pid --fork --kill-child --mount-proc \
        bwrap "${view[@]}" --chdir "$PWD" "${options[@]}" -- "$@" <&0 &
    local run=$! status=0
    # Interrupted, the run ends at once with every process of it, whatever each makes of the signal.
    # shellcheck disable=SC2064 # the run's id is known now
    trap "echo '$(basename "$0" .sh): interrupted' >&2; kill -KILL $run; exit 130" INT TERM
    wait "$run" || status=$?
    trap - INT TERM
    return "$status"
}
