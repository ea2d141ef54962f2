"""A small anti-aliased rasteriser for flat game art, in plain Python.

Shapes are signed distance functions in pixels (negative inside); a pixel's coverage is how far its
centre lies inside the edge, clamped to one pixel, which gives smooth edges without supersampling.
Paint is blended over the picture in order, so later shapes lie on top.
"""
import math
import struct
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def hex_colour(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


# ---------------------------------------------------------------- shapes: (x, y) -> distance

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def rounded_box(x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return d


def segment(ax, ay, bx, by, width):
    """A stroke from a to b with round ends."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = clamp(((x - ax) * dx + (y - ay) * dy) / length2)
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - width / 2
    return d


def polygon(points):
    """Any simple polygon, by the even-odd rule."""
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            t = clamp(((x - ax) * ex + (y - ay) * ey) / ((ex * ex + ey * ey) or 1e-9))
            best = min(best, math.hypot(x - ax - t * ex, y - ay - t * ey))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (by - ay):
                inside = not inside
        return -best if inside else best
    return d


def star(cx, cy, outer, inner, points=5, turn=-math.pi / 2):
    corners = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / points
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(corners)


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


def intersect(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def grown(shape, by):
    return lambda x, y: shape(x, y) - by


def rotated(shape, cx, cy, degrees):
    c, s = math.cos(math.radians(-degrees)), math.sin(math.radians(-degrees))
    return lambda x, y: shape(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c)


# ---------------------------------------------------------------- paint: (x, y) -> rgba

def vertical_gradient(y0, top, y1, bottom):
    return lambda x, y: mix(top, bottom, clamp((y - y0) / ((y1 - y0) or 1)))


def radial_gradient(cx, cy, r, inner, outer):
    return lambda x, y: mix(inner, outer, clamp(math.hypot(x - cx, y - cy) / r))


class Picture:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, shape, paint, box=None, softness=1.0):
        """Blends `paint` (a colour or a function of the pixel) over the picture inside `shape`.
        `box` (x0, y0, x1, y1) limits the pixels looked at; `softness` widens the edge in pixels."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0) - 2), max(0, int(y0) - 2)
        x1, y1 = min(self.width, int(math.ceil(x1)) + 2), min(self.height, int(math.ceil(y1)) + 2)
        solid = None if callable(paint) else paint
        for y in range(y0, y1):
            row = y * self.width
            for x in range(x0, x1):
                cover = clamp(0.5 - shape(x + 0.5, y + 0.5) / softness)
                if cover <= 0.0:
                    continue
                r, g, b, a = solid or paint(x + 0.5, y + 0.5)
                a *= cover
                p = self.pixels[row + x]
                # "over" in straight alpha
                out = a + p[3] * (1 - a)
                if out > 0:
                    p[0] = (r * a + p[0] * p[3] * (1 - a)) / out
                    p[1] = (g * a + p[1] * p[3] * (1 - a)) / out
                    p[2] = (b * a + p[2] * p[3] * (1 - a)) / out
                p[3] = out

    def shadow(self, shape, offset=(0, 6), blur=8.0, alpha=0.35, box=None):
        """A soft dark copy of a shape, below and behind it."""
        ox, oy = offset
        moved = lambda x, y: shape(x - ox, y - oy)
        fade = lambda x, y: (0.0, 0.0, 0.0, alpha * clamp(0.5 - moved(x, y) / blur))
        if box:
            box = (box[0] + ox - blur, box[1] + oy - blur, box[2] + ox + blur, box[3] + oy + blur)
        self.fill(lambda x, y: moved(x, y) - blur, fade, box)

    def save(self, path):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for x in range(self.width):
                r, g, b, a = self.pixels[y * self.width + x]
                rows += bytes(int(round(clamp(c) * 255)) for c in (r, g, b, a))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                    + chunk(b"IEND", b""))
