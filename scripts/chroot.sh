#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# A Debian system in a chroot, made with debootstrap from Debian's own
# packages and kept in the cache folder (like the Windows Qt): its name says
# what it was made from (suite, mirror, the setup script and its arguments),
# and when that system is complete it is reused as it is.
#
#   bash scripts/chroot.sh make <name> <setup script> [argument...]
#       Makes (or finds) the system <name>: a minimal debootstrap, then the
#       setup script run inside it as root with the arguments. Prints the
#       system's folder on its last line. Older systems of the same name are
#       removed.
#   bash scripts/chroot.sh run <folder> [--bind <outside>:<inside>[:ro]]...
#            [--env NAME=VALUE]... [--scratch] -- <command...>
#       Runs the command inside, as root, in a clean environment, with its own
#       /proc, /dev, /dev/shm and /tmp. With --scratch, whatever the command
#       changes in the system goes to a layer over it (overlayfs) that is
#       thrown away at the end. Everything is mounted in a mount
#       namespace of its own, which ends with the command: nothing stays
#       mounted, even when the run is killed.
#
# The suite and mirror come from KELMORA_CHROOT_SUITE (default trixie) and
# KELMORA_CHROOT_MIRROR (default http://deb.debian.org/debian). Needs root,
# debootstrap and unshare (util-linux).
set -euo pipefail

mirror=${KELMORA_CHROOT_MIRROR:-http://deb.debian.org/debian}
self=$(realpath -e -- "${BASH_SOURCE[0]}")
path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

# shellcheck source-path=SCRIPTDIR
source "$(dirname "$self")/lib.sh"

# Something is mounted below the folder (never remove such a folder).
has_mounts() {
    awk -v dir="$1/" 'index($2 "/", dir) == 1 { found = 1 } END { exit !found }' /proc/self/mounts
}

make_system() {
    local name=$1 setup=$2
    shift 2
    [[ -f $setup ]] || fail "no setup script $setup"
    local key
    key=$( { echo "$KELMORA_CHROOT_SUITE $mirror"; cat "$setup"; printf '%s\n' "$@"; } | sha256sum | cut -c1-12)
    local root=$KELMORA_CACHE/debian-$KELMORA_CHROOT_SUITE-$name-$key
    if [[ -f $root/.complete ]]; then
        echo "$root"
        return 0
    fi
    local old
    for old in "$KELMORA_CACHE/debian-$KELMORA_CHROOT_SUITE-$name-"*; do
        [[ -d $old ]] || continue
        has_mounts "$old" && fail "$old has mounts below it; not removed"
        rm -rf --one-file-system "$old"
    done
    mkdir -p "$KELMORA_CACHE"
    debootstrap --variant=minbase "$KELMORA_CHROOT_SUITE" "$root" "$mirror" >&2
    # Packages installed later must not start services outside the chroot.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    mkdir -p "$root/root/setup"
    cp "$setup" "$root/root/setup/"
    run_inside "$root" -- bash "/root/setup/$(basename "$setup")" "$@" >&2
    rm -rf "$root/root/setup"
    touch "$root/.complete"
    echo "$root"
}

run_inside() {
    local root=$1
    shift
    [[ -d $root/usr ]] || fail "$root is no system"
    unshare --mount --propagation private -- bash "$self" __inside "$root" "$@"
}

# In the private mount namespace: mount, run, unmount (the namespace's end
# would unmount too; the trap also leaves the folders empty while it lasts).
inside() {
    local root=$1
    shift
    local binds=() scratch='' env=(HOME=/root "PATH=$path" LANG=C.UTF-8 LC_ALL=C.UTF-8
                        DEBIAN_FRONTEND=noninteractive "TERM=${TERM:-dumb}")
    while (($#)); do
        case $1 in
            --bind) binds+=("$2"); shift 2 ;;
            --env) env+=("$2"); shift 2 ;;
            --scratch) scratch=1; shift ;;
            --) shift; break ;;
            *) fail "unknown option $1" ;;
        esac
    done
    (($#)) || fail "no command"
    # Globals: the trap runs after this function has returned.
    mounted=()
    layer=
    # shellcheck disable=SC2317  # called by the trap
    unmount() {
        local i
        for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
            umount --recursive "${mounted[i]}" 2>/dev/null || umount --lazy "${mounted[i]}" || true
        done
        if [[ -n $layer ]] && ! has_mounts "$layer"; then
            rm -rf --one-file-system "$layer"
        fi
    }
    trap unmount EXIT
    if [[ -n $scratch ]]; then
        layer=$(mktemp -d "$KELMORA_CACHE/scratch.XXXXXX")
        mkdir "$layer/changes" "$layer/work" "$layer/root"
        mount -t overlay overlay \
            -o "lowerdir=$root,upperdir=$layer/changes,workdir=$layer/work" "$layer/root"
        mounted+=("$layer/root")
        root=$layer/root
    fi
    mount -t proc proc "$root/proc" && mounted+=("$root/proc")
    mount --rbind /dev "$root/dev" && mounted+=("$root/dev")
    mount --make-rslave "$root/dev"
    mkdir -p "$root/dev/shm"
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm" && mounted+=("$root/dev/shm")
    mount -t tmpfs -o mode=1777,nosuid,nodev tmp "$root/tmp" && mounted+=("$root/tmp")
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    local bind outside target read_only
    for bind in "${binds[@]}"; do
        read_only=
        [[ $bind == *:ro ]] && read_only=1 && bind=${bind%:ro}
        outside=${bind%%:*}
        target=$root/${bind#*:}
        if [[ -d $outside ]]; then mkdir -p "$target"; else mkdir -p "$(dirname "$target")"; touch "$target"; fi
        mount --bind "$outside" "$target" && mounted+=("$target")
        [[ -z $read_only ]] || mount -o remount,bind,ro "$target"
    done
    local rc=0
    chroot "$root" /usr/bin/env -i "${env[@]}" "$@" || rc=$?
    return $rc
}

case ${1:-} in
    make)
        (($# >= 3)) || fail "usage: $0 make <name> <setup script> [argument...]"
        shift
        make_system "$@"
        ;;
    run)
        (($# >= 3)) || fail "usage: $0 run <folder> [options] -- <command...>"
        shift
        run_inside "$@"
        ;;
    __inside)
        shift
        inside "$@"
        ;;
    *)
        sed -n '5,24s/^# \{0,1\}//p' "$self" >&2
        exit 2
        ;;
esac
