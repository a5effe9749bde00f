#!/usr/bin/python3
"""Writes a Condor 3 landscape of real sizes for the benchmarks into a Landscapes folder: NAME, of
TILES x TILES tiles, shaped as docs/TERRAIN_FORMAT.md (dlpgithub/condor3-mod) describes Condor 3's
files: the .trn, .bmp and .tm3 of the grid's size, the airspace with its .aha, each tile's DXT1
texture of SIDE pixels with its whole mipmap chain, its 74 498-byte .tr3 and 262 144-byte .for of
random bytes, a 264 196-byte .tr3f on every eighth tile and autogen on every fourth, and the
.tha, .fha and .oha of them all, hashed by the function that description gives.
Usage: condor3-landscape.py LANDSCAPES NAME TILES [--side SIDE]
"""
import argparse
import hashlib
import os
import struct

parser = argparse.ArgumentParser()
parser.add_argument("landscapes")
parser.add_argument("name")
parser.add_argument("tiles", type=int)
parser.add_argument("--side", type=int, default=2048)
args = parser.parse_args()
name, tiles = args.name, args.tiles
base = os.path.join(args.landscapes, name)
for sub in ("Textures", "ForestMaps", os.path.join("HeightMaps", "22.5m"), "Airports", "Autogen"):
    os.makedirs(os.path.join(base, sub), exist_ok=True)


def put(relative, data):
    with open(os.path.join(base, relative), "wb") as out:
        out.write(data)


def condor_hash(data, index):
    s = (sum(data) + len(data)) % 2**32
    seed = ((index + 0x14A68F2) * 0x41C64E6D + 1) % 2**32
    return (s * seed + 2**31) >> 32


def dds(side, fourcc, block):
    levels = side.bit_length()
    header = b"DDS " + struct.pack("<7I", 124, 0xA1007, side, side, ((side + 3) // 4) ** 2 * block, 0, levels)
    header += b"\0" * 44 + struct.pack("<2I4s5I", 32, 4, fourcc, 0, 0, 0, 0, 0)
    header += struct.pack("<4I", 0x401008, 0, 0, 0) + b"\0" * 4
    body = sum(max(1, ((side >> k) + 3) // 4) ** 2 * block for k in range(levels))
    return header, body


cells = tiles * 64
put(name + ".ini", b"[General]\r\nVersion=1.0\r\nRealtimeShading=1\r\n")
put(name + ".trn", struct.pack("<2I5f2I", cells, cells, 90.0, -90.0, 90.0, 645120.0, 5022720.0, 33, ord("N"))
    + os.urandom(cells * cells * 2))
put(name + ".bmp", b"BM" + struct.pack("<IHHI", 54 + cells * cells * 4, 0, 0, 54)
    + struct.pack("<IiiHHIIiiII", 40, cells, cells, 1, 32, 0, cells * cells * 4, 2835, 2835, 0, 0)
    + os.urandom(cells * cells * 4))
put(name + ".tm3", os.urandom(cells * cells * 3))
air = b"AC D\r\nAN BENCH CTR\r\nAL GND\r\nAH FL 65\r\nV X=46:20:00 N 013:50:00 E\r\nDC 2\r\n"
put(name + ".air", air)
put(name + ".aha", b"%d\r\n" % condor_hash(air, 0))
put(name + ".obj", b"")
put(name + ".cup", b"name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
    b'"Bench",Bench,SI,4620.000N,01350.000E,500.0m,5,090,800.0m,123.500,\r\n')
put(name + ".apt", bytes([5]) + b"Bench" + b"\0" * 30 + struct.pack("<3f4If I", 46.3, 13.8, 500, 109000, 800, 30, 0,
                                                                   123.5, 0))
put(os.path.join("Airports", "BenchG.c3d"), b"C3D")
put(os.path.join("Airports", "BenchO.c3d"), b"C3D")
empty_header, empty_body = dds(256, b"DXT3", 16)
put(os.path.join("Textures", "empty.dds"), empty_header + b"\0" * empty_body)
header, body = dds(args.side, b"DXT1", 8)
tha, fha, oha = [], [], []
for c in range(tiles):
    for r in range(tiles):
        code = "%03d%03d" % (c, r)
        index = tiles * c + r
        put(os.path.join("Textures", "t" + code + ".dds"), header + os.urandom(body))
        forest = os.urandom(512 * 512)
        put(os.path.join("ForestMaps", code + ".for"), forest)
        heights = os.urandom(193 * 193 * 2)
        put(os.path.join("HeightMaps", "h" + code + ".tr3"), heights)
        if index % 8 == 0:
            heights = os.urandom(257 * 257 * 4)
            put(os.path.join("HeightMaps", "22.5m", "h" + code + ".tr3f"), heights)
        tha.append("%06d %d\r\n" % (c * 1000 + r, condor_hash(heights, index)))
        fha.append("%06d %d\r\n" % (c * 1000 + r, condor_hash(forest, index)))
        if index % 4 == 0:
            autogen = b"C3D" + os.urandom(200000)
            put(os.path.join("Autogen", "o" + code + ".c3d"), autogen)
            oha.append("%06d %s\r\n" % (c * 1000 + r, hashlib.md5(autogen).hexdigest()))
        else:
            oha.append("%06d\r\n" % (c * 1000 + r))
put(name + ".tha", "".join(tha).encode())
put(name + ".fha", "".join(fha).encode())
put(name + ".oha", "".join(oha).encode())
