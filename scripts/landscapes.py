#!/usr/bin/python3
"""Writes landscapes for the benchmarks into a simulator's Landscapes folder: COUNT landscapes
named by NAME (a %-format of their number, "Big%02d", or a plain name for one), each of TILES x TILES tiles, with its base
files, its folders and a 1-bit map image of that size. With --tiles, each tile's texture (a 4 x 4
DXT1 texture), forest map and height map; with --objects N, N object files.
Usage: landscapes.py ROOT NAME COUNT TILES [--tiles] [--objects N] [--version FORMAT] [--first N]
"""
import argparse
import os
import struct

parser = argparse.ArgumentParser()
parser.add_argument("root")
parser.add_argument("name")
parser.add_argument("count", type=int)
parser.add_argument("tiles", type=int)
parser.add_argument("--tiles", dest="with_tiles", action="store_true")
parser.add_argument("--objects", type=int, default=0)
parser.add_argument("--version", default="1.0", help="the .ini's version, {n} the landscape's number")
parser.add_argument("--first", type=int, default=0, help="the first landscape's number")
args = parser.parse_args()

# a 4 x 4 DXT1 texture without mipmaps: its header and the one block it needs
dds = (b"DDS " + struct.pack("<7I", 124, 0x1007, 4, 4, 8, 0, 0) + b"\0" * 44 +
       struct.pack("<2I4s5I", 32, 4, b"DXT1", 0, 0, 0, 0, 0) + struct.pack("<4I", 0x1000, 0, 0, 0) + b"\0" * 4 +
       b"\0" * 8)
tiles = args.tiles
world = os.path.join("World", "Objects") if args.objects else "World"
for n in range(args.first, args.first + args.count):
    name = args.name % n if "%" in args.name else args.name
    base = os.path.join(args.root, name)
    for sub in ("Textures", "ForestMaps", "HeightMaps", "Airports", world):
        os.makedirs(os.path.join(base, sub), exist_ok=True)
    with open(os.path.join(base, name + ".ini"), "w") as out:
        out.write("[General]\nVersion=%s\n" % args.version.format(n=n))
    for ext in ("trn", "tha", "tdm", "obj", "fha", "cup", "apt"):
        open(os.path.join(base, name + "." + ext), "wb").close()
    # the map image: 64 pixels a tile
    width = height = tiles * 64
    stride = (width + 31) // 32 * 4
    header = b"BM" + struct.pack("<IHHI", 62 + stride * height, 0, 0, 62)
    header += struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, stride * height, 0, 0, 2, 0) + b"\0" * 8
    with open(os.path.join(base, name + ".bmp"), "wb") as out:
        out.write(header)
        out.truncate(62 + stride * height)
    if args.with_tiles:
        for c in range(tiles):
            for r in range(tiles):
                code = "%02d%02d" % (c, r)
                with open(os.path.join(base, "Textures", "t" + code + ".dds"), "wb") as out:
                    out.write(dds)
                with open(os.path.join(base, "ForestMaps", code + ".for"), "wb") as out:
                    out.write(b"f" * 64)
                with open(os.path.join(base, "HeightMaps", "h" + code + ".tr3"), "wb") as out:
                    out.write(b"h" * 100)
    for o in range(args.objects):
        with open(os.path.join(base, "World", "Objects", "o%04d.c3d" % o), "wb") as out:
            out.write(b"o" * 32)
