#!/usr/bin/env python3
"""Draws the program's images as 16-colour BMP and ICO files from the pixel art below.

usage: draw_images.py OUTDIR   (writes buttons.bmp, drives.bmp, kestrel.ico)
"""
import struct
import sys

# The standard 16-colour palette; the letters of the art name its entries.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
INK = {'k': 0, 'm': 1, 'g': 2, 'o': 3, 'n': 4, 'p': 5, 't': 6, '.': 7, 's': 7, 'd': 8,
       'r': 9, 'G': 10, 'y': 11, 'b': 12, 'M': 13, 'c': 14, 'w': 15}

BUTTONS = [
    # 0 a yellow folder
    ["................", "................", "..kkkk..........", ".kyyyyk.........", ".kyyyyykkkkkkk..",
     ".kyyyyyyyyyyyk..", ".kyyyyyyyyyyyk..", ".kyyyyyyyyyyyk..", ".kyyyyyyyyyyyk..", ".kyyyyyyyyyyyk..",
     ".kyyyyyyyyyyyk..", ".kyyyyyyyyyyyk..", ".kkkkkkkkkkkkk..", "................", "................",
     "................"],
    # 1 a green arrow pointing up, with a dot
    ["................", ".......G........", "......GGG.......", ".....GGGGG......", "....GGGGGGG.....",
     "...GGGGGGGGG....", "......GGG.......", "......GGG.......", "......GGG.......", "......GGG.......",
     "......GGG.......", "......GGG.......", "................", ".......kk.......", ".......kk.......",
     "................"],
    # 2 a yellow folder crossed out in red
    ["................", "r..............r", ".rkkkk.......rr.", ".kryyyk.....rk..", ".kyryyykkkkrkk..",
     ".kyyryyyyyryyk..", ".kyyyryyyryyyk..", ".kyyyyryryyyyk..", ".kyyyyyryyyyyk..", ".kyyyyryryyyyk..",
     ".kyyyryyyryyyk..", ".kyyryyyyyryyk..", ".kkrkkkkkkkrkk..", "..r.........r...", ".r...........r..",
     "r.............r."],
    # 3 a cyan box
    ["................", "................", "....kkkkkkkk....", "...kcccccccck...", "..kcccccccccck..",
     "..kkkkkkkkkkkk..", "..kccccccccctk..", "..kccckkkccctk..", "..kccccccccctk..", "..kccccccccctk..",
     "..kccccccccctk..", "..kccccccccctk..", "..kttttttttttk..", "..kkkkkkkkkkkk..", "................",
     "................"],
    # 4 a large blue X
    ["................", ".bb.........bb..", ".bbb.......bbb..", "..bbb.....bbb...", "...bbb...bbb....",
     "....bbb.bbb.....", ".....bbbbb......", "......bbb.......", ".....bbbbb......", "....bbb.bbb.....",
     "...bbb...bbb....", "..bbb.....bbb...", ".bbb.......bbb..", ".bb.........bb..", "................",
     "................"],
    # 5 a grey drive front with a red lamp
    ["................", "................", "................", "................", ".kkkkkkkkkkkkkk.",
     ".kwwwwwwwwwwwdk.", ".kwsssssssssddk.", ".kwsddddddddsdk.", ".kwssssssssssdk.", ".kwssssssssrrdk.",
     ".kwssssssssrrdk.", ".kddddddddddddk.", ".kkkkkkkkkkkkkk.", "................", "................",
     "................"],
    # 6 a white open hand
    ["................", ".....kk.kk......", "....kwwkwwk.kk..", "....kwwkwwkkwwk.", ".kk.kwwkwwkkwwk.",
     "kwwkkwwkwwkkwwk.", "kwwkkwwwwwwwwwk.", ".kwwkwwwwwwwwwk.", ".kwwwwwwwwwwwwk.", "..kwwwwwwwwwwk..",
     "..kwwwwwwwwwwk..", "...kwwwwwwwwk...", "...kwwwwwwwwk...", "....kkkkkkkk....", "................",
     "................"],
    # 7 yellow bars rising to the right with an arrow up
    ["................", "..........G.....", ".........GGG....", "........GGGGG...", "..........G.....",
     "..........G.....", ".......kk.G.....", ".......ky.G.....", ".......ky.......", "....kk.ky.......",
     "....ky.ky.......", "....ky.ky.......", ".kk.ky.ky.......", ".ky.ky.ky.......", ".ky.ky.ky.......",
     "................"],
    # 8 yellow bars falling to the right with an arrow down
    ["................", ".kk.......G.....", ".ky.......G.....", ".ky.......G.....", ".ky.kk....G.....",
     ".ky.ky....G.....", ".ky.ky..GGGGG...", ".ky.ky...GGG....", ".ky.ky.kk.G.....", ".ky.ky.ky.......",
     ".ky.ky.ky.......", ".ky.ky.ky.......", ".ky.ky.ky.......", ".ky.ky.ky.......", ".ky.ky.ky.......",
     "................"],
    # 9 A and Z, one above the other, each followed by a dashed line and a dot
    ["................", "..k.............", ".k.k............", "k...k.kk.kk.kk.k", "kkkkk...........",
     "k...k...........", "k...k...........", "................", "................", "kkkkk...........",
     "...k............", "..k....kk.kk.kk.", ".k.....k.......k", "kkkkk...........", "................",
     "................"],
    # 10 dashed lines followed by .A and .Z
    ["................", "..........k.....", ".........k.k....", "kk.kk.k.k...k...", "........kkkkk...",
     ".......kk...k...", ".......kk...k...", "................", "................", "........kkkkk...",
     "...........k....", "kk.kk.kk..k.....", ".......kk.k.....", ".......kkkkkk...", "................",
     "................"],
    # 11 the letters A, B and C in red, blue and yellow
    ["................", "................", "..r...bbb....yy.", ".r.r..b..b..y..y", "r...r.b..b.y....",
     "r...r.bbb..y....", "rrrrr.b..b.y....", "r...r.b..b.y....", "r...r.b..b..y..y", "r...r.bbb....yy.",
     "................", "................", "................", "................", "................",
     "................"],
    # 12 a ruler beside a written page
    ["................", ".yyy..kkkkkkk...", ".ykyy.kwwwwwkk..", ".yyy..kwkkkwwwk.", ".ykyy.kwwwwwwwk.",
     ".yyy..kwkkkkkwk.", ".ykyy.kwwwwwwwk.", ".yyy..kwkkkkwwk.", ".ykyy.kwwwwwwwk.", ".yyy..kwkkkkkwk.",
     ".ykyy.kwwwwwwwk.", ".yyy..kwkkkwwwk.", ".ykyy.kwwwwwwwk.", ".yyy..kkkkkkkkk.", "................",
     "................"],
    # 13 a blue bucket, partly filled
    ["................", "................", "...kkkkkkkkkk...", "..k..........k..", "..kk........kk..",
     "..k.kkkkkkkk.k..", "..k..........k..", "...k........k...", "...kbbbbbbbbk...", "...kbbbbbbbbk...",
     "....kbbbbbbk....", "....kbbbbbbk....", "....kbbbbbbk....", ".....kkkkkk.....", "................",
     "................"],
    # 14 a grey bar beside a taller blue one, a green plus over it
    ["................", "...........G....", "..........GGG...", "...........G....", "................",
     ".........kkkkk..", "........kbbbbk..", "........kbbbbk..", "..kkkkk.kbbbbk..", "..kdddk.kbbbbk..",
     "..kdddk.kbbbbk..", "..kdddk.kbbbbk..", "..kdddk.kbbbbk..", "..kdddk.kbbbbk..", ".kkkkkkkkkkkkkk.",
     "................"],
]

