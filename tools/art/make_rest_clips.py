"""Draws the two rest clips: a stick figure catching its breath with its hands on its
knees, beside the end line of the track, at the left end and (mirrored) at the right end.
105 x 120 pixels, 10 frames a second, 24 frames (2.4 s, two breaths) that loop seamlessly.

    python3 tools/art/make_rest_clips.py [assets folder] [--preview folder]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import avi  # noqa: E402
import raster  # noqa: E402

WIDTH, HEIGHT = 105, 120
FPS = 10
FRAMES = 24
BREATHS = 2            # per loop
STROKE = 2.2           # the track runner's pen
HEAD_WIDTH = 8.5       # the track runner's head is a short thick stroke
# The track's own end line stands just inside the clip's inner edge on the
# screen, so the clip draws none of its own (two lines side by side looked
# like a doubled end line).

# The resting pose, facing the track (to the right in the left-hand clip).
HIP = (30.0, 62.0)
KNEE_N, ANKLE_N, TOE_N = (46.0, 84.0), (42.0, 108.0), (50.0, 109.5)
KNEE_F, ANKLE_F, TOE_F = (42.0, 85.0), (33.0, 107.5), (41.0, 109.5)
SHOULDER = (57.0, 50.0)
HAND_N, HAND_F = (47.0, 82.0), (43.0, 83.0)
UPPER_ARM, FOREARM = 17.0, 17.0


def elbow(shoulder, hand, bend_sign):
    """Elbow of an arm of fixed segment lengths reaching from shoulder to hand."""
    (sx, sy), (hx, hy) = shoulder, hand
    dx, dy = hx - sx, hy - sy
    d = min(math.hypot(dx, dy), UPPER_ARM + FOREARM - 0.01)
    a = (UPPER_ARM ** 2 - FOREARM ** 2 + d ** 2) / (2 * d)
    h = math.sqrt(max(0.0, UPPER_ARM ** 2 - a ** 2))
    ux, uy = dx / d, dy / d
    mx, my = sx + a * ux, sy + a * uy
    return (mx - bend_sign * h * uy, my + bend_sign * h * ux)


def frame(k, mirror):
    """Frame k of the loop; mirror draws the right-hand clip."""
    c = raster.Canvas(WIDTH, HEIGHT, samples=4)
    phase = 2 * math.pi * BREATHS * k / FRAMES
    breath = 0.5 - 0.5 * math.cos(phase)            # 0 breathed out .. 1 breathed in
    exhaling = math.sin(phase) < 0

    def X(p):
        return (WIDTH - p[0], p[1]) if mirror else p

    shoulder = (SHOULDER[0] + 1.0 * breath, SHOULDER[1] - 5.0 * breath)
    neck_top = (shoulder[0] + 8.0 + 0.5 * breath, shoulder[1] - 6.0 - 1.5 * breath)
    head_end = (neck_top[0] + 6.5, neck_top[1] - 5.0 + 1.0 * breath)
    grey = (110, 110, 110)

    # far limbs in grey, behind the body
    c.polyline([X(HIP), X(KNEE_F), X(ANKLE_F), X(TOE_F)], STROKE, grey)
    c.polyline([X(shoulder), X(elbow(shoulder, HAND_F, 1)), X(HAND_F)], STROKE, grey)
    # body, near leg, near arm, neck and head
    c.polyline([X(HIP), X(KNEE_N), X(ANKLE_N), X(TOE_N)], STROKE, raster.BLACK)
    c.line(X(HIP), X(shoulder), STROKE, raster.BLACK)
    c.polyline([X(shoulder), X(elbow(shoulder, HAND_N, 1)), X(HAND_N)], STROKE, raster.BLACK)
    c.line(X(shoulder), X(neck_top), STROKE, raster.BLACK)
    c.line(X(neck_top), X(head_end), HEAD_WIDTH, raster.BLACK)

    # puffs of breath drifting away from the mouth while breathing out
    if exhaling:
        u = (phase % (2 * math.pi) - math.pi) / math.pi      # 0 .. 1 through the out-breath
        mouth = (head_end[0] + 5.0, head_end[1] + 5.0)
        for lag in (0.0, 0.35):
            t = u - lag
            if 0.0 <= t <= 0.65:
                centre = (mouth[0] + 4.0 + 16.0 * t, mouth[1] - 2.0 - 6.0 * t)
                shade = 170 + int(70 * t / 0.65)
                c.ring(X(centre), 1.5 + 3.0 * t, 1.2, (shade, shade, shade))
    return c


def main():
    out, preview = raster.output_arguments(sys.argv[1:])
    for name, mirror in (("Rest Animation Left.avi", False), ("Rest Animation Right.avi", True)):
        canvases = [frame(k, mirror) for k in range(FRAMES)]
        avi.write_avi(os.path.join(out, name), WIDTH, HEIGHT, FPS, [cv.dib_bytes() for cv in canvases])
        if preview:
            os.makedirs(preview, exist_ok=True)
            stem = name[:-4].replace(" ", "_")
            for k in (0, 3, 6, 9):
                raster.write_png(canvases[k], os.path.join(preview, "%s_%02d.png" % (stem, k)), scale=3)
        print("%-26s %d x %d, %d frames at %d fps" % (name, WIDTH, HEIGHT, FRAMES, FPS))


if __name__ == "__main__":
    main()
