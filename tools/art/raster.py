"""A tiny anti-aliased rasteriser and the picture writers used by the asset generators.

Shapes are filled by coverage: every pixel is sampled on an n x n grid and blended with
the share of samples inside the shape. Coordinates are in pixels, y downwards, with pixel
(x, y) covering the square [x, x+1) x [y, y+1). Standard library only.
"""

import math
import os
import struct
import zlib

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


class Canvas:
    def __init__(self, width, height, background=WHITE, samples=4, scale=1):
        """A picture of width x height units drawn at scale pixels per unit (2: the
        High-DPI picture, twice as many pixels each way); drawing is in units."""
        self.scale = scale
        width, height = width * scale, height * scale
        self.width = width
        self.height = height
        self.samples = samples
        self.px = [[list(background) for _ in range(width)] for _ in range(height)]
        offsets = [(i + 0.5) / samples for i in range(samples)]
        self._grid = [(ox, oy) for oy in offsets for ox in offsets]

    # -- filling ---------------------------------------------------------------------------

    def fill(self, inside, box, colour, opacity=1.0):
        """Blends colour into every pixel of box (x0, y0, x1, y1) by the share of its
        samples for which inside(x, y) is true."""
        s = self.scale
        x0 = max(0, int(math.floor(box[0] * s)))
        y0 = max(0, int(math.floor(box[1] * s)))
        x1 = min(self.width, int(math.ceil(box[2] * s)) + 1)
        y1 = min(self.height, int(math.ceil(box[3] * s)) + 1)
        n = len(self._grid)
        for y in range(y0, y1):
            row = self.px[y]
            for x in range(x0, x1):
                hits = 0
                for ox, oy in self._grid:
                    if inside((x + ox) / s, (y + oy) / s):
                        hits += 1
                if hits:
                    a = opacity * hits / n
                    p = row[x]
                    for c in range(3):
                        p[c] = p[c] * (1 - a) + colour[c] * a

    def line(self, p, q, width, colour):
        """A stroke with round ends from p to q."""
        r = width / 2.0
        (ax, ay), (bx, by) = p, q
        dx, dy = bx - ax, by - ay
        ll = dx * dx + dy * dy
        r2 = r * r

        def inside(x, y):
            t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
            ex, ey = x - ax - t * dx, y - ay - t * dy
            return ex * ex + ey * ey <= r2

        self.fill(inside, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r), colour)

    def polyline(self, points, width, colour):
        for p, q in zip(points, points[1:]):
            self.line(p, q, width, colour)

    def disc(self, centre, radius, colour):
        cx, cy = centre
        r2 = radius * radius
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r2,
                  (cx - radius, cy - radius, cx + radius, cy + radius), colour)

    def ellipse(self, centre, rx, ry, colour):
        cx, cy = centre
        self.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
                  (cx - rx, cy - ry, cx + rx, cy + ry), colour)

    def ring(self, centre, radius, width, colour):
        cx, cy = centre
        lo, hi = (radius - width / 2.0) ** 2, (radius + width / 2.0) ** 2
        R = radius + width / 2.0
        self.fill(lambda x, y: lo <= (x - cx) ** 2 + (y - cy) ** 2 <= hi,
                  (cx - R, cy - R, cx + R, cy + R), colour)

    def rect(self, x0, y0, x1, y1, colour):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1), colour)

    def polygon(self, points, colour):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            c = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c

        self.fill(inside, (min(xs), min(ys), max(xs), max(ys)), colour)

    # -- output ----------------------------------------------------------------------------

    def rgb_rows(self):
        """Rows top to bottom, each a list of (r, g, b) bytes."""
        return [[tuple(int(round(max(0, min(255, c)))) for c in p) for p in row] for row in self.px]

    def dib_bytes(self):
        """24-bit BGR rows, bottom row first, each padded to a multiple of 4 bytes."""
        pad = (-3 * self.width) % 4
        out = bytearray()
        for row in reversed(self.rgb_rows()):
            for r, g, b in row:
                out += bytes((b, g, r))
            out += b"\0" * pad
        return bytes(out)


def bitmap_info_header(width, height):
    """BITMAPINFOHEADER of a bottom-up, uncompressed 24-bit picture."""
    image_size = ((3 * width + 3) // 4 * 4) * height
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, image_size, 2835, 2835, 0, 0)


def write_bmp(canvas, path):
    pixels = canvas.dib_bytes()
    header = bitmap_info_header(canvas.width, canvas.height)
    offset = 14 + len(header)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset))
        f.write(header)
        f.write(pixels)


def write_png(canvas, path, scale=1):
    """A PNG of the canvas, each pixel drawn as scale x scale pixels (for looking at)."""
    rows = canvas.rgb_rows()
    raw = bytearray()
    for row in rows:
        line = bytearray()
        for p in row:
            line += bytes(p) * scale
        for _ in range(scale):
            raw += b"\0" + line

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    ihdr = struct.pack(">IIBBBBB", canvas.width * scale, canvas.height * scale, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


def output_arguments(args):
    """The generators' command line: [OUT_DIR] [--preview DIR]. OUT_DIR
    defaults to the repository's assets/; returns (out, preview or None)."""
    args = list(args)
    preview = None
    if "--preview" in args:
        i = args.index("--preview")
        preview = args[i + 1]
        del args[i:i + 2]
    here = os.path.dirname(os.path.abspath(__file__))
    out = args[0] if args else os.path.join(here, "..", "..", "assets")
    return out, preview
