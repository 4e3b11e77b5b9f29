#!/usr/bin/env bash
# Remakes every file in assets/ and checks the results. For developers only: nothing in
# tools/ is needed to build or run the program.
#
#   tools/make_assets.sh [all|scripts|glyphs|clips|sounds|voice|logo|icons|help|readme|check]...
#
# Needs python3, sox, espeak-ng, festival with festvox-us-slt-hts (voice), cmake, a C++ compiler and qt6-base-dev
# (apt-get install python3 sox espeak-ng cmake g++ qt6-base-dev). The qtdoc tool is built
# in ${QTDOC_BUILD:-/tmp/build-qtdoc}.
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
assets=$(cd "$tools/../assets" && pwd)
build=${QTDOC_BUILD:-/tmp/build-qtdoc}
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/xdg-$(id -u)}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

qtdoc() {
  cmake -S "$tools/qtdoc" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j2 >/dev/null
  "$build/qtdoc" "$@"
}

make_one() {
  case $1 in
    scripts) python3 "$tools/scripts/make_scripts.py" "$assets" ;;
    glyphs)  python3 "$tools/art/make_glyphs.py" "$assets" ;;
    clips)   python3 "$tools/art/make_rest_clips.py" "$assets" ;;
    sounds)  "$tools/sound/make_sounds.sh" "$assets" ;;
    voice)   "$tools/voice/make_voice.sh" "$assets" ;;
    logo)    qtdoc logo "$assets/Logo.bmp"
             qtdoc logo "$assets/Logo@2x.bmp" 2 ;;
    icons)   for size in 16 24 32 48 64 128 256; do
               qtdoc icon "$tools/../packaging/icons/$size.png" "$size"
             done ;;
    help)    qtdoc check "$assets/Logo.bmp" >/dev/null   # builds qtdoc
             python3 "$tools/help/make_help.py" "$build/qtdoc" "$assets" ;;
    readme)  python3 "$tools/text/make_readme.py" "$assets" ;;
    check)
      python3 "$tools/scripts/check_scripts.py" "$assets"/*Script.txt | grep -E '^==|steps,'
      python3 "$tools/art/check_avi.py" "$assets"/*.avi
      qtdoc check "$assets"/*.bmp
      for f in "$assets"/*.wav; do
        printf '%s: %s Hz, %s ch, %s bit, %s s\n' "$(basename "$f")" "$(soxi -r "$f")" \
          "$(soxi -c "$f")" "$(soxi -b "$f")" "$(soxi -D "$f")"
      done
      pdfinfo "$assets/BeepTestHelpFile.pdf" 2>/dev/null | grep -E '^(Pages|Page size)' || true
      ;;
    all) for step in scripts glyphs clips sounds voice logo icons help readme check; do make_one "$step"; done ;;
    *) echo "make_assets: unknown step '$1'" >&2; exit 2 ;;
  esac
}

[ $# -gt 0 ] || set -- all
for step in "$@"; do make_one "$step"; done
