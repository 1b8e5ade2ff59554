"""Desktop scripts of the 960 x 640 screen played on a wider one.

The taps of a 960 x 640 script move into the centred 960 x 640 area of the wider screen, except
the buttons held to the right edge, which keep their margin there: those are told from a wide
counterpart of the script (a tap moved by the whole extra width there rather than by half of it).
Screenshots are left out, as a player takes none.
"""

POINTER = ("tap", "press", "move", "release", "drag")


def design_width(width, height):
    return 640.0 * width / height if width * 640 >= height * 960 else 960.0


def script_lines(path):
    return [l.split() for l in open(path) if l.strip() and not l.startswith("#")]


def right_edge_points(small_path, wide_path, wide_size=(2340, 1080)):
    """The (x, y) points of small_path that wide_path holds to the right edge."""
    small, wide = script_lines(small_path), script_lines(wide_path)
    if len(small) != len(wide):
        raise ValueError("%s and %s no longer match line for line" % (small_path, wide_path))
    extra = design_width(*wide_size) - 960.0
    points = set()
    for a, b in zip(small, wide):
        if a[0] in POINTER:
            for i in ([1, 3] if a[0] == "drag" else [1]):
                if abs(float(b[i]) - float(a[i]) - extra) < 0.1:
                    points.add((float(a[i]), float(a[i + 1])))
    return points


def widen(small_path, width, height, right_edge, keep_shots=False):
    """The lines of small_path for a width x height screen; right_edge: the points kept at the
    right margin (see right_edge_points)."""
    centre = (design_width(width, height) - 960.0) / 2.0
    lines = []
    for a in script_lines(small_path):
        if a[0] in POINTER:
            for i in ([1, 3] if a[0] == "drag" else [1]):
                edge = (float(a[i]), float(a[i + 1])) in right_edge
                a[i] = "%.2f" % (float(a[i]) + (2 * centre if edge else centre))
        if a[0] == "shot" and not keep_shots:
            continue
        if a[0] == "size":
            a = ["size", "%dx%d" % (width, height)]
        lines.append(" ".join(a))
    return lines
