#!/usr/bin/env python3
"""Draws Zuvel's icon: a round green character with two eyes, 32x32 and
16x16, 256 colours. Writes a Windows .ico file to the path given."""
import struct
import sys

PALETTE = [(0, 0, 0), (40, 160, 70), (120, 220, 120), (255, 255, 255), (20, 60, 30)]


def pixel(size, x, y):
    """Palette index of pixel (x, y), counted from the top left; None is clear."""
    c = (size - 1) / 2.0
    r = size * 0.47
    dx, dy = x - c, y - c
    d2 = dx * dx + dy * dy
    if d2 > r * r:
        return None
    # Eyes: white with a dark pupil, a little above the middle.
    for ex in (c - size * 0.17, c + size * 0.17):
        ey = c - size * 0.08
        e2 = (x - ex) ** 2 + (y - ey) ** 2
        if e2 <= (size * 0.07) ** 2:
            return 0
        if e2 <= (size * 0.13) ** 2:
            return 3
    # Mouth: a short dark arc below the middle.
    if size >= 32 and abs(d2 ** 0.5 - size * 0.25) < 0.8 and y > c + size * 0.12:
        return 4
    if d2 > (r - 1.2) ** 2:
        return 4
    return 2 if dx + dy < -size * 0.15 else 1


def image(size):
    stride = (size + 3) & ~3
    mask_stride = ((size + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 8, 0, 0, 0, 0, 256, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0)
                       for (r, g, b) in PALETTE + [(0, 0, 0)] * (256 - len(PALETTE)))
    xor, andmask = bytearray(), bytearray()
    for y in reversed(range(size)):  # bottom-up rows
        row = [pixel(size, x, y) for x in range(size)]
        xor += bytes(0 if p is None else p for p in row) + bytes(stride - size)
        bits = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        andmask += bits
    return header + palette + bytes(xor) + bytes(andmask)


def main():
    images = [image(32), image(16)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((32, 16), images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], "wb") as f:
        f.write(out + b"".join(images))


main()
