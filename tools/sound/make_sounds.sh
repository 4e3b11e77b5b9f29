#!/usr/bin/env bash
# Makes the five sounds of a run: the lap beep, the stage beep (three beeps), the level
# warning and the two spoken rest cues. All are mono 16-bit PCM WAV at 44100 Hz, normalised to -1 dBFS, with
# trailing silence so that no clip is shorter than about 0.45 s (very short clips get cut
# off by some players); no dither, so that every run gives the same bytes. Needs sox and
# espeak-ng at generation time only.
#
#   tools/sound/make_sounds.sh [assets folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../assets}
for tool in sox espeak-ng; do
  command -v "$tool" >/dev/null || { echo "make_sounds: $tool is needed (apt-get install sox espeak-ng)" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fmt=(-r 44100 -b 16 -c 1 -e signed-integer)

# Lap beep: 0.2 s of 1000 Hz with a hint of its octave for presence, 10 ms fades.
sox -D -n "${fmt[@]}" "$tmp/a.wav" synth 0.2 sine 1000 fade q 0.01 0.2 0.01
sox -D -n "${fmt[@]}" "$tmp/b.wav" synth 0.2 sine 2000 fade q 0.01 0.2 0.01 vol 0.15
sox -D -m "$tmp/a.wav" "$tmp/b.wav" "${fmt[@]}" "$out/Beep.wav" gain -n -1 pad 0 0.25

# Stage beep: three 0.12 s beeps at 1250 Hz, 0.08 s apart.
sox -D -n "${fmt[@]}" "$out/Beep3.wav" synth 0.12 sine 1250 fade q 0.008 0.12 0.012 \
    pad 0 0.08 repeat 2 gain -n -1 pad 0 0.17

# Level warning (scripts with LEVELWARNING = ON): two short rising pips, 1600 and 2000 Hz,
# 6 dB under the beeps and unlike them, so no runner takes it for a beep.
sox -D -n "${fmt[@]}" "$tmp/w1.wav" synth 0.07 sine 1600 fade q 0.006 0.07 0.01 pad 0 0.05
sox -D -n "${fmt[@]}" "$tmp/w2.wav" synth 0.07 sine 2000 fade q 0.006 0.07 0.01
sox -D "$tmp/w1.wav" "$tmp/w2.wav" "${fmt[@]}" "$out/Warning.wav" gain -n -7 pad 0 0.3

# Spoken cues: espeak-ng speaks, sox trims the leading silence, band-limits, evens out the
# level and adds trailing silence. The voice begins on the first sample, so a cue placed on
# its moment is heard on it.
speak() {  # text, output
  espeak-ng -v en-gb -s 135 -p 40 -a 100 -w "$tmp/voice.wav" "$1"
  sox -D "$tmp/voice.wav" "${fmt[@]}" "$tmp/trimmed.wav" \
      gain -6 rate -v 44100 silence 1 0.005 0.2% reverse silence 1 0.005 0.2% reverse
  sox -D "$tmp/trimmed.wav" "${fmt[@]}" "$2" \
      highpass 120 compand 0.005,0.15 -60,-60,-36,-14,-20,-7,0,-3 -3 -90 0.03 \
      fade h 0.005 -0 0.03 gain -n -1 pad 0 0.3
}
speak "Rest." "$out/EnterRestTavrin2.wav"
speak "Get ready." "$out/ExitRestTavrin.wav"

for f in Beep.wav Beep3.wav Warning.wav EnterRestTavrin2.wav ExitRestTavrin.wav; do
  printf '%-22s %s s\n' "$f" "$(soxi -D "$out/$f")"
done
