#!/usr/bin/env bash
# ./run as a new user meets it, on a copy of the script with cmake, apt-get
# and dpkg-query stood in for: without a display it says so before it
# installs or builds anything; with one it installs xdg-utils among the
# missing packages, says how long the first build takes, and starts the
# program with the coach's folder.
#
#   run_script.sh SOURCE_DIR
set -uo pipefail

source_dir=$1
say() { echo "run: $*"; }
fail() { say "FAILED: $*"; exit 1; }

work=$(mktemp -d /tmp/kv-run.XXXXXX)
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir -p "$tree/scripts" "$work/stubs"
cp "$source_dir/run" "$tree/run"
cp "$source_dir/scripts/common.sh" "$tree/scripts/common.sh"
# Every stand-in notes its call; cmake makes the program a build would.
for tool in apt-get dpkg-query sudo cmake; do
    cat >"$work/stubs/$tool" <<STUB
#!/usr/bin/env bash
echo "$tool \$*" >>"$work/calls"
if [ "$tool" = cmake ] && [ "\${1:-}" = --build ]; then
    mkdir -p "$tree/build/release/bin"
    printf '#!/usr/bin/env bash\necho "program \$*" >>"$work/calls"\n' >"$tree/build/release/bin/korvalindesset"
    chmod +x "$tree/build/release/bin/korvalindesset"
fi
exit 0
STUB
    chmod +x "$work/stubs/$tool"
done
export PATH="$work/stubs:$PATH" HOME="$work/home"
unset KORVALINDESSET_DIR

# No display: a message at once, nothing installed or built.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tree/run" >"$work/out" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "without a display ./run exited with $status"
grep -q "No display found" "$work/out" || fail "no word about the display: $(cat "$work/out")"
[ ! -s "$work/calls" ] || fail "./run installed or built before asking for a display: $(cat "$work/calls")"
say "without a display: told at once, nothing installed or built"

# A display: the packages, the first build's length, the program started.
DISPLAY=:99 "$tree/run" --extra >"$work/out" 2>&1
status=$?
[ "$status" -eq 0 ] || { cat "$work/out"; fail "with a display ./run exited with $status"; }
grep -q "apt-get .*install.* xdg-utils" "$work/calls" || fail "xdg-utils is not installed: $(cat "$work/calls")"
grep -qE "first time: this takes about [0-9]+ minutes" "$work/out" || fail "no word about the first build: $(cat "$work/out")"
grep -qx "program --folder $HOME/Korvalindesset --extra" "$work/calls" || fail "the program was not started in the coach's folder: $(cat "$work/calls")"
say "with a display: xdg-utils installed, the first build announced, the program started in ~/Korvalindesset"

# The second time the build is not announced as the first.
: >"$work/calls"
DISPLAY=:99 "$tree/run" >"$work/out" 2>&1 || fail "second ./run"
if grep -q "first time" "$work/out"; then fail "a later build is announced as the first"; fi
say "a later start builds without the first build's notice"
