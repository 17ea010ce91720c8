#!/usr/bin/env python3
"""Draws the application icon MAINICON.xpm, 32 x 32 pixels in 11 colours (transparency included).

The picture: a capital A turned 35 degrees counter-clockwise about the lower-left corner of its cell,
standing on the unturned baseline, on a light rounded square, with a curved arrow that turns
counter-clockwise over the letter's top. Every shape is sampled 8 x 8 times per pixel and each pixel
takes the nearest colour of a fixed palette, so the edges get a few blended shades.

The same shapes, unsampled, make the scalable icon MAINICON.svg, from which the theme icons of
24 pixels and from 48 pixels up are rendered at build time.

The committed MAINICON.xpm and MAINICON.svg are this script's output, unchanged. After changing
the drawing run
    python3 resources/icon/DrawMainIcon.py > resources/icon/MAINICON.xpm
    python3 resources/icon/DrawMainIcon.py --svg > resources/icon/MAINICON.svg
and look at both, the first enlarged, before committing them.
"""
import math

N = 32   # icon size in pixels
SS = 8   # samples per pixel along each axis


def seg_dist(px, py, ax, ay, bx, by):
    """Distance from (px, py) to the segment from (ax, ay) to (bx, by)."""
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def in_triangle(x, y, p, q, r):
    def side(a, b):
        return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0])
    s1, s2, s3 = side(p, q), side(q, r), side(r, p)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def coverage(inside):
    """For every pixel, the fraction of its samples for which inside(x, y) holds."""
    out = [[0.0] * N for _ in range(N)]
    for j in range(N):
        for i in range(N):
            hits = sum(1 for sj in range(SS) for si in range(SS)
                       if inside(i + (si + 0.5) / SS, j + (sj + 0.5) / SS))
            out[j][i] = hits / (SS * SS)
    return out


# Coordinates: pixels, x to the right, y downward, (0, 0) the top-left corner of the icon.

def in_square(x, y, inset=0.0):
    """The rounded square from 1 to 31 with corner radius 5, shrunk by inset."""
    lo, hi, r = 1.0 + inset, 31.0 - inset, 5.0 - inset
    cx = min(max(x, lo + r), hi - r)
    cy = min(max(y, lo + r), hi - r)
    return lo <= x <= hi and lo <= y <= hi and math.hypot(x - cx, y - cy) <= r


# The letter's turned frame: PX, PY is the corner that the letter turns about, u runs along the
# turned baseline and v from the tops of the characters down.
PX, PY = 11.5, 26.5
ANGLE = math.radians(35)
ux, uy = math.cos(ANGLE), -math.sin(ANGLE)
vx, vy = math.sin(ANGLE), math.cos(ANGLE)


def frame(s, t):
    """The point s along the turned baseline and t above it."""
    return PX + s * ux - t * vx, PY + s * uy - t * vy


# Capital A in the turned frame: two legs and a crossbar, drawn as thick strokes.
LETTER_W, LETTER_H, LETTER_S0, STROKE = 11.0, 15.5, 0.5, 1.35
BAR_T = 5.6
apex = frame(LETTER_S0 + LETTER_W / 2, LETTER_H)
foot_l = frame(LETTER_S0 + 0.6, 0.6)
foot_r = frame(LETTER_S0 + LETTER_W - 0.6, 0.6)
bar_inset = (LETTER_W / 2) * BAR_T / LETTER_H
bar_l = frame(LETTER_S0 + bar_inset, BAR_T)
bar_r = frame(LETTER_S0 + LETTER_W - bar_inset, BAR_T)


def in_letter(x, y):
    return (seg_dist(x, y, *foot_l, *apex) <= STROKE
            or seg_dist(x, y, *foot_r, *apex) <= STROKE
            or seg_dist(x, y, *bar_l, *bar_r) <= STROKE * 0.85)


def in_baseline(x, y):
    """The unturned baseline through the turning corner, one pixel high."""
    return seg_dist(x, y, PX - 8.0, PY, 28.0, PY) <= 0.5


# The arrow: an arc about (CX, CY) from angle A0 to A1, counter-clockwise, with its head at A1.
CX, CY, R = 14.0, 17.5, 11.5
A0, A1 = math.radians(-6), math.radians(86)
HEAD_HALF_WIDTH, HEAD_LENGTH = 3.4, 5.0
_bx, _by = CX + R * math.cos(A1), CY - R * math.sin(A1)
_nx, _ny = math.cos(A1), -math.sin(A1)   # outward from the arc's centre
_tx, _ty = -math.sin(A1), -math.cos(A1)  # along the arc, counter-clockwise on the screen
head = ((_bx + HEAD_HALF_WIDTH * _nx, _by + HEAD_HALF_WIDTH * _ny),
        (_bx - HEAD_HALF_WIDTH * _nx, _by - HEAD_HALF_WIDTH * _ny),
        (_bx + HEAD_LENGTH * _tx, _by + HEAD_LENGTH * _ty))


