"""Writes and reads uncompressed AVI clips: one video stream of 24-bit bottom-up DIB
frames ('DIB ', BI_RGB), one '00db' chunk per frame in the 'movi' list, and an 'idx1'
index whose offsets count from the 'movi' list's type field. Standard library only."""

import struct

AVIF_HASINDEX = 0x10
AVIIF_KEYFRAME = 0x10


def _chunk(fourcc, data):
    out = fourcc + struct.pack("<I", len(data)) + data
    return out + (b"\0" if len(data) % 2 else b"")


def _list(kind, payload):
    return _chunk(b"LIST", kind + payload)


def write_avi(path, width, height, fps, frames):
    """frames: DIB pixel data of each frame (24-bit, bottom-up, rows padded to 4 bytes)."""
    frame_size = ((3 * width + 3) // 4 * 4) * height
    for f in frames:
        if len(f) != frame_size:
            raise ValueError("frame of %d bytes, expected %d" % (len(f), frame_size))
    count = len(frames)
    avih = struct.pack("<IIIIIIIIII4I",
                       1000000 // fps,        # microseconds per frame
                       frame_size * fps,      # max bytes per second
                       0,                     # padding granularity
                       AVIF_HASINDEX,
                       count,                 # total frames
                       0,                     # initial frames
                       1,                     # streams
                       frame_size,            # suggested buffer size
                       width, height, 0, 0, 0, 0)
    strh = b"vids" + b"DIB " + struct.pack("<IHHIIIIIIIIhhhh",
                                           0,            # flags
                                           0, 0,         # priority, language
                                           0,            # initial frames
                                           1, fps,       # scale, rate: fps frames per second
                                           0, count,     # start, length in frames
                                           frame_size,   # suggested buffer size
                                           0xFFFFFFFF,   # quality: default
                                           0,            # sample size: 0 for video
                                           0, 0, width, height)
    strf = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, frame_size, 0, 0, 0, 0)
    hdrl = _list(b"hdrl", _chunk(b"avih", avih) + _list(b"strl", _chunk(b"strh", strh) + _chunk(b"strf", strf)))
    movi_payload = bytearray()
    index = bytearray()
    for f in frames:
        offset = 4 + len(movi_payload)          # from the 'movi' type field
        index += b"00db" + struct.pack("<III", AVIIF_KEYFRAME, offset, len(f))
        movi_payload += _chunk(b"00db", f)
    movi = _list(b"movi", bytes(movi_payload))
    body = b"AVI " + hdrl + movi + _chunk(b"idx1", bytes(index))
    with open(path, "wb") as out:
        out.write(_chunk(b"RIFF", body))


# -- reading, for checks --------------------------------------------------------------------

def _chunks(data, start, end):
    pos = start
    while pos + 8 <= end:
        fourcc = data[pos:pos + 4]
        size = struct.unpack_from("<I", data, pos + 4)[0]
        if pos + 8 + size > end:
            raise ValueError("chunk %r at %d runs past its parent" % (fourcc, pos))
        yield fourcc, pos, size
        pos += 8 + size + (size & 1)
    if pos != end:
        raise ValueError("stray bytes at %d..%d" % (pos, end))


def read_avi(path):
    """Parses and checks a clip written as above; returns a dict of its headers and frames."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"AVI ":
        raise ValueError("not a RIFF 'AVI ' file")
    riff_size = struct.unpack_from("<I", data, 4)[0]
    if riff_size + 8 != len(data):
        raise ValueError("RIFF size %d does not match file size %d" % (riff_size, len(data)))
    top = list(_chunks(data, 12, len(data)))
    kinds = [(c, data[p + 8:p + 12] if c == b"LIST" else b"") for c, p, _ in top]
    if kinds != [(b"LIST", b"hdrl"), (b"LIST", b"movi"), (b"idx1", b"")]:
        raise ValueError("top-level chunks are %r" % kinds)
    info = {}
    _, hp, hs = top[0]
    hdrl = list(_chunks(data, hp + 12, hp + 8 + hs))
    if hdrl[0][0] != b"avih" or hdrl[0][2] != 56:
        raise ValueError("no 56-byte avih first in hdrl")
    a = struct.unpack_from("<IIIIIIIIII", data, hdrl[0][1] + 8)
    info["avih"] = dict(zip(("us_per_frame", "max_bytes_per_sec", "padding", "flags", "total_frames",
                             "initial_frames", "streams", "buffer", "width", "height"), a))
    strls = [c for c in hdrl[1:] if c[0] == b"LIST" and data[c[1] + 8:c[1] + 12] == b"strl"]
    if len(strls) != 1 or info["avih"]["streams"] != 1:
        raise ValueError("expected exactly one stream")
    _, sp, ss = strls[0]
    strl = {c: (p, s) for c, p, s in _chunks(data, sp + 12, sp + 8 + ss)}
    p, s = strl[b"strh"]
    h = struct.unpack_from("<4s4sIHHIIIIIIII", data, p + 8)
    info["strh"] = dict(zip(("type", "handler", "flags", "priority", "language", "initial_frames", "scale",
                             "rate", "start", "length", "buffer", "quality", "sample_size"), h))
    p, s = strl[b"strf"]
    b = struct.unpack_from("<IiiHHIIiiII", data, p + 8)
    info["strf"] = dict(zip(("size", "width", "height", "planes", "bit_count", "compression", "size_image",
                             "xppm", "yppm", "clr_used", "clr_important"), b))
    _, mp, ms = top[1]
    movi_type = mp + 8
    frames = []
    positions = []
    for c, p, s in _chunks(data, mp + 12, mp + 8 + ms):
        if c != b"00db":
            raise ValueError("unexpected chunk %r in movi" % c)
        positions.append((p - movi_type, s))
        frames.append(data[p + 8:p + 8 + s])
    _, ip, isz = top[2]
    index = [struct.unpack_from("<4sIII", data, ip + 8 + 16 * k) for k in range(isz // 16)]
    if isz % 16 or [(e[2], e[3]) for e in index] != positions or any(e[0] != b"00db" for e in index):
        raise ValueError("idx1 does not match the movi chunks")
    info["frames"] = frames
    info["index"] = index
    return info


def frame_rows(info, k):
    """Frame k as rows of (r, g, b), top row first."""
    w, h = info["strf"]["width"], info["strf"]["height"]
    stride = (3 * w + 3) // 4 * 4
    f = info["frames"][k]
    rows = []
    for y in range(h):
        base = (h - 1 - y) * stride
        rows.append([(f[base + 3 * x + 2], f[base + 3 * x + 1], f[base + 3 * x]) for x in range(w)])
    return rows
