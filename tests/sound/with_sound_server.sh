#!/usr/bin/env bash
# Runs a test program beside a sound server of its own: PulseAudio with one
# null sink, made the default, in a private runtime folder. The test finds
# the sink's name in KV_TEST_SINK. Skipped (77) where PulseAudio is missing.
set -u
skip=77
command -v pulseaudio >/dev/null 2>&1 || { echo "SKIPPED: pulseaudio is not installed"; exit $skip; }
command -v pactl >/dev/null 2>&1 || { echo "SKIPPED: pactl is not installed"; exit $skip; }

work=$(mktemp -d /tmp/kv-sound.XXXXXX)
server=""
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$server" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$server" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home" XDG_RUNTIME_DIR="$work/xdg" KV_TEST_SINK=kv_test_sink
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER
pulseaudio --daemonize=no -n --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    --load="module-native-protocol-unix" \
    --load="module-null-sink sink_name=$KV_TEST_SINK rate=44100 channels=2" >"$work/pulse.log" 2>&1 &
server=$!
for _ in $(seq 150); do
    pactl info >/dev/null 2>&1 && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
    echo "FAILED: the sound server did not start"
    cat "$work/pulse.log"
    exit 1
fi
pactl set-default-sink "$KV_TEST_SINK"
"$@"
