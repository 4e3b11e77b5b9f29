"""Checks rest clips: parses every chunk, checks the headers against what the program
expects (one 'vids'/'DIB ' stream of 24-bit BI_RGB bottom-up frames, an idx1 index that
matches the movi chunks) and optionally writes frames as PNG files to look at.

    python3 tools/art/check_avi.py CLIP.avi [...] [--png folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import avi  # noqa: E402
import raster  # noqa: E402


def check(path, png_dir):
    info = avi.read_avi(path)
    a, h, f = info["avih"], info["strh"], info["strf"]
    n = len(info["frames"])
    stride = (3 * f["width"] + 3) // 4 * 4
    problems = []
    expect = [
        (h["type"] == b"vids", "strh fccType is %r" % h["type"]),
        (h["handler"] == b"DIB ", "strh fccHandler is %r" % h["handler"]),
        (f["size"] == 40, "strf is not a BITMAPINFOHEADER"),
        (f["compression"] == 0, "biCompression %d is not BI_RGB" % f["compression"]),
        (f["bit_count"] == 24, "biBitCount is %d" % f["bit_count"]),
        (f["height"] > 0, "rows are not bottom-up"),
        (f["size_image"] == stride * f["height"], "biSizeImage %d" % f["size_image"]),
        ((a["width"], a["height"]) == (f["width"], f["height"]), "avih and strf sizes differ"),
        (a["total_frames"] == n == h["length"], "frame counts differ: avih %d, strh %d, movi %d"
         % (a["total_frames"], h["length"], n)),
        (a["flags"] & avi.AVIF_HASINDEX, "AVIF_HASINDEX not set"),
        (all(len(fr) == stride * f["height"] for fr in info["frames"]), "a frame has the wrong size"),
        (all(e[1] & avi.AVIIF_KEYFRAME for e in info["index"]), "a frame is not marked as key frame"),
    ]
    problems = [msg for ok, msg in expect if not ok]
    fps = h["rate"] / h["scale"]
    print("%s: %d x %d, %d frames, %.3g fps (%d us/frame), %.2f s, %d bytes%s" % (
        path, f["width"], f["height"], n, fps, a["us_per_frame"], n / fps, os.path.getsize(path),
        "" if not problems else "\n  PROBLEMS: " + "; ".join(problems)))
    if png_dir:
        os.makedirs(png_dir, exist_ok=True)
        stem = os.path.splitext(os.path.basename(path))[0].replace(" ", "_")
        for k in (0, n // 4, n // 2):
            c = raster.Canvas(f["width"], f["height"])
            c.px = [[list(p) for p in row] for row in avi.frame_rows(info, k)]
            raster.write_png(c, os.path.join(png_dir, "%s_frame%02d.png" % (stem, k)), scale=2)
    return not problems


def main():
    args = list(sys.argv[1:])
    png_dir = None
    if "--png" in args:
        i = args.index("--png")
        png_dir = args[i + 1]
        del args[i:i + 2]
    if not args:
        sys.exit(__doc__)
    ok = True
    for path in args:
        try:
            ok = check(path, png_dir) and ok
        except ValueError as e:
            print("%s: %s" % (path, e))
            ok = False
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
