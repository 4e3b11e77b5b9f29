#!/usr/bin/env bash
# Makes the spoken clips of a run: "Level 1" ... "Level 21", "Rest", "Get ready", "Go" and the
# count-in's "Three", "Two", "One".
# The voice is the HTS voice of festival (cmu_us_slt_arctic_hts, Debian package
# festvox-us-slt-hts); sox trims the silence before and after the speech and takes it to the
# rate of the other sounds (mono 16-bit PCM at 44100 Hz). Each clip is then made as loud as the
# lap beep (integrated loudness, ITU-R BS.1770 / EBU R 128, measured by loudness_meter.h, the
# meter the tests of the shipped clips use): compressed by sox, then raised to the beep's
# loudness under a look-ahead limiter that holds the peaks at -1 dBFS (loudness.cpp, built
# here with g++). Speech peak-normalised alone stays about 6 dB under a beep; compressed it
# comes within about 2 dB. The last 10 ms fade out. No dither, so that every run gives the
# same bytes. festival, the voice, sox and g++ are needed when the clips are made, never by
# the program.
#
#   apt-get install festival festvox-us-slt-hts sox g++
#   tools/voice/make_voice.sh [assets folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../assets}
for tool in sox text2wave g++; do
  command -v "$tool" >/dev/null || { echo "make_voice: $tool is needed (apt-get install festival festvox-us-slt-hts sox g++)" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
voice='(voice_cmu_us_slt_arctic_hts)'
echo "(quit)" | festival --pipe "$voice" 2>&1 | grep -qi error && {
  echo "make_voice: the voice cmu_us_slt_arctic_hts is missing (apt-get install festvox-us-slt-hts)" >&2; exit 1; }
g++ -O2 -std=c++20 -o "$tmp/loudness" "$here/loudness.cpp"
fmt=(-r 44100 -b 16 -c 1 -e signed-integer)
raw=(-t f32 -r 44100 -c 1)

# The lap beep's loudness: the level every clip is brought to.
target=$(sox "$out/Beep.wav" "${raw[@]}" - | "$tmp/loudness" 44100)
echo "the lap beep: $target LUFS"

speak() {  # text, output file name
  printf '%s\n' "$1" | text2wave -eval "$voice" -o "$tmp/voice.wav"
  sox -D "$tmp/voice.wav" "${fmt[@]}" "$tmp/trimmed.wav" \
      highpass 120 rate -v 44100 \
      silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse
  sox -D "$tmp/trimmed.wav" "${raw[@]}" - gain -n -1 \
      compand 0.003,0.05 6:-45,-45,-30,-12,0,-4 -3 -90 0.003 gain -n -1 |
    "$tmp/loudness" 44100 "$target" > "$tmp/loud.f32" 2> "$tmp/loudness.txt"
  sox -D "${raw[@]}" "$tmp/loud.f32" "${fmt[@]}" "$out/$2" fade h 0.003 -0 0.01
  printf '%-24s %s s  %s\n' "$2" "$(soxi -D "$out/$2")" "$(cat "$tmp/loudness.txt")"
}

for n in $(seq 1 21); do
  speak "Level $n." "Voice Level $n.wav"
done
speak "Rest." "Voice Rest.wav"
speak "Get ready." "Voice Get Ready.wav"
speak "Go!" "Voice Go.wav"
speak "Three." "Voice Count 3.wav"
speak "Two." "Voice Count 2.wav"
speak "One." "Voice Count 1.wav"
