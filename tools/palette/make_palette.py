#!/usr/bin/env python3
"""Writes the shell's palette, colors/kemra.pal: one "R G B" line (0..255) per index 0..255.

Layout:
  0..15     the 16 standard colours in BIOS order
  16..31    interface colours of the colour schemes (17 dark window background, 18 selection ...)
  32..95    a 4 x 4 x 4 colour cube for pictures
  96..127   the contrasts of the grey ramp
  128..223  the contrasts of 0..95 (an inverted bar adds 128 to every index)
  224..255  the grey ramp from black to white (textures, shadows, grey pictures)
The papyrus browns sit where the papyrus texture and menus take them (83, 84, 106, 107 and the
specks 179, 180, 203, 204); ListDark is 150. Wherever one side of a pair n, n + 128 is fixed, the
other side is its contrast.

Usage: make_palette.py OUTPUT
"""
import sys

STANDARD = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
    (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85),
    (255, 255, 255),
]
INTERFACE = [
    (48, 52, 72), (176, 176, 188), (96, 136, 208), (224, 224, 232), (64, 64, 96), (200, 208, 224),
    (120, 120, 136), (32, 80, 144), (240, 232, 200), (144, 176, 144), (216, 160, 96), (128, 32, 48),
    (48, 112, 112), (184, 200, 240), (96, 96, 48), (160, 72, 160),
]
# Light paper, its edge and the darker fibres of the papyrus texture.
BROWNS = {83: (150, 104, 56), 84: (120, 80, 40), 106: (214, 186, 138), 107: (236, 214, 170),
          179: (184, 140, 88), 180: (164, 120, 72), 203: (200, 160, 104), 204: (142, 100, 60)}
FIXED_HIGH = {150: (0, 96, 96)}


def grey(i):
    v = round(i * 255 / 31)
    return (v, v, v)


def contrast(c):
    inv = tuple(255 - v for v in c)
    if sum(abs(a - b) for a, b in zip(c, inv)) >= 240:
        return inv
    light = (c[0] * 30 + c[1] * 59 + c[2] * 11) / 100
    if light >= 128:
        return tuple(v // 4 for v in c)
    return tuple(255 - (255 - v) // 4 for v in c)


def build():
    pal = [None] * 256
    for i, c in enumerate(STANDARD):
        pal[i] = c
    for i, c in enumerate(INTERFACE):
        pal[16 + i] = c
    levels = (0, 80, 160, 240)
    for r in range(4):
        for g in range(4):
            for b in range(4):
                pal[32 + r * 16 + g * 4 + b] = (levels[r], levels[g], levels[b])
    for i in range(32):
        pal[224 + i] = grey(i)
    fixed_high = dict(FIXED_HIGH)
    for n, c in BROWNS.items():
        if n >= 128:
            fixed_high[n] = c
        else:
            pal[n] = c
    for n, c in fixed_high.items():
        pal[n] = c
        pal[n - 128] = contrast(c)
    for i in range(96, 128):
        if i not in BROWNS:
            pal[i] = contrast(pal[i + 128])
    for n in range(128, 224):
        if n not in fixed_high:
            pal[n] = contrast(pal[n - 128])
    return pal


def main():
    with open(sys.argv[1], "w", newline="\r\n") as f:
        for r, g, b in build():
            f.write(f"{r} {g} {b}\n")


if __name__ == "__main__":
    main()
