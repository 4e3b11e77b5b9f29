"""Makes the help document BeepTestHelpFile.pdf from BeepTestHelpFile.html.

The stage tables of the HTML ({{STANDARD_TABLE}}, {{PUBLISHED_TABLE}}, {{IRTL1_TABLE}},
{{IRTL2_TABLE}}) are filled in from the same tables that make the scripts, so the help always
shows the stages the scripts run. The filled-in page is laid out on A4 by the qtdoc tool (tools/qtdoc),
which also draws a large copy of the logo for it.

    python3 tools/help/make_help.py QTDOC [assets folder]
"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scripts"))
import make_scripts as ms  # noqa: E402
import script_reader as sr  # noqa: E402

PICTURES = ("ButtonRunnerBlack.bmp", "ButtonRunnerGreen.bmp", "ButtonRunnerRed.bmp")
# Screenshots kept beside the HTML (taken under Xvfb): only the help document shows them.
HELP_PICTURES = ("GymDisplay.png", "GymRest.png", "Statistics.png", "SpottersPhone.png")


def table(header, rows):
    out = ['<table border="1" cellspacing="0" cellpadding="3" width="100%">',
           "<tr>" + "".join("<th>%s</th>" % h for h in header) + "</tr>"]
    for r in rows:
        out.append("<tr>" + "".join('<td align="right">%s</td>' % c for c in r) + "</tr>")
    out.append("</table>")
    return "\n".join(out)


def lap_time(speed, distance=20.0):
    return distance / (speed * 1000 / 3600)


def standard_table():
    rows = []
    metres = 0
    for n in range(1, 21):
        speed, laps = sr.STANDARD_STAGE_SPEED[n], sr.DEFAULT_STAGE_LAPS[n]
        metres += laps * 20
        rows.append((n, "%.1f" % speed, laps, "%.2f" % lap_time(speed), metres))
    return table(("Stage", "Speed (km/h)", "Laps", "Seconds per lap", "Metres at end of stage"), rows)


def published_table():
    rows = []
    std_metres = pub_metres = 0
    for n in range(1, 21):
        speed = sr.STANDARD_STAGE_SPEED[n]
        std, pub = sr.DEFAULT_STAGE_LAPS[n], ms.PUBLISHED_STAGE_LAPS[n]
        std_metres += std * 20
        pub_metres += pub * 20
        rows.append((n, "%.1f" % speed, "%.2f" % lap_time(speed), std, std_metres, pub, pub_metres))
    return table(("Stage", "Speed (km/h)", "Seconds per lap", "Laps (standard)", "Metres at end",
                  "Laps (published table)", "Metres at end"), rows)


def intermittent_table(levels):
    rows = []
    metres = 0
    for stage, (level, speed, bouts) in enumerate(levels, start=1):
        metres += bouts * ms.BOUT_LAPS * ms.LAP_DISTANCE
        rows.append((stage, level, "%.1f" % speed, bouts, "%.2f" % lap_time(speed), metres))
    return table(("Program stage", "Speed level", "Speed (km/h)", "Bouts (2 &times; 20 m)",
                  "Seconds per lap", "Metres at end of stage"), rows)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    qtdoc = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "..", "assets")
    with open(os.path.join(HERE, "BeepTestHelpFile.html"), encoding="utf-8") as f:
        html = f.read()
    for key, value in (("{{STANDARD_TABLE}}", standard_table()),
                       ("{{PUBLISHED_TABLE}}", published_table()),
                       ("{{IRTL1_TABLE}}", intermittent_table(ms.IRTL1_LEVELS)),
                       ("{{IRTL2_TABLE}}", intermittent_table(ms.IRTL2_LEVELS))):
        if key not in html:
            sys.exit("make_help: %s missing from the HTML" % key)
        html = html.replace(key, value)
    with tempfile.TemporaryDirectory() as tmp:
        page = os.path.join(tmp, "BeepTestHelpFile.html")
        with open(page, "w", encoding="utf-8") as f:
            f.write(html)
        for name in PICTURES:
            shutil.copy(os.path.join(out, name), tmp)
        for name in HELP_PICTURES:
            shutil.copy(os.path.join(HERE, name), tmp)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        # the logo drawn five times larger, so that it stays sharp on paper
        subprocess.run([qtdoc, "logo", os.path.join(tmp, "LogoLarge.png"), "5"], check=True, env=env,
                       stdout=subprocess.DEVNULL)
        subprocess.run([qtdoc, "pdf", page, os.path.join(out, "BeepTestHelpFile.pdf")], check=True, env=env)


if __name__ == "__main__":
    main()
