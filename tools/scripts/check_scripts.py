"""Prints what the program reads from script files: the settings of their keyword lines and
the programme steps of their lines, up to the step that ends the programme.

    python3 tools/scripts/check_scripts.py "assets/IRTL1 Script.txt" [more scripts ...]
"""

import sys
import os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import script_reader as sr  # noqa: E402

NAMES = {"S": "START", "R": "RUN", "P": "REST"}


def show(path):
    print("==", path)
    s = sr.read_settings(path)
    beep = [m for m in s["matches"] if m.startswith("Match >STAGEBEEP<")]
    print("lap distance %g m, stage beep %s" % (
        s["distance"], ("on" if s["beep"] else "off") if beep else "not set (keeps its value)"))
    times = sr.lap_times(s)
    for n in range(1, 22):
        print("  stage %2d: %5.2f km/h  %3d laps  lap time %.3f s" % (n, s["speed"][n], s["laps"][n], times[n]))
    try:
        steps, _ = sr.read_programme(path)
    except sr.ScriptError as e:
        print("programme reading stops with: %s" % e)
        return 1
    done = sr.effective_steps(steps)
    for i, (kind, value) in enumerate(done):
        print("  step %3d: %s %d" % (i, NAMES[kind], value))
    end_kind, end_value = steps[len(done)]
    print("  step %3d: end (kind %r, value %d)" % (len(done), end_kind, end_value))
    laps = sum(v for k, v in done if k == "R")
    rest = sum(v for k, v in done if k == "P")
    print("  %d steps, %d laps in RUN steps, %d s of rest" % (len(done), laps, rest))
    return 0


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(max(show(p) for p in sys.argv[1:]))


if __name__ == "__main__":
    main()
