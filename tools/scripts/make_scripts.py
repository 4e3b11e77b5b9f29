"""Writes the four test scripts shipped with the program, then reads each back with the
program's own reading rules and stops with an error if any gives other settings or other
programme steps than intended.

    python3 tools/scripts/make_scripts.py [assets folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import script_reader as sr  # noqa: E402

LAP_DISTANCE = 20
BOUT_LAPS = 2        # one bout: 2 x 20 m, out and back
REST_SECONDS = 10    # recovery after every bout
HOLD_LAPS = 99       # more laps than any bout runs, so no stage advances by itself

# Intermittent recovery tests: (published speed level, km/h, bouts) in running order.
# Program stage k (1, 2, 3, ...) is the k-th row.
IRTL1_LEVELS = [(5, 10.0, 1), (9, 12.0, 1), (11, 13.0, 2), (12, 13.5, 3), (13, 14.0, 4)] + \
    [(14 + i, 14.5 + 0.5 * i, 8) for i in range(10)]          # 14.5 ... 19.0 km/h
IRTL2_LEVELS = [(11, 13.0, 1), (15, 15.0, 1), (17, 16.0, 2), (18, 16.5, 3), (19, 17.0, 4)] + \
    [(20 + i, 17.5 + 0.5 * i, 8) for i in range(7)]           # 17.5 ... 20.5 km/h

# The widely published table of the 20 m test: shuttles per level 1 to 21, at the standard
# speeds. The standard script keeps the program's own counts (stored results rely on them).
PUBLISHED_STAGE_LAPS = [None, 7, 8, 8, 9, 9, 10, 10, 11, 11, 11, 12, 12, 13, 13, 13, 14, 14, 15, 15, 16, 16]

STANDARD_TITLE = "Standard twenty metre multistage test"
PUBLISHED_TITLE = "Twenty metre multistage test with the shuttles of the published table"
PROGRAMME_WORDS = ("START", "RUN", "REST", "REPEAT")


def speed_text(v):
    return ("%.1f" % v)


def standard_lines(title=STANDARD_TITLE, laps=sr.DEFAULT_STAGE_LAPS):
    lines = [title, "LAPDISTANCE = %d" % LAP_DISTANCE]
    for n in range(1, 22):
        lines.append("STAGE%dSPEED = %s" % (n, speed_text(sr.STANDARD_STAGE_SPEED[n])))
        lines.append("STAGE%dLAPS = %d" % (n, laps[n]))
    lines.append("STAGEBEEP = ON")
    lines.append("SPEAKLEVELS = ON")
    return lines


def intermittent_lines(levels, level_no):
    lines = []
    for stage, (_, _, bouts) in enumerate(levels, start=1):
        lines.append("START %d" % stage)
        lines.append("REPEAT %d RUN %d REST %d" % (bouts, BOUT_LAPS, REST_SECONDS))
    # Everything below ends the programme: no line from here on names a programme word.
    lines.append("Intermittent recovery test level %d - stage speeds and laps follow" % level_no)
    lines.append("LAPDISTANCE = %d" % LAP_DISTANCE)
    lines.append("STAGEBEEP = OFF")
    for stage, (_, speed, _) in enumerate(levels, start=1):
        lines.append("STAGE%dSPEED = %s" % (stage, speed_text(speed)))
        lines.append("STAGE%dLAPS = %d" % (stage, HOLD_LAPS))
    return lines


def intended_steps(levels):
    steps = []
    for stage, (_, _, bouts) in enumerate(levels, start=1):
        steps.append(("S", stage))
        steps += [("R", BOUT_LAPS), ("P", REST_SECONDS)] * bouts
    return steps


def write_crlf(path, lines):
    with open(path, "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("ascii"))


def fail(msg):
    sys.exit("make_scripts: " + msg)


def check_standard(path, laps=sr.DEFAULT_STAGE_LAPS):
    lines = sr.read_lines(path)
    first = sr.upper(lines[0])
    if any(c.isdigit() for c in first) or any(w in first for w in PROGRAMME_WORDS):
        fail("%s: first line must hold no digits and no programme word" % path)
    steps, _ = sr.read_programme(path)
    if sr.effective_steps(steps) != [("R", 250)]:
        fail("%s: programme is %r, not the default RUN 250" % (path, sr.effective_steps(steps)))
    s = sr.read_settings(path)
    if s["laps"][1:] != laps[1:] or s["speed"][1:] != sr.STANDARD_STAGE_SPEED[1:] \
            or s["distance"] != 20.0 or not s["beep"] or not s["speak_levels"]:
        fail("%s: settings differ from the standard test" % path)


def check_intermittent(path, levels):
    steps, _ = sr.read_programme(path)
    got = sr.effective_steps(steps)
    want = intended_steps(levels)
    if got != want:
        fail("%s: programme differs from the intended steps\n got  %r\n want %r" % (path, got, want))
    s = sr.read_settings(path, stage_beep=True)
    for stage, (_, speed, _) in enumerate(levels, start=1):
        if s["speed"][stage] != speed or s["laps"][stage] != HOLD_LAPS:
            fail("%s: stage %d settings wrong" % (path, stage))
    if s["distance"] != 20.0 or s["beep"]:
        fail("%s: lap distance or stage beep wrong" % path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    std = os.path.join(out, "Standard Beeptest Script.txt")
    ir1 = os.path.join(out, "IRTL1 Script.txt")
    ir2 = os.path.join(out, "IRTL2 Script.txt")
    pub = os.path.join(out, "Published Table Script.txt")
    write_crlf(std, standard_lines())
    write_crlf(pub, standard_lines(PUBLISHED_TITLE, PUBLISHED_STAGE_LAPS))
    write_crlf(ir1, intermittent_lines(IRTL1_LEVELS, 1))
    write_crlf(ir2, intermittent_lines(IRTL2_LEVELS, 2))
    check_standard(std)
    check_standard(pub, PUBLISHED_STAGE_LAPS)
    check_intermittent(ir1, IRTL1_LEVELS)
    check_intermittent(ir2, IRTL2_LEVELS)
    for name, levels in (("IRTL1", IRTL1_LEVELS), ("IRTL2", IRTL2_LEVELS)):
        print("%s stage mapping (program stage: speed level, km/h, bouts):" % name)
        for stage, (level, speed, bouts) in enumerate(levels, start=1):
            print("  %2d: level %2d  %4.1f km/h  %d" % (stage, level, speed, bouts))
    print("scripts written and checked in", os.path.normpath(out))


if __name__ == "__main__":
    main()
