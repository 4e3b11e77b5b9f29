#!/usr/bin/env bash
# The program as a coach installs it. Installs the build into a temporary
# prefix and checks what lies where; validates the desktop entry and the
# AppStream metadata; builds the Debian package, checks its files and
# dependencies and has lintian check it (no error, no warning); then starts
# the installed program with a fresh home and checks that it makes the
# coach's folder with the shipped scripts and no other shipped file, keeps a
# script the coach changed, and that a run can be recorded and saved there in
# a real window (real_window.sh). Exits 77 (skipped) only where a tool it
# needs is missing or no X server can start.
#
#   installed_program.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build=$1
source_dir=$2
skip=77
app=org.korvalindesset.Korvalindesset
timeout=${KV_SMOKE_TIMEOUT:-90}

say() { echo "install: $*"; }
fail() { say "FAILED: $*"; exit 1; }
poll() {
    local limit=$(( $(date +%s) + $1 )); shift
    until "$@" 2>/dev/null; do
        [ "$(date +%s)" -ge "$limit" ] && return 1
        sleep 0.2
    done
}

for tool in desktop-file-validate appstreamcli cpack dpkg-deb lintian; do
    command -v "$tool" >/dev/null 2>&1 || { say "SKIPPED: $tool is not installed"; exit $skip; }
done

work=$(mktemp -d /tmp/kv-install.XXXXXX)
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

