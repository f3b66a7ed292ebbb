#!/usr/bin/env python3
"""Makes a small looping GIF from a row of PNG shots (the runner's `shot` files), for the tutorial's
showcase screens. Each shot is cropped to the middle, scaled down by box filtering, and mapped to one
fixed palette of 6 x 7 x 6 colours, so the same shots always give the same file. Standard library only.

    python3 tools/pictures/make_gif.py --out OUT.gif.bytes [--width 192] [--delay 8] SHOT.png...

--delay is in hundredths of a second per frame; the GIF loops for ever.
"""

import argparse
import os
import struct
import sys
import zlib

LEVELS_R, LEVELS_G, LEVELS_B = 6, 7, 6


def read_png(path):
    """The picture as (width, height, rows of RGB bytes, top row first); 8-bit RGB or RGBA only."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, width, height, colour = 8, bytearray(), 0, 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA, not interlaced")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        rows.append(bytes(line[i] for i in range(stride) if i % channels < 3) if channels == 4 else bytes(line))
    return width, height, rows


def palette():
    out = []
    for r in range(LEVELS_R):
        for g in range(LEVELS_G):
            for b in range(LEVELS_B):
                out.append((r * 255 // (LEVELS_R - 1), g * 255 // (LEVELS_G - 1), b * 255 // (LEVELS_B - 1)))
    while len(out) < 256:
        out.append((0, 0, 0))
    return out


def index_of(r, g, b):
    qr = (r * (LEVELS_R - 1) + 127) // 255
    qg = (g * (LEVELS_G - 1) + 127) // 255
    qb = (b * (LEVELS_B - 1) + 127) // 255
    return (qr * LEVELS_G + qg) * LEVELS_B + qb


def shrink(width, height, rows, out_w, out_h):
    """Box filter from the largest middle crop of the output's aspect."""
    crop_w = min(width, height * out_w // out_h)
    crop_h = crop_w * out_h // out_w
    x0, y0 = (width - crop_w) // 2, (height - crop_h) // 2
    pixels = []
    for oy in range(out_h):
        ya, yb = y0 + oy * crop_h // out_h, y0 + (oy + 1) * crop_h // out_h
        for ox in range(out_w):
            xa, xb = x0 + ox * crop_w // out_w, x0 + (ox + 1) * crop_w // out_w
            sr = sg = sb = n = 0
            for y in range(ya, max(yb, ya + 1)):
                row = rows[y]
                for x in range(xa, max(xb, xa + 1)):
                    sr += row[3 * x]
                    sg += row[3 * x + 1]
                    sb += row[3 * x + 2]
                    n += 1
            pixels.append(index_of(sr // n, sg // n, sb // n))
    return pixels


def lzw(indices, min_size=8):
    """GIF's variable-width LZW, as sub-blocks."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    table = {bytes([i]): i for i in range(clear)}
    next_code, size = end + 1, min_size + 1
    bits, nbits, out = 0, 0, bytearray()

    def put(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 255)
            bits >>= 8
            nbits -= 8

    put(clear)
    word = b""
    for i in indices:
        w = word + bytes([i])
        if w in table:
            word = w
            continue
        put(table[word])
        if next_code < 4096:
            table[w] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            put(clear)
            table = {bytes([k]): k for k in range(clear)}
            next_code, size = end + 1, min_size + 1
        word = bytes([i])
    if word:
        put(table[word])
    put(end)
    if nbits:
        out.append(bits & 255)
    blocks = bytearray()
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks.append(len(chunk))
        blocks += chunk
    blocks.append(0)
    return bytes(blocks)


def write_gif(path, frames, width, height, delay):
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0xF7, 0, 0)
    for r, g, b in palette():
        data += bytes((r, g, b))
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for pixels in frames:
        data += b"\x21\xF9\x04\x04" + struct.pack("<H", delay) + b"\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        data += b"\x08" + lzw(pixels)
    data += b"\x3B"
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--width", type=int, default=192)
    parser.add_argument("--delay", type=int, default=8)
    parser.add_argument("shots", nargs="+")
    args = parser.parse_args()
    out_w, out_h = args.width, args.width * 9 // 16
    frames = []
    for shot in args.shots:
        w, h, rows = read_png(shot)
        frames.append(shrink(w, h, rows, out_w, out_h))
    write_gif(args.out, frames, out_w, out_h, args.delay)
    print(f"{args.out}: {len(frames)} frames, {os.path.getsize(args.out)} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