# Drive types 2..6 and a grayed network plug; each a grey device front, light top-left, dark bottom-right.
DRIVES = [
    # removable: a disk slot with a red lamp
    ["wwwwwwwwwwwwwwwwwwwwwwwd", "wssssssssssssssssssssssd", "wssssssssssssssssssssssd",
     "wsskkkkkkkkkkkkkkksssssd", "wssddddddddddddddwsssrrd", "wsswwwwwwwwwwwwwwwsssrrd",
     "wssssssssssssssssssssssd", "wssssssssssssssssssssssd", "wssssssssssssssssssssssd",
     "wssssssssssssssssssssssd", "wssssssssssssssssssssssd", "dddddddddddddddddddddddd"],
    # fixed: a drive front with lines and a red lamp
    ["wwwwwwwwwwwwwwwwwwwwwwwd", "wssssssssssssssssssssssd", "wsddddddddddddddddsssssd",
     "wssssssssssssssssssssssd", "wsddddddddddddddddsssssd", "wssssssssssssssssssssrrd",
     "wsddddddddddddddddssssrd", "wssssssssssssssssssssssd", "wsddddddddddddddddsssssd",
     "wssssssssssssssssssssssd", "wssssssssssssssssssssssd", "dddddddddddddddddddddddd"],
    # remote: a network plug
    ["wwwwwwwwwwwwwwwwwwwwwwwd", "wssssssssssssssssssssssd", "wssssssskssskssssssssssd",
     "wssssssskssskssssssssssd", "wsssssskkkkkkksssssssssd", "wsssssskbbbbbksssssssssd",
     "wsssssskbbbbbksssssssssd", "wssssssskbbbkssssssssssd", "wsssssssskkksssssssssssd",
     "wkkkkkkkkkkkkkkkkkkkkksd", "wssssssssssssssssssssssd", "dddddddddddddddddddddddd"],
    # CD-ROM: a tray with a disc and a red lamp
    ["wwwwwwwwwwwwwwwwwwwwwwwd", "wssssssssssssssssssssssd", "wssssssccccccsssssssssss",
     "wsssssccccccccsssssssssd", "wssssccccwwccccssssssssd", "wssssccccwwccccssssssrrd",
     "wsssssccccccccsssssssssd", "wssssssccccccssssssssssd", "wskkkkkkkkkkkkkkkkksssss",
     "wssddddddddddddddddssssd", "wssssssssssssssssssssssd", "dddddddddddddddddddddddd"],
    # RAM disk: a memory chip
    ["wwwwwwwwwwwwwwwwwwwwwwwd", "wssssssssssssssssssssssd", "wsssskskskskskskskssssss",
     "wssskkkkkkkkkkkkkkksssss", "wssskgggggggggggggkssssd", "wssskgkkgkkgkkgkkgkssssd",
     "wssskgggggggggggggkssssd", "wssskkkkkkkkkkkkkkksssss", "wsssskskskskskskskssssss",
     "wssssssssssssssssssssssd", "wssssssssssssssssssssssd", "dddddddddddddddddddddddd"],
    # a grayed network plug
    ["wwwwwwwwwwwwwwwwwwwwwwwd", "wssssssssssssssssssssssd", "wssssssswssswssssssssssd",
     "wssssssswssswssssssssssd", "wsssssswwwwwwwsssssssssd", "wsssssswdddddwsssssssssd",
     "wsssssswdddddwsssssssssd", "wssssssswdddwssssssssssd", "wsssssssswwwsssssssssssd",
     "wwwwwwwwwwwwwwwwwwwwwwsd", "wssssssssssssssssssssssd", "dddddddddddddddddddddddd"],
]