def in_arrow(x, y):
    dx, dy = x - CX, CY - y
    on_arc = A0 <= math.atan2(dy, dx) <= A1 and abs(math.hypot(dx, dy) - R) <= 1.0
    return on_arc or in_triangle(x, y, *head)


BACKGROUND = (0xF6, 0xF2, 0xE4)
BORDER = (0x7A, 0x8C, 0xA3)
INK = (0x1C, 0x2B, 0x4A)
ARROW = (0xE0, 0x4E, 0x1E)
BASELINE = (0xA8, 0xA8, 0xA0)


def mix(a, b, t):
    return tuple(round(a[k] * (1 - t) + b[k] * t) for k in range(3))


# One XPM character per colour; ' ' is transparent.
PALETTE = {
    ' ': None,
    '.': BACKGROUND,
    '#': BORDER,
    '+': mix(BACKGROUND, BORDER, 0.5),
    'X': INK,
    'o': mix(BACKGROUND, INK, 0.68),
    ':': mix(BACKGROUND, INK, 0.35),
    '*': ARROW,
    '=': mix(BACKGROUND, ARROW, 0.5),
    '-': BASELINE,
    '~': mix(BACKGROUND, BASELINE, 0.5),
}


def nearest(colour):
    return min((k for k, v in PALETTE.items() if v is not None),
               key=lambda k: sum((PALETTE[k][m] - colour[m]) ** 2 for m in range(3)))


def main():
    square = coverage(in_square)
    inner = coverage(lambda x, y: in_square(x, y, 1.0))
    letter = coverage(in_letter)
    baseline = coverage(in_baseline)
    arrow = coverage(in_arrow)

    rows = []
    for j in range(N):
        row = ''
        for i in range(N):
            if square[j][i] < 0.5:
                row += ' '
                continue
            # Painted back to front: border, background, baseline, arrow, letter.
            c = mix(BORDER, BACKGROUND, inner[j][i])
            c = mix(c, BASELINE, baseline[j][i])
            c = mix(c, ARROW, arrow[j][i])
            c = mix(c, INK, letter[j][i])
            row += nearest(c)
        rows.append(row)

    print('/* XPM */')
    print('/* Tiltwriter: a letter A turned counter-clockwise, made by DrawMainIcon.py */')
    print('static const char *MAINICON[] = {')
    print('/* columns rows colours chars-per-pixel */')
    print(f'"{N} {N} {len(PALETTE)} 1 ",')
    for k, v in PALETTE.items():
        print(f'"{k} c None",' if v is None else f'"{k} c #{v[0]:02X}{v[1]:02X}{v[2]:02X}",')
    print('/* pixels */')
    for j, r in enumerate(rows):
        print(f'"{r}"' + (',' if j < N - 1 else ''))
    print('};')


def hex_colour(c):
    return f'#{c[0]:02X}{c[1]:02X}{c[2]:02X}'


def svg():
    """The same picture as shapes, in a 32 x 32 view box, painted in the same order."""
    def pt(p):
        return f'{p[0]:.3f} {p[1]:.3f}'

    def arc_point(a):
        return CX + R * math.cos(a), CY - R * math.sin(a)

    print('<?xml version="1.0" encoding="UTF-8"?>')
    print('<!-- Tiltwriter: a letter A turned counter-clockwise, made by DrawMainIcon.py -->')
    print('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">')
    print(f'  <rect x="1" y="1" width="30" height="30" rx="5" fill="{hex_colour(BORDER)}"/>')
    print(f'  <rect x="2" y="2" width="28" height="28" rx="4" fill="{hex_colour(BACKGROUND)}"/>')
    print(f'  <path d="M {pt((PX - 8.0, PY))} L {pt((28.0, PY))}" stroke="{hex_colour(BASELINE)}" '
          'stroke-width="1" stroke-linecap="round" fill="none"/>')
    # Counter-clockwise on the screen, which is SVG's negative sweep.
    print(f'  <path d="M {pt(arc_point(A0))} A {R:.3f} {R:.3f} 0 0 0 {pt(arc_point(A1))}" '
          f'stroke="{hex_colour(ARROW)}" stroke-width="2" fill="none"/>')
    print(f'  <path d="M {pt(head[0])} L {pt(head[1])} L {pt(head[2])} Z" fill="{hex_colour(ARROW)}"/>')
    print(f'  <g stroke="{hex_colour(INK)}" stroke-linecap="round" fill="none">')
    print(f'    <path d="M {pt(foot_l)} L {pt(apex)} L {pt(foot_r)}" stroke-width="{2 * STROKE:.3f}" '
          'stroke-linejoin="round"/>')
    print(f'    <path d="M {pt(bar_l)} L {pt(bar_r)}" stroke-width="{2 * STROKE * 0.85:.3f}"/>')
    print('  </g>')
    print('</svg>')


if __name__ == '__main__':
    import sys
    if sys.argv[1:] == ['--svg']:
        svg()
    else:
        main()
