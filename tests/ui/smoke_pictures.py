"""Checks of the smoke test's screenshots (binary PPM files).

    smoke_pictures.py colours VIEW.ppm
        the view window shows each colour of the picture on at least 100 pixels
    smoke_pictures.py compare SHOWN.ppm EXPECTED.ppm LABEL
        the shown picture equals the top-left part of the expected one
"""
import sys

WANT = {"front": (255, 188, 112), "back": (143, 235, 255), "edge": (0, 0, 0),
        "background": (255, 255, 230)}


def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def colours(path):
    _, _, pixels = read_ppm(path)
    counts = {}
    for i in range(0, len(pixels), 3):
        rgb = tuple(pixels[i:i + 3])
        counts[rgb] = counts.get(rgb, 0) + 1
    missing = [name for name, rgb in WANT.items() if counts.get(rgb, 0) < 100]
    print("smoke: " + ", ".join(f"{n} {counts.get(c, 0)}" for n, c in WANT.items()))
    if missing:
        sys.exit("smoke: the view window lacks " + ", ".join(missing))


def compare(shown_path, expected_path, label):
    sw, sh, shown = read_ppm(shown_path)
    ew, _, expected = read_ppm(expected_path)
    differing = 0
    for y in range(sh):
        a = shown[3 * sw * y:3 * sw * (y + 1)]
        b = expected[3 * ew * y:3 * ew * y + 3 * sw]
        if a != b:
            differing += sum(1 for x in range(sw) if a[3 * x:3 * x + 3] != b[3 * x:3 * x + 3])
    print(f"smoke: {label}: {differing} pixels differ from the renderer's picture")
    if differing:
        sys.exit(1)


if __name__ == "__main__":
    if sys.argv[1:2] == ["colours"]:
        colours(sys.argv[2])
    else:
        compare(*sys.argv[2:5])
