"""Stick figures: a pose is a set of joints, drawn as round-ended strokes and a round head."""


def scaled(pose, sx, sy=None, dx=0.0, dy=0.0):
    """The pose with every joint multiplied by (sx, sy) and moved by (dx, dy)."""
    sy = sx if sy is None else sy
    return {k: (x * sx + dx, y * sy + dy) for k, (x, y) in pose.items()}


def mirrored(pose, axis_x):
    """The pose seen from the other side: x reflected about axis_x."""
    return {k: (2 * axis_x - x, y) for k, (x, y) in pose.items()}


def draw(canvas, pose, stroke, head_radius, colour, far_colour=None):
    """Draws the far arm and leg first (in far_colour, if given), then the body and the
    near limbs. Joints: head, neck, shoulder, hip, and for the near (n) and far (f) side
    elbow, hand, knee, foot; optional toe_n / toe_f."""
    far = far_colour or colour
    p = pose
    canvas.polyline([p["shoulder"], p["elbow_f"], p["hand_f"]], stroke, far)
    leg_f = [p["hip"], p["knee_f"], p["foot_f"]] + ([p["toe_f"]] if "toe_f" in p else [])
    canvas.polyline(leg_f, stroke, far)
    canvas.line(p["neck"], p["hip"], stroke * 1.15, colour)
    leg_n = [p["hip"], p["knee_n"], p["foot_n"]] + ([p["toe_n"]] if "toe_n" in p else [])
    canvas.polyline(leg_n, stroke, colour)
    canvas.polyline([p["shoulder"], p["elbow_n"], p["hand_n"]], stroke, colour)
    canvas.disc(p["head"], head_radius, colour)
