"""Reads a test script the way the program does, for checking the scripts we ship.

Two readers, both following the program's rules exactly:
  read_settings(path)  - the keyword lines (KEYWORD = value) into stage laps, speeds,
                         lap distance, stage beep and team name;
  read_programme(path) - every non-empty line as a programme step (START / RUN / REST,
                         REPEAT lines expanded), up to 1001 steps.
Standard library only; nothing here is used by the program at run time.
"""

import re

STEP_COUNT = 1001
DEFAULT_LAP_DISTANCE = 20.0
STANDARD_STAGE_SPEED = [8.0, 8.0, 9.0, 9.5, 10.0, 10.5, 11.0, 11.5, 12.0, 12.5, 13.0,
                        13.5, 14.0, 14.5, 15.0, 15.5, 16.0, 16.5, 17.0, 17.5, 18.0, 18.5]
DEFAULT_STAGE_LAPS = [7, 7, 8, 8, 8, 9, 9, 10, 10, 10, 11,
                      11, 12, 12, 13, 13, 13, 14, 14, 15, 15, 15]

_KEPT = set(" '+-./0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\\^_`")
_KEPT_BYTES = {0x91, 0x92}


class ScriptError(Exception):
    """A line the program would refuse with a conversion error."""


def read_lines(path):
    """The file's lines as 8-bit text, without their CR LF (or LF) ends."""
    with open(path, "rb") as f:
        data = f.read()
    text = data.decode("latin-1")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [l[:-1] if l.endswith("\r") else l for l in lines]


def upper(text):
    """Upper-cases a to z only, as the program does."""
    return "".join(chr(ord(c) - 32) if "a" <= c <= "z" else c for c in text)


def split_line_fields(line):
    fields = [""] * 201
    index = 0
    for c in line:
        if c in ",;=":
            index = min(index + 1, 200)
        elif c in _KEPT or ord(c) in _KEPT_BYTES:
            fields[index] += c
    return [f.strip(" ") for f in fields]


def _keyword_table():
    table = {}
    for n in range(1, 22):
        table["STAGE%dLAPS" % n] = ("I", ("laps", n))
        table["STAGE%dSPEED" % n] = ("R", ("speed", n))
    table["STAGEBEEP"] = ("B", ("beep", None))
    table["TEAM"] = ("S", ("team", None))
    table["LAPDISTANCE"] = ("R", ("distance", None))
    table["SPEAKLEVELS"] = ("B", ("speak_levels", None))
    table["SPEAKBREAKS"] = ("B", ("speak_breaks", None))
    return table


def _leading_int(text):
    m = re.match(r"\s*([+-]?)(\$[0-9A-Fa-f]+|[0-9]*)", text)
    sign, digits = m.group(1), m.group(2)
    if not digits:
        return 0
    value = int(digits[1:], 16) if digits.startswith("$") else int(digits)
    return -value if sign == "-" else value


def _real(text):
    m = re.fullmatch(r"\s*[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?\s*", text)
    if not m:
        raise ScriptError("'%s' is not a valid floating point value" % text)
    return float(text)


def read_settings(path, stage_beep=False, team=""):
    """Defaults restored, then every keyword line applied in file order."""
    s = {
        "laps": list(DEFAULT_STAGE_LAPS),
        "speed": list(STANDARD_STAGE_SPEED),
        "distance": DEFAULT_LAP_DISTANCE,
        "beep": stage_beep,
        "team": team,
        "speak_levels": False,
        "speak_breaks": False,
        "matches": [],
    }
    table = _keyword_table()
    for line in read_lines(path):
        line = upper(line)
        f = split_line_fields(line)
        if "=" not in line or f[0] not in table:
            continue
        kind, (target, n) = table[f[0]]
        s["matches"].append("Match >%s<>%s<>%s<" % (f[0], f[1], f[2]))
        if kind == "B":
            value = f[1] == "ON"
        elif kind == "I":
            value = _leading_int(f[1])
        elif kind == "R":
            # "8,5" (a comma between digits right after the whole part) is 8.5,
            # as the program reads it on every system.
            comma = re.match(r"[^=,;]*=\s*[+-]?\d*\d,\d", line)
            value = _real(f[1] + "." + re.match(r"\d+", f[2]).group(0) if comma and re.fullmatch(r"[+-]?\d+", f[1])
                          else f[1])
        else:
            value = f[1]
        if n is None:
            s[target] = value
        else:
            s[target][n] = value
    return s


def lap_times(settings):
    return [settings["distance"] / (v * 1000 * (1 / 3600)) for v in settings["speed"]]


def _kind_of(text, kind):
    t = upper(text)
    if "START" in t:
        kind = "S"
    if "RUN" in t:
        kind = "R"
    if "REST" in t:
        kind = "P"
    return kind


def _to_int(word):
    if not re.fullmatch(r"[+-]?\d+", word or "") or not -2**31 <= int(word) < 2**31:
        raise ScriptError("'%s' is not a valid integer value" % word)
    return int(word)


def read_programme(path):
    """Returns (steps, p): the 1001 (kind, value) steps and the index after the last one set.

    Raises ScriptError where the program would stop reading with a conversion error."""
    kinds = [" "] * STEP_COUNT
    values = [0] * STEP_COUNT
    kinds[0], values[0] = "R", 250
    p = 0
    for line in read_lines(path):
        if line == "":
            continue
        if "REPEAT" in upper(line):
            words = [""] * 21
            j = 0
            for c in line:
                if c != " ":
                    words[j] += c
                elif words[j] != "":
                    j += 1
                    if j > 20:
                        raise ScriptError("REPEAT line with more than 21 words: %r" % line)
            count = _to_int(words[1])
            pairs = j // 2
            for _ in range(max(count, 0)):
                for k in range(1, pairs + 1):
                    kinds[p] = _kind_of(words[2 * k], kinds[p])
                    if words[2 * k + 1] != "":
                        values[p] = _to_int(words[2 * k + 1])
                    if p < STEP_COUNT - 1:
                        p += 1
            continue
        kinds[p] = _kind_of(line, kinds[p])
        digits = "".join(c for c in line if "0" <= c <= "9")
        if digits and len(digits) <= 10 and int(digits) <= 2**31 - 1:
            values[p] = int(digits)
        if p < STEP_COUNT - 1:
            p += 1
    return list(zip(kinds, values)), p


def effective_steps(steps):
    """The steps a run carries out: those before the first step that is not S, R or P."""
    out = []
    for kind, value in steps:
        if kind not in ("S", "R", "P"):
            break
        out.append((kind, value))
    return out
