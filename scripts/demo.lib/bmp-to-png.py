#!/usr/bin/env python3
"""bmp-to-png.py BITMAP PNG: a PNG copy of a plot's bitmap, written beside
it under a temporary name and then renamed, so that it is whole or absent."""
import os
import sys

from PIL import Image

source, target = sys.argv[1:3]
temporary = target + ".tmp"
try:
    Image.open(source).save(temporary, format="PNG")
    os.replace(temporary, target)
except BaseException:
    if os.path.exists(temporary):
        os.remove(temporary)
    raise
