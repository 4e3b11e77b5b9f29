"""Draws the button glyphs: the small running man in black, green and red, the Start
button's running man (46 x 53) and the dustbin (16 x 16). All are 24-bit BMP files on white;
each also at twice the size, "<name>@2x.bmp", for High-DPI screens.

    python3 tools/art/make_glyphs.py [assets folder] [--preview folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import figure  # noqa: E402
import raster  # noqa: E402

# A runner in full stride, facing right, on a 20 x 20 grid.
RUNNER = {
    "head": (12.6, 3.2),
    "neck": (11.6, 6.0),
    "shoulder": (11.4, 6.9),
    "hip": (9.0, 11.6),
    "elbow_n": (14.2, 9.0),
    "hand_n": (16.6, 7.2),
    "elbow_f": (8.4, 9.2),
    "hand_f": (6.2, 11.0),
    "knee_n": (13.0, 13.4),
    "foot_n": (12.6, 17.8),
    "toe_n": (14.2, 18.0),
    "knee_f": (6.8, 14.6),
    "foot_f": (3.0, 12.6),
}

BUTTON_COLOURS = {
    "ButtonRunnerBlack.bmp": (0, 0, 0),
    "ButtonRunnerGreen.bmp": (0, 150, 40),
    "ButtonRunnerRed.bmp": (215, 20, 20),
}


def lighter(colour, amount=0.45):
    return tuple(c + (255 - c) * amount for c in colour)


def button_runner(colour, scale=1):
    c = raster.Canvas(20, 20, samples=6, scale=scale)
    figure.draw(c, RUNNER, 2.0, 2.25, colour, far_colour=lighter(colour, 0.35))
    return c


def start_runner(scale=1):
    """46 x 53: the same runner, larger, with speed lines behind it."""
    c = raster.Canvas(46, 53, samples=5, scale=scale)
    grey = (150, 150, 150)
    for y, x0, x1 in ((16, 2, 11), (23, 0, 8), (30, 3, 10)):
        c.line((x0, y), (x1, y), 2.0, grey)
    pose = figure.scaled(RUNNER, 2.35, 2.55, dx=2.0, dy=-0.5)
    figure.draw(c, pose, 4.2, 4.6, (0, 0, 0), far_colour=(90, 90, 90))
    c.line((1, 50.5), (45, 50.5), 1.5, (120, 120, 120))
    return c


def dustbin(scale=1):
    c = raster.Canvas(16, 16, samples=6, scale=scale)
    dark = (40, 40, 40)
    body = (120, 120, 120)
    c.rect(6.5, 0.8, 9.5, 2.2, dark)                                  # handle
    c.rect(2.0, 2.2, 14.0, 4.0, dark)                                 # lid
    c.polygon([(3.2, 4.6), (12.8, 4.6), (11.9, 15.4), (4.1, 15.4)], dark)  # bin
    c.polygon([(4.3, 5.4), (11.7, 5.4), (11.0, 14.5), (5.0, 14.5)], body)
    for x in (6.3, 8.0, 9.7):                                         # ribs
        c.line((x, 6.4), (x + (x - 8.0) * 0.1, 13.4), 1.0, dark)
    return c


def main():
    out, preview = raster.output_arguments(sys.argv[1:])
    pictures = {}
    for scale, tag in ((1, ""), (2, "@2x")):
        for name, colour in BUTTON_COLOURS.items():
            pictures[name[:-4] + tag + ".bmp"] = button_runner(colour, scale)
        pictures["StartRunner" + tag + ".bmp"] = start_runner(scale)
        pictures["Dustbin" + tag + ".bmp"] = dustbin(scale)
    for name, canvas in pictures.items():
        raster.write_bmp(canvas, os.path.join(out, name))
        if preview:
            os.makedirs(preview, exist_ok=True)
            raster.write_png(canvas, os.path.join(preview, name[:-4] + ".png"), scale=8)
            raster.write_png(canvas, os.path.join(preview, name[:-4] + "_1x.png"))
        print("%-24s %d x %d" % (name, canvas.width, canvas.height))


if __name__ == "__main__":
    main()
