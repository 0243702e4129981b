"""Small helpers shared by the art scripts: colours, gradients, shadows and the SVG wrapper.

Every picture of the game is written as an SVG file under assets/images (or assets/gfx_particles);
these scripts only make those files, the build rasterises them.
"""
import math

FONT = "font-family=\"Lato\" font-weight=\"bold\""

# The game's palette: dark slate surfaces, warm gold accents, saturated role colours.
INK = "#10151c"        # outlines
SLATE = "#27313c"
SLATE_DARK = "#161d25"
GOLD = "#f6c343"
GOLD_DARK = "#b9770e"
RED = "#e5453b"
GREEN = "#3fb04f"
BLUE = "#2f86de"
ORANGE = "#f08c1e"
PURPLE = "#8e4fc9"
TEAL = "#1aa79a"
GREY = "#7d8a96"


def hex_to_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_to_hex(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def mix(a, b, t):
    ra, ga, ba = hex_to_rgb(a)
    rb, gb, bb = hex_to_rgb(b)
    return rgb_to_hex(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


def svg(w, h, body, defs="", viewbox=None, aspect=None):
    vb = viewbox or f"0 0 {w} {h}"
    par = f' preserveAspectRatio="{aspect}"' if aspect else ""
    d = f"<defs>{defs}</defs>\n" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{vb}"{par}>\n'
            f"{d}{body}\n</svg>\n")


def lin(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                for o, c, a in [(st + (None,))[:3] for st in stops])
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rad(id_, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                for o, c, a in [(st + (None,))[:3] for st in stops])
    f = (f' fx="{fx}"' if fx is not None else "") + (f' fy="{fy}"' if fy is not None else "")
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}"{f}>{s}</radialGradient>'


def shadow_filter(id_, dx=0, dy=2, blur=2, opacity=0.5):
    return (f'<filter id="{id_}" x="-30%" y="-30%" width="160%" height="160%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/>'
            f'<feOffset dx="{dx}" dy="{dy}" result="b"/>'
            f'<feComponentTransfer><feFuncA type="linear" slope="{opacity}"/></feComponentTransfer>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')


def blur_filter(id_, sd):
    return (f'<filter id="{id_}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{sd}"/></filter>')


def text(x, y, s, size, fill="#fff", anchor="middle", extra=""):
    return (f'<text x="{x}" y="{y}" {FONT} font-size="{size}" fill="{fill}" text-anchor="{anchor}"'
            f' dominant-baseline="central" {extra}>{s}</text>')


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return " ".join(pts)


def gear_path(cx, cy, r_out, r_in, teeth=8, hole=0):
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step
        for da, r in ((-0.30, r_in), (-0.18, r_out), (0.18, r_out), (0.30, r_in)):
            ang = a + da * step * 1.6
            pts.append(f"{cx + r * math.cos(ang):.2f},{cy + r * math.sin(ang):.2f}")
    d = "M " + " L ".join(pts) + " Z"
    if hole:
        d += (f" M {cx + hole} {cy} A {hole} {hole} 0 1 0 {cx - hole} {cy}"
              f" A {hole} {hole} 0 1 0 {cx + hole} {cy} Z")
    return d


def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)
