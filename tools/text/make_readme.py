"""Copies the read-me text into the assets with Windows line ends (CR LF).

    python3 tools/text/make_readme.py [assets folder]
"""

import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
with open(os.path.join(here, "ReadMe.txt"), "rb") as f:
    lines = f.read().decode("ascii").splitlines()
with open(os.path.join(out, "ReadMe.txt"), "wb") as f:
    f.write("".join(line + "\r\n" for line in lines).encode("ascii"))
print("ReadMe.txt: %d lines" % len(lines))