# Three yellow squares one above the other, each followed by a blue bar, shorter from top to bottom.
ICON = (["................................"] * 3 +
        ["..kkkkkkk..bbbbbbbbbbbbbbbbbbb.."] + ["..kyyyyyk..bbbbbbbbbbbbbbbbbbb.."] * 5 +
        ["..kkkkkkk..bbbbbbbbbbbbbbbbbbb.."] + ["................................"] * 3 +
        ["..kkkkkkk..bbbbbbbbbbbbb........"] + ["..kyyyyyk..bbbbbbbbbbbbb........"] * 5 +
        ["..kkkkkkk..bbbbbbbbbbbbb........"] + ["................................"] * 3 +
        ["..kkkkkkk..bbbbbbb.............."] + ["..kyyyyyk..bbbbbbb.............."] * 5 +
        ["..kkkkkkk..bbbbbbb.............."] + ["................................"] * 2)


def check(rows, width, height, what):
    if len(rows) != height or any(len(r) != width for r in rows):
        raise SystemExit("draw_images: %s is not %dx%d" % (what, width, height))


def strip(images, width, height):
    for n, rows in enumerate(images):
        check(rows, width, height, "image %d" % n)
    return ["".join(img[y] for img in images) for y in range(height)]


def pixel_rows(rows):
    """4-bit rows, bottom-up, each padded to 4 bytes."""
    out = b""
    for row in reversed(rows):
        nibbles = [INK[c] for c in row]
        if len(nibbles) % 2:
            nibbles.append(0)
        data = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, len(nibbles), 2))
        out += data + b"\0" * (-len(data) % 4)
    return out


def palette_bytes():
    return b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)


def dib(rows, height_factor=1):
    width, height = len(rows[0]), len(rows)
    pixels = pixel_rows(rows)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * height_factor, 1, 4, 0, len(pixels), 0, 0, 16, 0)
    return header + palette_bytes() + pixels


def bmp(rows):
    body = dib(rows)
    return struct.pack("<2sIHHI", b"BM", 14 + len(body), 0, 0, 14 + 40 + 64) + body


def ico(rows):
    # Ground pixels ('.') are transparent: set in the AND mask, black in the colour image.
    colour = [row.replace(".", "k") for row in rows]
    width = len(rows[0])
    mask = b""
    for row in reversed(rows):
        bits = 0
        for x, c in enumerate(row):
            if c == ".":
                bits |= 1 << (width - 1 - x)
        line = bits.to_bytes(width // 8, "big")
        mask += line + b"\0" * (-len(line) % 4)
    image = dib(colour, 2) + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", width, len(rows), 16, 0, 1, 4, len(image), 22) + image


def main():
    out = sys.argv[1]
    check(ICON, 32, 32, "icon")
    with open(out + "/buttons.bmp", "wb") as f:
        f.write(bmp(strip(BUTTONS, 16, 16)))
    with open(out + "/drives.bmp", "wb") as f:
        f.write(bmp(strip(DRIVES, 24, 12)))
    with open(out + "/kestrel.ico", "wb") as f:
        f.write(ico(ICON))


if __name__ == "__main__":
    main()
