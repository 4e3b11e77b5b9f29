#!/usr/bin/env bash
# Makes the spoken clips of a run: "Level 1" ... "Level 21", "Rest", "Get ready" and "Go".
# The voice is the HTS voice of festival (cmu_us_slt_arctic_hts, Debian package
# festvox-us-slt-hts); sox trims the silence before and after the speech, takes it to the
# rate of the other sounds (mono 16-bit PCM at 44100 Hz), fades the last 10 ms and
# normalises the peak to -1 dBFS. No dither, so that every run gives the same bytes.
# festival, the voice and sox are needed when the clips are made, never by the program.
#
#   apt-get install festival festvox-us-slt-hts sox
#   tools/voice/make_voice.sh [assets folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../assets}
for tool in sox text2wave; do
  command -v "$tool" >/dev/null || { echo "make_voice: $tool is needed (apt-get install festival festvox-us-slt-hts sox)" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
voice='(voice_cmu_us_slt_arctic_hts)'
echo "(quit)" | festival --pipe "$voice" 2>&1 | grep -qi error && {
  echo "make_voice: the voice cmu_us_slt_arctic_hts is missing (apt-get install festvox-us-slt-hts)" >&2; exit 1; }
fmt=(-r 44100 -b 16 -c 1 -e signed-integer)

speak() {  # text, output file name
  printf '%s\n' "$1" | text2wave -eval "$voice" -o "$tmp/voice.wav"
  sox -D "$tmp/voice.wav" "${fmt[@]}" "$tmp/trimmed.wav" \
      highpass 80 rate -v 44100 \
      silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse
  sox -D "$tmp/trimmed.wav" "${fmt[@]}" "$out/$2" fade h 0.003 -0 0.01 gain -n -1
  printf '%-24s %s s\n' "$2" "$(soxi -D "$out/$2")"
}

for n in $(seq 1 21); do
  speak "Level $n." "Voice Level $n.wav"
done
speak "Rest." "Voice Rest.wav"
speak "Get ready." "Voice Get Ready.wav"
speak "Go!" "Voice Go.wav"