shipped=()
for f in "$source_dir"/assets/*; do
    [ "$(basename "$f")" = README.md ] || shipped+=("$(basename "$f")")
done

# PNG width and height, from the header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3*256+$4, $7*256+$8 }'; }

# check_tree ROOT: the files of an installation under ROOT (the prefix).
check_tree() {
    local root=$1 size name
    [ -x "$root/bin/korvalindesset" ] || fail "no program in $root/bin"
    for name in "${shipped[@]}"; do
        cmp -s "$source_dir/assets/$name" "$root/share/korvalindesset/$name" ||
            fail "shipped file '$name' missing or different in $root/share/korvalindesset"
    done
    [ "$(find "$root/share/korvalindesset" -type f | wc -l)" -eq "${#shipped[@]}" ] ||
        fail "the data folder holds files that are not shipped: $(ls "$root/share/korvalindesset")"
    desktop-file-validate "$root/share/applications/$app.desktop" || fail "the desktop entry is not valid"
    grep -qx "Exec=korvalindesset" "$root/share/applications/$app.desktop" || fail "the desktop entry starts something else"
    grep -qx "Icon=$app" "$root/share/applications/$app.desktop" || fail "the desktop entry names another icon"
    grep -qx "StartupWMClass=Korvalindesset" "$root/share/applications/$app.desktop" ||
        fail "the desktop entry does not name the window's class"
    grep -q "^Keywords=" "$root/share/applications/$app.desktop" || fail "the desktop entry has no keywords"
    local doc="$root/share/doc/korvalindesset"
    grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$doc/copyright" ||
        fail "no machine-readable copyright file in $doc"
    gzip -t "$doc/changelog.gz" || fail "no changelog.gz in $doc"
    gzip -dc "$root/share/man/man1/korvalindesset.1.gz" | grep -qF -- '\-\-folder' || fail "no manual page"
    gzip -dc "$root/share/man/man1/korvalindesset.1.gz" | grep -q "KORVALINDESSET_DIR" ||
        fail "the manual page does not name the folder's variable"
    for tag in project_license url screenshot releases content_rating; do
        grep -q "<$tag" "$root/share/metainfo/$app.metainfo.xml" || fail "the AppStream metadata has no <$tag>"
    done
    appstreamcli validate --no-net "$root/share/metainfo/$app.metainfo.xml" || fail "the AppStream metadata is not valid"
    for size in 16 24 32 48 64 128 256; do
        local icon="$root/share/icons/hicolor/${size}x${size}/apps/$app.png"
        [ -f "$icon" ] || fail "no ${size}x${size} icon"
        [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(png_size "$icon")"
    done
}

# 1. cmake --install into a temporary prefix.
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
check_tree "$prefix"
say "installed into a prefix: program, ${#shipped[@]} data files, desktop entry, metadata, 7 icons"

# 2. The Debian package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { tail -n 30 "$work/cpack.log"; fail "cpack"; }
deb=$(find "$work/package" -maxdepth 1 -name 'korvalindesset_*.deb' | head -n1)
[ -n "$deb" ] || fail "no package made: $(ls "$work/package")"
dpkg-deb -c "$deb" >"$work/contents" || fail "dpkg-deb cannot read the package"
for path in ./usr/bin/korvalindesset "./usr/share/korvalindesset/Standard Beeptest Script.txt" \
            "./usr/share/applications/$app.desktop" "./usr/share/metainfo/$app.metainfo.xml" \
            "./usr/share/icons/hicolor/48x48/apps/$app.png"; do
    grep -qF " $path" "$work/contents" || fail "the package lacks $path"
done
if grep -E ' \./usr/(lib|include)/|/tests/|bench' "$work/contents"; then fail "the package holds more than the program"; fi
[ "$(dpkg-deb -f "$deb" Package)" = korvalindesset ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6multimedia6 libsndfile1 qt6-qpa-plugins fonts-dejavu-core; do
    grep -q "$needed" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done
grep -q xdg-utils <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "the package does not recommend xdg-utils"
# Debian's own checks: no error and no warning (the README names the few
# remarks of lintian's "info" level left, and why).
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian finds errors or warnings in the package"; }
dpkg-deb -x "$deb" "$work/unpacked" || fail "the package does not unpack"
check_tree "$work/unpacked/usr"
say "package $(basename "$deb"): files and desktop entry as installed; depends on $depends"

# 3. The first start of the installed program, with a fresh home: the coach's
# folder is made and gets the shipped scripts, and nothing else shipped.
home="$work/home"
mkdir -p "$home" "$work/xdg"
chmod 700 "$work/xdg"
folder="$home/Korvalindesset"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/../lsan.supp:print_suppressions=0}
env -u KORVALINDESSET_DIR HOME="$home" XDG_RUNTIME_DIR="$work/xdg" QT_QPA_PLATFORM=offscreen \
    "$prefix/bin/korvalindesset" >"$work/first.log" 2>&1 &
program_pid=$!
started() { [ -f "$folder/Korvalindesset settings.ini" ] || ! kill -0 "$program_pid"; }
poll "$timeout" started
[ -f "$folder/Korvalindesset settings.ini" ] || { cat "$work/first.log"; fail "the first start did not come up in $folder"; }
kill "$program_pid" 2>/dev/null
wait "$program_pid" 2>/dev/null
program_pid=""
scripts=0
for name in "${shipped[@]}"; do
    case $name in
        *Script*.txt)
            cmp -s "$source_dir/assets/$name" "$folder/$name" || fail "the script '$name' was not put into the coach's folder"
            scripts=$((scripts + 1)) ;;
        *) [ ! -e "$folder/$name" ] || fail "the shipped file '$name' was put into the coach's folder" ;;
    esac
done
[ -f "$folder/test.txt" ] || fail "no trace in the coach's folder"
[ -f "$folder/.shipped-files" ] || fail "no record of the shipped scripts"
say "first start made $folder with the $scripts shipped scripts and no other shipped file"

# The coach changes a script and deletes another: the next start keeps the
# one and brings back the other.
printf 'START 1\r\nREPEAT 1 RUN 2 REST 5\r\nOur own\r\n' >"$folder/IRTL1 Script.txt"
rm -f "$folder/IRTL2 Script.txt"

# 4. The run in a real window, in that folder.
KV_SMOKE_HOME="$home" "$here/real_window.sh" "$prefix/bin/korvalindesset" "$source_dir/assets"
status=$?
[ "$status" -eq 0 ] || exit "$status"
grep -q "Our own" "$folder/IRTL1 Script.txt" || fail "the coach's changed script was replaced"
cmp -s "$source_dir/assets/IRTL2 Script.txt" "$folder/IRTL2 Script.txt" || fail "the deleted script was not put back"
grep -q "^Ann Smoke" "$folder/SmokePlayers.txt" || fail "no team file in the coach's folder"
[ ! -e "$folder/Beep.wav" ] || fail "a shipped sound is in the coach's folder after the run"
say "the installed program saved a run in $folder, kept the coach's script and restored the deleted one"
