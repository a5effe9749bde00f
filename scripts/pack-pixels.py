#!/usr/bin/python3
"""Packs RGBA pixels (8 bits each, read from standard input) for the window's pictures.

Usage: pack-pixels.py [--raw] WIDTH HEIGHT OUTPUT

The pixels: 8 bytes (width and height, 32-bit little-endian) followed by the pixels as
premultiplied ARGB32 in little-endian memory order (B, G, R, A), which is
QImage::Format_ARGB32_Premultiplied, ready to show without an image reader. With --raw OUTPUT
holds them as they are (compiled in uncompressed, they are shown from where they lie); else
OUTPUT holds what Qt's qUncompress reads: a 4-byte big-endian length, then a zlib stream.
"""
import struct
import sys
import zlib

args = sys.argv[1:]
raw = args[0] == "--raw"
if raw:
    args = args[1:]
width, height, output = int(args[0]), int(args[1]), args[2]
rgba = sys.stdin.buffer.read()
if len(rgba) != width * height * 4:
    sys.exit(f"pack-pixels.py: {len(rgba)} bytes for {width}x{height} pixels")
out = bytearray(struct.pack("<II", width, height))
pixels = bytearray(len(rgba))
for i in range(0, len(rgba), 4):
    r, g, b, a = rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]
    # premultiplied, rounded as Qt rounds
    pixels[i] = (b * a + 127) // 255
    pixels[i + 1] = (g * a + 127) // 255
    pixels[i + 2] = (r * a + 127) // 255
    pixels[i + 3] = a
out += pixels
with open(output, "wb") as f:
    f.write(bytes(out) if raw else struct.pack(">I", len(out)) + zlib.compress(bytes(out), 9))
