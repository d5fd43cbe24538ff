#!/usr/bin/env python3
"""Writes a PNG's pixels as a pixmap holds them in memory, for the
window's built-in icon: row by row, each pixel B, G, R, A with the colours
premultiplied by alpha as Qt rounds it, which is QImage's
Format_ARGB32_Premultiplied on a little-endian machine. Qt then makes the
icon from them without a PNG decoder (libpng's pages and a million
instructions at every start) and without a converted copy of its own
(100 KiB). Reads what rsvg-convert writes: 8-bit RGBA, not interlaced.

Usage: icon_pixels.py IN.png OUT.argb
"""

import struct
import sys
import zlib


def chunks(data):
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def pixels(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("not a PNG")
    header, compressed = None, b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        sys.exit(f"only 8-bit RGBA without interlace, not depth {depth}, colour type {colour}, "
                 f"interlace {interlace}")
    raw = zlib.decompress(compressed)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        at = y * (stride + 1)
        kind, row = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        for x in range(stride):
            left = row[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                row[x] = (row[x] + paeth(left, up, corner)) & 0xFF
            elif kind != 0:
                sys.exit(f"unknown row filter {kind}")
        rows.append(bytes(row))
        previous = row
    return width, height, b"".join(rows)


def premultiplied(c, a):
    """c * a / 255 rounded as Qt's qPremultiply rounds it."""
    t = c * a
    return (t + (t >> 8) + 0x80) >> 8


def main():
    with open(sys.argv[1], "rb") as f:
        width, height, data = pixels(f.read())
    if len(data) != width * height * 4:
        sys.exit("short image")
    out = bytearray(len(data))
    for at in range(0, len(data), 4):
        r, g, b, a = data[at:at + 4]
        out[at:at + 4] = bytes((premultiplied(b, a), premultiplied(g, a), premultiplied(r, a), a))
    with open(sys.argv[2], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
