#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Checks the portable folder as built, on the build machine:
# - one top folder, kelmora-<version>-linux-x86_64, with the program, qt.conf,
#   README.txt, install-desktop-entry, Qt's Chinese texts, the X11 and Wayland
#   platforms;
# - the program finds lib/ by its RUNPATH, every plugin and library finds
#   lib/ by its own, and ldd resolves every piece without LD_LIBRARY_PATH;
# - a piece that needs a library of lib/fallback/ (glvnd's libOpenGL.so.0,
#   libxkbcommon-x11.so.0) looks for it in the system's folders first, and
#   here, where the system has them, uses the system's (the floor of glibc
#   and the C++ runtime is the release tools' check-floor);
# - its papers are complete (the release tools' check-licenses);
# - install-desktop-entry, in a folder whose name needs quoting, writes a
#   menu entry that desktop-file-validate accepts and that starts the program
#   there, and the icons, all under the given XDG_DATA_HOME only.
#
#   bash packaging/portable/check-portable.sh path/to/kelmora-<version>-linux-x86_64.tar.gz <version>
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 2 2 "path/to/kelmora-<version>-linux-x86_64.tar.gz version" "$@"
TARBALL=$(realpath -e -- "$1")
VERSION=$2
make_work portable
FAIL_LATER=true

name=kelmora-$VERSION-linux-x86_64
tops=$(tar tzf "$TARBALL" | cut -d/ -f1 | sort -u)
[[ $tops == "$name" ]] || { echo "FAIL: top folders: $tops, not $name" >&2; exit 1; }
# Unpacked under a name with a blank and a quote, as a user's folder may be.
dest="$WORK/My \"Games\" \$folder"
mkdir -p "$dest"
tar xzf "$TARBALL" -C "$dest"
folder=$dest/$name

for file in kelmora qt.conf README.txt install-desktop-entry translations/qtbase_zh_CN.qm \
    plugins/platforms/libqxcb.so plugins/platforms/libqwayland-egl.so \
    plugins/wayland-shell-integration/libxdg-shell.so plugins/imageformats/libqjpeg.so \
    lib/libQt6Core.so.6 lib/libQt6Widgets.so.6 lib/fallback/libOpenGL.so.0 \
    lib/fallback/libxkbcommon-x11.so.0; do
    [[ -e $folder/$file ]] || fail "missing: $file"
done
[[ -x $folder/kelmora && -x $folder/install-desktop-entry ]] || fail "kelmora or install-desktop-entry is not executable"
python3 "$KELMORA_ROOT/packaging/tools" check-licenses "$folder" || fail "the folder's papers are incomplete"

runpath() { readelf --dynamic --wide "$1" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p'; }
[[ $(runpath "$folder/kelmora") == "\$ORIGIN/lib" ]] || fail "kelmora's RUNPATH is '$(runpath "$folder/kelmora")'"
elves=("$folder/kelmora")
fallbacks=()
for file in "$folder"/lib/fallback/*; do fallbacks+=("${file##*/}"); done
# needs_fallback <file>: it names a library of lib/fallback/.
needs_fallback() {
    local needed name
    needed=$(readelf --dynamic --wide "$1")
    for name in "${fallbacks[@]}"; do
        grep -qF "Shared library: [$name]" <<<"$needed" && return 0
    done
    return 1
}
fallback_users=()
while IFS= read -r -d '' file; do
    elves+=("$file")
    case $file in
        "$folder"/lib/*) want="\$ORIGIN" ;;
        *) want="\$ORIGIN/../../lib" ;;
    esac
    # A fallback library is looked for in the system's folders, then in lib/fallback/.
    if needs_fallback "$file"; then
        [[ $file != "$folder"/lib/fallback/* ]] || fail "${file#"$folder"/} needs another fallback library"
        [[ $(runpath "$file") == "$want":/*:"$want"/fallback ]] ||
            fail "${file#"$folder"/}: RUNPATH '$(runpath "$file")', not '$want:<system folders>:$want/fallback'"
        fallback_users+=("$file")
    else
        [[ $(runpath "$file") == "$want" ]] || fail "${file#"$folder"/}: RUNPATH '$(runpath "$file")', not '$want'"
    fi
done < <(find "$folder/lib" "$folder/plugins" -name '*.so*' -type f -print0)

for file in "${elves[@]}"; do
    out=$(env -u LD_LIBRARY_PATH ldd "$file" 2>&1) || fail "ldd ${file#"$folder"/}: $out"
    grep 'not found' <<<"$out" && fail "${file#"$folder"/} misses libraries"
    # Libraries from outside the folder must be among the system's.
    while read -r lib; do
        [[ $lib == "$folder"/lib/* ]] && fail "${file#"$folder"/} finds a bundled library outside its RUNPATH: $lib"
    done < <(awk '$2 == "=>" && $3 !~ /^\// {next} $2 == "=>" {print $3}' <<<"$out" | grep -v "^$folder/" || true)
done
echo "# ${#elves[@]} programs and libraries, ${#fallback_users[@]} of them need one of ${fallbacks[*]}"
((${#fallback_users[@]})) || fail "no piece needs a library of lib/fallback/"
# This machine has its own copies (Qt's development files need them): every
# piece uses those, not the fallbacks.
for file in "${fallback_users[@]}"; do
    for name in "${fallbacks[@]}"; do
        used=$(env -u LD_LIBRARY_PATH ldd "$file" | awk -v name="$name" '$1 == name {print $3}')
        [[ $used != "$folder"/* ]] || fail "${file#"$folder"/} uses the folder's fallback $name, not the system's"
    done
done

# The menu entry, written for a private data folder.
export XDG_DATA_HOME=$WORK/data
out=$(HOME=$WORK/home "$folder/install-desktop-entry") || fail "install-desktop-entry failed: $out"
echo "$out"
entry=$XDG_DATA_HOME/applications/io.github.kelmora.Kelmora.desktop
grep -qF "$entry" <<<"$out" || fail "install-desktop-entry does not say where it wrote the entry"
if [[ -f $entry ]]; then
    desktop-file-validate "$entry" || fail "the written entry does not validate"
    # What the entry starts, as a desktop unquotes it (the general escapes,
    # then the Exec quoting): the program in the folder.
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    started=$(python3 "$KELMORA_ROOT/packaging/tools" desktop-exec "$exec_line")
    [[ $started == "$folder/kelmora" ]] || fail "the entry starts '$started', not the folder's program"
    [[ $(sed -n 's/^TryExec=//p' "$entry") == "$folder/kelmora" ]] || fail "TryExec is not the folder's program"
else
    fail "no entry at $entry"
fi
for icon in 48x48/apps/io.github.kelmora.Kelmora.png scalable/apps/io.github.kelmora.Kelmora.svg; do
    [[ -f $XDG_DATA_HOME/icons/hicolor/$icon ]] || fail "no icon $icon"
done
[[ ! -e $WORK/home ]] || fail "install-desktop-entry wrote into HOME though XDG_DATA_HOME was set"
exit $STATUS
