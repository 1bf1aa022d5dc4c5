#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# The tests on the newer Debian release (KELMORA_CHROOT_SUITE), each in a
# Debian system of its own made by scripts/chroot.sh and kept in the cache
# folder:
#
#   workflow  In a system with the packages `scripts/install-deps.sh --test`
#             names (installed by that script, run inside): the default
#             workflow preset on a copy of this tree, with its build suites,
#             end-to-end runs, the Debian package and the package's checks.
#             The copy and its build folder stay in that system between runs,
#             its ccache in the cache folder beside it.
#   package   The Debian package this machine built (build/package, by the
#             default workflow), installed with apt into a desktop system
#             without Qt (scripts/chroot-desktop.sh) on a throw-away layer,
#             and the end-to-end test run on the installed program.
#   portable  The portable folder this machine built (build/portable),
#             unpacked and run (tests/e2e/portable-run.sh) in that desktop
#             system of both Debian 12 (bookworm) and the newer release.
#
#   bash scripts/run-chroot-tests.sh [workflow] [package] [portable]   (default: all three)
#
# Needs root, debootstrap, unshare and the network (deb.debian.org).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$KELMORA_ROOT"
version=$(project_version)
arch=$(dpkg --print-architecture)
steps=("$@")
((${#steps[@]})) || steps=(workflow package portable)

elapsed() {
    local s=$(($(date +%s) - $1))
    printf '%dm%02ds' $((s / 60)) $((s % 60))
}

run_workflow() {
    local root
    root=$(bash scripts/chroot.sh make build scripts/install-deps.sh --test | tail -n1)
    # The tree as git sees it (committed or not, ignored files left out),
    # over the previous copy; the build folder stays, so ninja rebuilds what
    # changed.
    local src=$root/srv/kelmora
    mkdir -p "$src"
    find "$src" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
    git ls-files -z --cached --others --exclude-standard |
        tar --null --files-from=- --ignore-failed-read -cf - | tar -xf - -C "$src"
    mkdir -p "$KELMORA_CACHE/ccache-debian-$KELMORA_CHROOT_SUITE"
    bash scripts/chroot.sh run "$root" \
        --bind "$KELMORA_CACHE/ccache-debian-$KELMORA_CHROOT_SUITE:/var/cache/ccache" --env CCACHE_DIR=/var/cache/ccache \
        -- bash -c 'cd /srv/kelmora && cmake --workflow --preset default'
}

run_package() {
    local deb=build/package/kelmora_${version}_$arch.deb
    [[ -f $deb ]] || { echo "no $deb: run the default workflow first" >&2; return 1; }
    local desktop
    desktop=$(bash scripts/chroot.sh make desktop scripts/chroot-desktop.sh | tail -n1)
    mkdir -p "$KELMORA_CACHE/apt-archives-debian-$KELMORA_CHROOT_SUITE/partial"
    # On a throw-away layer, so the desktop system stays without Qt. The
    # package is installed as a player's apt installs it, with what it
    # recommends: Qt's Wayland plugin (qt6-wayland), without which the
    # program is no Wayland client.
    bash scripts/chroot.sh run "$desktop" --scratch \
        --bind "$KELMORA_ROOT:/src:ro" --bind "$KELMORA_ROOT/build/package:/mnt/package:ro" \
        --bind "$KELMORA_CACHE/apt-archives-debian-$KELMORA_CHROOT_SUITE:/var/cache/apt/archives" \
        -- bash -c "set -e
            apt-get update -qq
            apt-get install -y /mnt/package/${deb##*/}
            for display in x11 weston; do
                bash /src/tests/e2e/run.sh \$display /usr/bin/kelmora $version
            done"
}

run_portable() {
    local tarball=build/portable/kelmora-$version-linux-x86_64.tar.gz
    [[ -f $tarball ]] || { echo "no $tarball: run the default workflow first" >&2; return 1; }
    echo "# $(du -h "$tarball" | cut -f1) $tarball"
    local suite desktop
    for suite in $(printf '%s\n' bookworm "$KELMORA_CHROOT_SUITE" | sort -u); do
        echo "# the desktop of Debian $suite"
        desktop=$(KELMORA_CHROOT_SUITE=$suite bash scripts/chroot.sh make desktop scripts/chroot-desktop.sh | tail -n1)
        bash scripts/chroot.sh run "$desktop" \
            --bind "$KELMORA_ROOT:/src:ro" --bind "$KELMORA_ROOT/build/portable:/mnt/portable:ro" \
            -- bash /src/tests/e2e/portable-run.sh "/mnt/portable/${tarball##*/}" "$version"
    done
}

for step in "${steps[@]}"; do
    case $step in
        workflow | package | portable) ;;
        *) echo "unknown step $step (workflow, package, portable)" >&2; exit 2 ;;
    esac
done
for step in "${steps[@]}"; do
    echo "=== Debian $KELMORA_CHROOT_SUITE in a chroot: $step"
    started=$(date +%s)
    "run_$step"
    echo "=== Debian $KELMORA_CHROOT_SUITE in a chroot: $step took $(elapsed "$started")"
done
