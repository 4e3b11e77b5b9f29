#!/usr/bin/env bash
# The help document and the read-me tell the coach the truth: the keyboard
# way is described (one table of keys), the View and Options menus are named, the examples
# agree with the help's own stage table, the read-me speaks of shirt numbers,
# corrections, Ctrl+Z and the right-click menu, and no word of the help runs
# off its page.
set -uo pipefail
assets="${1:?usage: check_documents.sh <assets folder>}"
pdf="$assets/BeepTestHelpFile.pdf"
readme="$assets/ReadMe.txt"
command -v pdftotext >/dev/null 2>&1 || { echo "pdftotext is not installed (Debian: poppler-utils)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

pdftotext "$pdf" "$work/help.txt" || { echo "cannot read $pdf" >&2; exit 1; }
# One line per paragraph's words, so that phrases broken over lines are found.
tr '\n' ' ' <"$work/help.txt" | tr -s ' ' >"$work/help.flat"
has() { grep -qF -- "$2" "$1" || fail "$(basename "$1" .flat) lacks: $2"; }
lacks() { ! grep -qF -- "$2" "$1" || fail "$(basename "$1" .flat) still says: $2"; }

lacks "$work/help.flat" "you work with the mouse."
has "$work/help.flat" "View (Gym Display, Spotters)"
has "$work/help.flat" "Options (Count-in Before Start, Voice Volume)"
has "$work/help.flat" "Working by keyboard"
for key in "Ctrl+Z" "Ctrl+S" "F1" "F10" "Alt+F" "Shift+F10" "Escape" "Space"; do
    has "$work/help.flat" "$key"
done
lacks "$work/help.flat" "9:4 1520"
lacks "$work/help.flat" "9:7 1580"
has "$work/help.flat" "9:4 1460"

tr -d '\r' <"$readme" | tr '\n' ' ' | tr -s ' ' >"$work/readme.flat"
for phrase in "shirt number" "Ctrl+Z" "right click" "correct" "Ctrl+S" "Enter once more"; do
    has "$work/readme.flat" "$phrase"
done

# Every word lies inside its page, a quarter of an inch from its right edge.
pdftotext -bbox "$pdf" "$work/boxes.html"
python3 - "$work/boxes.html" <<'PY' || failed=1
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
bad = []
for number, (width, body) in enumerate(re.findall(r'<page width="([\d.]+)" height="[\d.]+">(.*?)</page>', text, re.S), 1):
    for x_max, word in re.findall(r'<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">(.*?)</word>', body):
        if float(x_max) > float(width) - 18:
            bad.append("page %d: %s" % (number, word))
if bad:
    print("FAILED: words run off the page:\n  " + "\n  ".join(bad), file=sys.stderr)
    sys.exit(1)
PY
[ "$failed" -eq 0 ] && echo "the help document and the read-me say what the program does"
exit "$failed"
