# Sourced: the Debian roots that the project makes (debian-root.sh) and the namespaces in which
# its runs use them, alike for root and for an ordinary user.
#   korvane_cache        the folder that holds the roots: KORVANE_CACHE, else /var/cache/korvane
#                        for root and ${XDG_CACHE_HOME:-$HOME/.cache}/korvane for anyone else
#   korvane_namespaces_refused
#                        says on standard error why this user cannot have namespaces of their
#                        own and what to change (once for a run and the commands it starts), and
#                        succeeds; fails, saying nothing, where they can
#   korvane_free_ids     the first of 65536 subordinate ids that no user has in /etc/subuid and
#                        /etc/subgid
#   korvane_namespace [--run] COMMAND [ARGS]
#                        runs COMMAND in a mount namespace of its own, as root: an ordinary
#                        user's run is root in a user namespace of its own, where the user's own
#                        files stay theirs and the ids that /etc/subuid and /etc/subgid give them
#                        stand for the roots' other users. With --run also a network and processes
#                        of its own: COMMAND is the first of them, and every process that the run
#                        starts ends with it, however it ends
#   korvane_lend_root ROOT
#                        inside such a namespace: lends ROOT the machine's /proc and /dev, /tmp
#                        and the project's folder at the same paths, so that both sides name
#                        every file alike; mounts made below the project later show in ROOT too
#   korvane_chroot ROOT COMMAND [ARGS]
#                        runs COMMAND in a root that is lent its mounts, in the current folder,
#                        as one process whose id is the command's own
korvane_project=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

korvane_cache() {
    if [ -n "${KORVANE_CACHE:-}" ]; then
        echo "$KORVANE_CACHE"
    elif [ "$(id -u)" -eq 0 ]; then
        echo /var/cache/korvane
    else
        echo "${XDG_CACHE_HOME:-$HOME/.cache}/korvane"
    fi
}

korvane_user_namespace=()
[ "$(id -u)" -eq 0 ] || korvane_user_namespace=(--map-root-user --map-users=auto --map-groups=auto)

korvane_free_ids() {
    cat /etc/subuid /etc/subgid 2>/dev/null |
        awk -F: '$2 + $3 > end { end = $2 + $3 } END { print (end > 100000 ? end : 100000) }'
}

korvane_namespaces_refused() {
    [ "$(id -u)" -ne 0 ] || return 1
    unshare --mount "${korvane_user_namespace[@]}" true 2>/dev/null && return 1
    [ -z "${KORVANE_NAMESPACES_REFUSED:-}" ] || return 0
    export KORVANE_NAMESPACES_REFUSED=said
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

korvane_namespace() {
    local options=(--mount --propagation private "${korvane_user_namespace[@]}") entry=()
    if [ "${1:-}" = --run ]; then
        options+=(--net --pid --fork --kill-child --mount-proc)
        # The run ends with the shell that starts it, even when that shell is killed.
        entry=(setpriv --pdeathsig KILL)
        shift
    fi
    # Inside, this user is root: the cache stays the one of the user who entered.
    KORVANE_CACHE=$(korvane_cache) "${entry[@]}" unshare "${options[@]}" "$@"
}

korvane_lend_root() {
    local root=$1
    # Recursive: a plain bind of a folder that has mounts below it is refused in a user namespace.
    mount --rbind /proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /tmp "$root/tmp"
    mount --rbind "$korvane_project" "$korvane_project"
    mount --make-rshared "$korvane_project"
    mkdir -p "$root$korvane_project"
    mount --rbind "$korvane_project" "$root$korvane_project"
}

korvane_chroot() {
    local root=$1
    shift
    /usr/sbin/chroot "$root" /usr/bin/env -C "$PWD" "$@"
}
