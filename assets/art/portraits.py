"""The wrestler portrait layers.

Every layer is drawn in the portrait's own 280 x 280 units (origin top left, centre at 140, 140):
- WrestlerBody1-12, Eyes1, EyesClosed, Mouth1: full-colour, 280 x 280, drawn over each other.
- Pants1-3: opaque grey masks 850 x 1100 stretched over the whole portrait.
- Hair1-16: masks 400 x 608 stretched over an area as big as the portrait whose centre stands
  0.3 of the portrait above the portrait's centre, so they reach from 84 units above its top down
  to 196 units.
- FacialMask1-10: masks 400 x 608 stretched over the portrait's own square and cut to the middle
  180 x 200, so beards stay within 52..228 across and 42..238 down.
Masks are white where the tint shows, black where it does not; greys let the layer below through,
which gives hair and beards their strands.
"""
import math
import random

from svgkit import svg, lin, rad, blur_filter, mix, darken, lighten, INK

CX = 140
OUT = {}

# Skin tones: base, shadow, light, line.
TONES = [
    ("#f2c7a1", "#d79d76", "#ffe4cd", "#9a5a3b"),
    ("#d99d6d", "#b7784b", "#efc197", "#7a4425"),
    ("#ae7148", "#88512e", "#ca9168", "#552c14"),
    ("#774a2f", "#57321f", "#976a4c", "#2f170a"),
]

# Builds: shoulder reach, arm thickness, neck, chest, waist and hip half-widths, shoulder line, jaw.
# Below the chest every build is at least as wide as the pants, so the pants never hang in the air;
# the heavyweight's belly and hips show past them.
BUILDS = [
    dict(S=86, A=25, N=23, C=60, W=57, Hp=61, sh=164, jaw=18, name="lean"),
    dict(S=102, A=32, N=30, C=64, W=57, Hp=62, sh=158, jaw=25, name="standard"),
    dict(S=118, A=41, N=39, C=70, W=66, Hp=68, sh=152, jaw=32, name="bulky"),
]

EYE_Y = 88
EYE_DX = 22
MOUTH_Y = 124


def mirror_x(x):
    return 2 * CX - x


def sym_path(points_left, close=True):
    """A path given by its left half as a list of ('M'|'L'|'C', coords); the right half mirrors it."""
    out = []
    for cmd, *xy in points_left:
        out.append(cmd + " " + " ".join(f"{v:.2f}" for v in xy))
    rev = []
    # walk the left half backwards, mirrored, to come back up the right side
    segs = list(points_left)
    prev_end = segs[-1][1:][-2:]
    for i in range(len(segs) - 1, 0, -1):
        cmd, *xy = segs[i]
        start = segs[i - 1][1:][-2:]
        if cmd == "C":
            c1x, c1y, c2x, c2y, ex, ey = xy
            rev.append("C " + " ".join(f"{v:.2f}" for v in (mirror_x(c2x), c2y, mirror_x(c1x), c1y, mirror_x(start[0]), start[1])))
        else:
            rev.append(f"L {mirror_x(start[0]):.2f} {start[1]:.2f}")
    d = " ".join(out)
    ex, ey = prev_end
    d += f" L {mirror_x(ex):.2f} {ey:.2f} " + " ".join(rev)
    return d + (" Z" if close else "")


def head_path(jaw):
    return sym_path([
        ("M", CX, 24),
        ("C", 112, 24, 90, 44, 90, 74),
        ("C", 90, 92, 91, 104, 94, 114),
        ("C", 98, 127, CX - jaw - 8, 135, CX - jaw, 141),
        ("C", CX - jaw * 0.5, 146.5, CX - 6, 147.5, CX, 147.5),
    ])


def torso_path(b):
    N, S, C, sh = b["N"], b["S"], b["C"], b["sh"]
    return sym_path([
        ("M", CX, 120),
        ("L", CX - N, 120),
        ("L", CX - N, 146),
        ("C", CX - N - 12, 153, CX - S + 30, sh - 2, CX - S + 14, sh + 3),
        ("C", CX - S + 6, sh + 6, CX - C - 2, sh + 18, CX - C, 190),
        ("C", CX - C + 2, 206, CX - b["W"], 214, CX - b["W"], 230),
        ("C", CX - b["W"] - 1, 246, CX - b["Hp"] + 1, 260, CX - b["Hp"], 281),
        ("L", CX, 281),
    ])


def arm(side, b, tone):
    """One arm hanging beside the body, from the deltoid down past the bottom edge."""
    base, shadow, light, line = tone
    S, A, C, sh = b["S"], b["A"], b["C"], b["sh"]
    x0 = CX - S  # outer edge at the shoulder, on the picture's left
    pts = [
        ("M", CX - S + 16, sh + 2),
        ("C", x0 + 4, sh + 2, x0 - 3, sh + 16, x0 - 3, sh + 34),          # deltoid cap
        ("C", x0 - 4, 204, x0 - 1, 222, x0 + 3, 238),                  # upper arm
        ("C", x0 + 5, 252, x0 + 6, 268, x0 + 8, 284),                  # forearm
        ("L", x0 + A + 8, 284),
        ("C", x0 + A + 7, 266, x0 + A + 4, 252, x0 + A + 4, 240),        # inner forearm
        ("C", x0 + A + 3, 226, x0 + A + 4, 210, CX - C - 1, 192),        # biceps to the armpit
        ("C", CX - C - 3, 180, CX - S + 30, sh + 6, CX - S + 16, sh + 2),  # front of the deltoid
    ]
    d = " ".join(c + " " + " ".join(f"{v:.1f}" for v in xy) for c, *xy in pts) + " Z"
    lines = (f'<path d="M {x0 + 2} {sh + 36} C {x0 + 10} {sh + 40} {x0 + A * 0.7} {sh + 38} {CX - C - 2} {sh + 30}" fill="none" stroke="{shadow}" stroke-width="3" stroke-linecap="round"/>'
             f'<path d="M {x0 + A * 0.55} {sh + 46} C {x0 + A * 0.5} 212 {x0 + A * 0.55} 226 {x0 + A * 0.7} 234" fill="none" stroke="{shadow}" stroke-width="2.5" stroke-linecap="round" opacity="0.8"/>'
             f'<path d="M {x0 + 6} 238 C {x0 + A * 0.4} 242 {x0 + A * 0.7} 242 {x0 + A + 2} 238" fill="none" stroke="{line}" stroke-width="2" stroke-linecap="round" opacity="0.45"/>'
             f'<path d="M {x0 + A * 0.35} {sh + 14} C {x0 + A * 0.45} {sh + 8} {x0 + A * 0.7} {sh + 8} {x0 + A * 0.85} {sh + 12}" fill="none" stroke="{light}" stroke-width="4" stroke-linecap="round" opacity="0.7"/>'
             f'<path d="M {x0 + A * 0.75} {sh + 52} C {x0 + A * 0.78} 214 {x0 + A * 0.8} 224 {x0 + A * 0.82} 230" fill="none" stroke="{light}" stroke-width="3.5" stroke-linecap="round" opacity="0.55"/>')
    shape = (f'<path d="{d}" fill="url(#arm)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>' + lines)
    if side == "L":
        return shape
    return f'<g transform="translate(280,0) scale(-1,1)">{shape}</g>'


BROWS = [
    # flat and heavy
    lambda: "M 103 76 C 110 71 122 71 131 74 L 131 79 C 122 77 111 77 104 80 Z",
    # angry: the inner ends pulled down
    lambda: "M 102 72 C 112 70 124 73 132 79 L 130 83 C 122 79 111 77 103 77 Z",
    # arched
    lambda: "M 102 79 C 108 70 122 68 131 75 L 130 79 C 121 74 110 75 104 81 Z",
    # thick and straight
    lambda: "M 101 74 L 132 74 C 134 77 133 80 131 81 L 102 81 C 100 79 100 76 101 74 Z",
]


def brow_pair(kind, colour):
    d = BROWS[kind]()
    return (f'<path d="{d}" fill="{colour}"/>'
            f'<path d="{d}" fill="{colour}" transform="translate(280,0) scale(-1,1)"/>')


def nose(kind, tone):
    base, shadow, light, line = tone
    if kind == 0:   # straight
        return (f'<path d="M 136 92 C 135 100 131 106 130 111 C 132 115 137 115 140 114 C 143 115 148 115 150 111" fill="none" stroke="{line}" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round" opacity="0.75"/>'
                f'<ellipse cx="141" cy="107" rx="4" ry="3" fill="{light}" opacity="0.8"/>')
    if kind == 1:   # broad
        return (f'<path d="M 129 107 C 126 113 131 117 135 115 C 137 118 143 118 145 115 C 149 117 154 113 151 107" fill="{shadow}" stroke="{line}" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round" opacity="0.8"/>'
                f'<path d="M 135 94 C 134 100 133 104 133 107" fill="none" stroke="{line}" stroke-width="2" stroke-linecap="round" opacity="0.5"/>'
                f'<ellipse cx="140" cy="108" rx="6" ry="4" fill="{light}" opacity="0.75"/>')
    # broken: a bump and a crooked line
    return (f'<path d="M 137 91 C 134 96 138 99 135 104 C 133 108 131 110 132 112 C 134 115 138 115 141 114 C 144 115 147 114 149 111" fill="none" stroke="{line}" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round" opacity="0.75"/>'
            f'<ellipse cx="140" cy="107" rx="4.5" ry="3" fill="{light}" opacity="0.8"/>'
            f'<path d="M 133 99 L 139 97" stroke="{line}" stroke-width="1.6" opacity="0.5" stroke-linecap="round"/>')


def body(n):
    """WrestlerBody n: builds cycle every body, skin tones every three."""
    b = BUILDS[(n - 1) % 3]
    tone_i = (n - 1) // 3
    tone = TONES[tone_i]
    base, shadow, light, line = tone
    brow_kind = (tone_i + (n - 1)) % 4
    nose_kind = (n + tone_i) % 3
    brow_colour = mix(line, "#1a100a", 0.5)
    defs = (lin("skin", [(0, shadow), (0.22, base), (0.42, light), (0.6, base), (1, shadow)], x2=1, y2=0) +
            rad("face", [(0, light), (0.55, base), (1, shadow)], cx=0.45, cy=0.4, r=0.65) +
            lin("arm", [(0, shadow), (0.3, base), (0.62, light), (0.85, base), (1, shadow)], x2=1, y2=0) +
            lin("neck", [(0, darken(shadow, 0.08)), (1, base)]) + blur_filter("soft", 1.4))
    N, C, jaw = b["N"], b["C"], b["jaw"]
    parts = []
    parts.append(f'<path d="{torso_path(b)}" fill="url(#skin)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    # shadow under the chin on the neck, collarbones, pecs and abs
    parts.append(f'<path d="M {CX - N} 128 L {CX + N} 128 L {CX + N} 150 C {CX + N * 0.4} 160 {CX - N * 0.4} 160 {CX - N} 150 Z" fill="{shadow}" opacity="0.85"/>')
    parts.append(f'<path d="M {CX - N + 4} 150 L {CX - N + 8} 162 M {CX + N - 4} 150 L {CX + N - 8} 162" stroke="{line}" stroke-width="2" opacity="0.35" stroke-linecap="round"/>')
    parts.append(f'<path d="M {CX - 8} 170 C {CX - 24} 165 {CX - 42} 166 {CX - 58} 172 M {CX + 8} 170 C {CX + 24} 165 {CX + 42} 166 {CX + 58} 172" fill="none" stroke="{line}" stroke-width="2" opacity="0.35" stroke-linecap="round"/>')
    pec_w = C - 6
    for sgn in (-1, 1):
        x_out = CX + sgn * pec_w
        parts.append(f'<path d="M {CX + sgn * 3} 178 C {CX + sgn * 20} 174 {x_out - sgn * 6} 176 {x_out} 186 C {x_out + sgn * 1} 198 {CX + sgn * (pec_w - 14)} 209 {CX + sgn * 18} 209 C {CX + sgn * 8} 209 {CX + sgn * 3} 204 {CX + sgn * 3} 196 Z" fill="{light}" opacity="0.35"/>')
        parts.append(f'<path d="M {x_out} 188 C {x_out} 200 {CX + sgn * (pec_w - 14)} 210 {CX + sgn * 16} 210 C {CX + sgn * 8} 210 {CX + sgn * 4} 207 {CX + sgn * 3} 202" fill="none" stroke="{shadow}" stroke-width="4" stroke-linecap="round"/>')
        parts.append(f'<path d="M {x_out} 188 C {x_out} 200 {CX + sgn * (pec_w - 14)} 210 {CX + sgn * 16} 210" fill="none" stroke="{line}" stroke-width="1.6" stroke-linecap="round" opacity="0.6"/>')
        for y in (220, 233, 246):
            parts.append(f'<path d="M {CX + sgn * 5} {y} C {CX + sgn * 12} {y + 2} {CX + sgn * 20} {y + 1} {CX + sgn * 26} {y - 2}" fill="none" stroke="{shadow}" stroke-width="3" stroke-linecap="round" opacity="0.8"/>')
    parts.append(f'<path d="M {CX} 184 L {CX} 258" stroke="{shadow}" stroke-width="2.5" opacity="0.8"/>')
    if b["name"] == "bulky":
        # a heavyweight's belly over the belt
        parts.append(f'<path d="M {CX - 58} 214 C {CX - 66} 236 {CX - 50} 248 {CX} 248 C {CX + 50} 248 {CX + 66} 236 {CX + 58} 214" fill="{light}" opacity="0.3"/>')
        parts.append(f'<path d="M {CX - 52} 240 C {CX - 30} 252 {CX + 30} 252 {CX + 52} 240" fill="none" stroke="{shadow}" stroke-width="4" stroke-linecap="round"/>')
        parts.append(f'<ellipse cx="{CX}" cy="232" rx="2.5" ry="3.5" fill="{line}" opacity="0.6"/>')
        parts.append(f'<path d="M {CX - 16} 146 C {CX - 6} 152 {CX + 6} 152 {CX + 16} 146" fill="none" stroke="{shadow}" stroke-width="2.5" stroke-linecap="round" opacity="0.8"/>')
    if b["name"] == "lean":
        # ribs and hollow cheeks
        for y in (196, 204, 212):
            for sgn in (-1, 1):
                parts.append(f'<path d="M {CX + sgn * 36} {y} C {CX + sgn * 44} {y + 2} {CX + sgn * 50} {y + 6} {CX + sgn * 54} {y + 12}" fill="none" stroke="{shadow}" stroke-width="2" stroke-linecap="round" opacity="0.7"/>')
    parts.append(arm("L", b, tone))
    parts.append(arm("R", b, tone))
    # ears, head, face shading
    for sgn in (-1, 1):
        ex = CX + sgn * 50
        parts.append(f'<ellipse cx="{ex}" cy="98" rx="9" ry="14" fill="{base}" stroke="{INK}" stroke-width="3"/>')
        parts.append(f'<path d="M {ex + sgn * 2} 90 C {ex + sgn * 6} 94 {ex + sgn * 5} 104 {ex + sgn * 1} 107" fill="none" stroke="{line}" stroke-width="2" opacity="0.6" stroke-linecap="round"/>')
    hp = head_path(jaw)
    parts.append(f'<path d="{hp}" fill="url(#face)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    # eye sockets, cheek and jaw shading so the shared eyes and mouth sit in the face
    for sgn in (-1, 1):
        x = CX + sgn * EYE_DX
        parts.append(f'<ellipse cx="{x}" cy="{EYE_Y - 1}" rx="15" ry="9" fill="{shadow}" opacity="0.55" filter="url(#soft)"/>')
        parts.append(f'<path d="M {CX + sgn * 40} 104 C {CX + sgn * 36} 118 {CX + sgn * (jaw + 6)} 132 {CX + sgn * (jaw - 2)} 138" fill="none" stroke="{shadow}" stroke-width="4" stroke-linecap="round" opacity="0.6"/>')
    parts.append(f'<ellipse cx="{CX}" cy="138" rx="{jaw * 0.55}" ry="4" fill="{light}" opacity="0.5"/>')
    parts.append(f'<path d="M {CX - 11} 134 C {CX - 4} 137 {CX + 4} 137 {CX + 11} 134" fill="none" stroke="{shadow}" stroke-width="2.5" stroke-linecap="round" opacity="0.7"/>')
    if b["name"] == "lean":
        for sgn in (-1, 1):
            parts.append(f'<path d="M {CX + sgn * 34} 106 C {CX + sgn * 31} 114 {CX + sgn * 30} 120 {CX + sgn * 31} 126" fill="none" stroke="{shadow}" stroke-width="3" stroke-linecap="round" opacity="0.6"/>')
    parts.append(nose(nose_kind, tone))
    parts.append(brow_pair(brow_kind, brow_colour))
    # a little character: an old scar on some, a cauliflower-ear bump on others
    if n in (5, 11):
        parts.append(f'<path d="M 160 68 L 168 84 M 161 74 L 166 72 M 163 79 L 168 77" stroke="{mix(base, "#ffffff", 0.35)}" stroke-width="2.2" stroke-linecap="round"/>')
    if n in (3, 9):
        parts.append(f'<circle cx="{CX - 52}" cy="94" r="4" fill="{shadow}"/>')
    return svg(280, 280, "\n".join(parts), defs)


for i in range(1, 13):
    OUT[f"WrestlerBody{i}"] = body(i)


def eyes_open():
    parts = []
    defs = rad("iris", [(0, "#6b4a2e"), (0.7, "#3b2615"), (1, "#1c120a")], cx=0.45, cy=0.4, r=0.6)
    for sgn in (-1, 1):
        x = CX + sgn * EYE_DX
        y = EYE_Y
        outer = x + sgn * 12
        inner = x - sgn * 11
        lid = f"M {inner} {y + 1} C {inner + sgn * 5} {y - 7} {outer - sgn * 6} {y - 8} {outer} {y - 1}"
        almond = lid + f" C {outer - sgn * 6} {y + 6} {inner + sgn * 5} {y + 7} {inner} {y + 1} Z"
        parts.append(f'<path d="{almond}" fill="#fbfaf7"/>')
        parts.append(f'<clipPath id="c{sgn + 1}"><path d="{almond}"/></clipPath>')
        parts.append(f'<g clip-path="url(#c{sgn + 1})"><circle cx="{x + sgn * 0.5}" cy="{y}" r="6.2" fill="url(#iris)"/>'
                     f'<circle cx="{x + sgn * 0.5}" cy="{y}" r="2.8" fill="#0a0604"/>'
                     f'<path d="{lid} L {outer} {y - 12} L {inner} {y - 12} Z" fill="#000" opacity="0.0"/>'
                     f'<path d="M {inner} {y - 2} C {inner + sgn * 6} {y - 5} {outer - sgn * 6} {y - 6} {outer} {y - 2}" fill="none" stroke="#000" stroke-opacity="0.18" stroke-width="3"/></g>')
        parts.append(f'<circle cx="{x + sgn * 0.5 - 2}" cy="{y - 2}" r="1.6" fill="#ffffff"/>')
        parts.append(f'<path d="{lid}" fill="none" stroke="#1a0f08" stroke-width="2.8" stroke-linecap="round"/>')
        parts.append(f'<path d="M {outer - sgn * 5} {y + 4.5} C {outer - sgn * 8} {y + 6} {inner + sgn * 8} {y + 6} {inner + sgn * 4} {y + 4}" fill="none" stroke="#1a0f08" stroke-opacity="0.4" stroke-width="1.2" stroke-linecap="round"/>')
    return svg(280, 280, "\n".join(parts), defs)


def eyes_closed():
    parts = []
    for sgn in (-1, 1):
        x = CX + sgn * EYE_DX
        y = EYE_Y
        outer = x + sgn * 12
        inner = x - sgn * 11
        parts.append(f'<path d="M {inner} {y - 1} C {inner + sgn * 5} {y - 7} {outer - sgn * 6} {y - 8} {outer} {y - 2} '
                     f'C {outer - sgn * 6} {y + 2} {inner + sgn * 5} {y + 3} {inner} {y - 1} Z" fill="#000" opacity="0.12"/>')
        parts.append(f'<path d="M {inner} {y} C {inner + sgn * 6} {y + 5} {outer - sgn * 6} {y + 5} {outer} {y - 1}" fill="none" stroke="#1a0f08" stroke-width="2.8" stroke-linecap="round"/>')
        for t in (0.35, 0.6, 0.85):
            lx = inner + (outer - inner) * t
            parts.append(f'<path d="M {lx} {y + 3.6 - abs(t - 0.5) * 4} l {sgn * 1.5} 3" stroke="#1a0f08" stroke-width="1.4" stroke-linecap="round"/>')
    return svg(280, 280, "\n".join(parts))


def mouth():
    # a confident, slightly lopsided smirk; tones of the lips come from the skin beneath
    y = MOUTH_Y
    parts = [
        f'<path d="M 124 {y} C 131 {y + 3} 145 {y + 2} 157 {y - 3}" fill="none" stroke="#3a1610" stroke-width="3.2" stroke-linecap="round"/>',
        f'<path d="M 155 {y - 4.5} L 159 {y - 2}" stroke="#3a1610" stroke-width="2.2" stroke-linecap="round"/>',
        f'<path d="M 130 {y + 5} C 136 {y + 9} 146 {y + 8} 151 {y + 4}" fill="none" stroke="#5a1f14" stroke-opacity="0.35" stroke-width="3" stroke-linecap="round"/>',
        f'<path d="M 133 {y + 6.5} C 138 {y + 8} 144 {y + 8} 148 {y + 6}" fill="none" stroke="#ffffff" stroke-opacity="0.28" stroke-width="1.6" stroke-linecap="round"/>',
    ]
    return svg(280, 280, "\n".join(parts))


OUT["Eyes1"] = eyes_open()
OUT["EyesClosed"] = eyes_closed()
OUT["Mouth1"] = mouth()


# ------------------------------------------------------------------ masks

def mask(w, h, viewbox, content, texture=""):
    return svg(w, h, f'<rect x="-1000" y="-1000" width="3000" height="3000" fill="#000"/>'
                      f'<g fill="#fff">{content}</g>{texture}', viewbox=viewbox, aspect="none")


def pants_mask(content):
    return mask(850, 1100, "0 0 280 280", content)


LEGS = f"L {CX - 61} 262 C {CX - 48} 266 {CX - 36} 272 {CX - 30} 282 L {CX + 30} 282 C {CX + 36} 272 {CX + 48} 266 {CX + 61} 262"

# 1: wrestling briefs that sit on the hips
OUT["Pants1"] = pants_mask(
    f'<path d="M {CX - 57} 229 C {CX - 30} 233 {CX + 30} 233 {CX + 57} 229 L {CX + 58} 246 L {CX + 61} 262 '
    f'C {CX + 48} 266 {CX + 36} 272 {CX + 30} 282 L {CX - 30} 282 C {CX - 36} 272 {CX - 48} 266 {CX - 61} 262 L {CX - 58} 246 Z"/>')


def singlet(left=True, right=True):
    # the torso part stays inside the slimmest chest so no build shows it over his arms
    top_l = f"M {CX - 46} 158 C {CX - 44} 152 {CX - 33} 152 {CX - 30} 158" if left else ""
    d = []
    if left and right:
        d = (f"M {CX - 30} 157 C {CX - 26} 176 {CX - 16} 196 {CX} 198 C {CX + 16} 196 {CX + 26} 176 {CX + 30} 157 "
             f"C {CX + 33} 152 {CX + 44} 152 {CX + 46} 158 C {CX + 50} 172 {CX + 56} 184 {CX + 57} 196 "
             f"L {CX + 56} 230 L {CX + 58} 246 L {CX + 61} 262 C {CX + 48} 266 {CX + 36} 272 {CX + 30} 282 "
             f"L {CX - 30} 282 C {CX - 36} 272 {CX - 48} 266 {CX - 61} 262 L {CX - 58} 246 L {CX - 56} 230 "
             f"L {CX - 57} 196 C {CX - 56} 184 {CX - 50} 172 {CX - 46} 158 C {CX - 44} 152 {CX - 33} 152 {CX - 30} 157 Z")
    else:
        # one strap over his right shoulder (the picture's left), the neckline running down to the other armpit
        d = (f"M {CX - 30} 157 C {CX - 20} 180 {CX + 20} 196 {CX + 56} 196 "
             f"L {CX + 56} 230 L {CX + 58} 246 L {CX + 61} 262 C {CX + 48} 266 {CX + 36} 272 {CX + 30} 282 "
             f"L {CX - 30} 282 C {CX - 36} 272 {CX - 48} 266 {CX - 61} 262 L {CX - 58} 246 L {CX - 56} 230 "
             f"L {CX - 57} 196 C {CX - 56} 184 {CX - 50} 172 {CX - 46} 158 C {CX - 44} 152 {CX - 33} 152 {CX - 30} 157 Z")
    return f'<path d="{d}"/>'


# 2: a full singlet with two straps; 3: a one-strap singlet
OUT["Pants2"] = pants_mask(singlet())
OUT["Pants3"] = pants_mask(singlet(left=True, right=False))


def hair_mask(content, strands=""):
    return mask(400, 608, "0 -84 280 280", content, strands)


def beard_mask(content, strands=""):
    return mask(400, 608, "0 0 280 280", content, strands)


def strand_lines(paths, grey="#000", opacity=0.28, width=1.6):
    return "".join(f'<path d="{p}" fill="none" stroke="{grey}" stroke-opacity="{opacity}" stroke-width="{width}" stroke-linecap="round"/>'
                   for p in paths)


# The scalp: the cranium of every body is a circle about (140, 74) with radius 50, the ears stand
# at 50 either side between 84 and 112; hair passes above them and comes down in front of them
# as sideburns, so the ears always show.
SIDES_R = f"C {CX + 50} {{t11}} {CX + 56} 56 {CX + 52} 80 L {CX + 48} 84 L {CX + 47} 95 L {CX + 43} 95 C {CX + 43} 80 {CX + 42} 70 {CX + 38} {{f4}}"
SIDES_L = f"C {CX - 42} 70 {CX - 43} 80 {CX - 43} 95 L {CX - 47} 95 L {CX - 48} 84 L {CX - 52} 80 C {CX - 56} 56 {CX - 50} {{t11}}"


def cap(top=19, fringe=58):
    return (f"M {CX} {top} " + SIDES_R.format(t11=top + 11, f4=fringe + 4) +
            f" C {CX + 20} {fringe - 2} {CX - 20} {fringe - 2} {CX - 38} {fringe + 4} " +
            SIDES_L.format(t11=top + 11) + f" {CX} {top} Z")


def spikes(n, base_y, height, x0, x1, jitter=0.0, seed=1):
    rnd = random.Random(seed)
    pts = [f"{x0} {base_y + 10}"]
    for i in range(n):
        xa = x0 + (x1 - x0) * i / n
        xb = x0 + (x1 - x0) * (i + 0.5) / n
        t = (xb - CX) / ((x1 - x0) / 2)
        hgt = height * (1 - 0.45 * t * t) * (1 + jitter * (rnd.random() - 0.5))
        pts.append(f"{xa} {base_y}")
        pts.append(f"{xb + (t * 6)} {base_y - hgt}")
    pts.append(f"{x1} {base_y}")
    pts.append(f"{x1} {base_y + 10}")
    return "M " + " L ".join(pts) + " Z"


def curl_marks(rnd, n, x0, x1, y0, y1):
    # short open arcs: read as curls without punching holes in the hair
    out = []
    for _ in range(n):
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        r = rnd.uniform(2.5, 4.5)
        a = rnd.uniform(0, 360)
        x2, y2 = x + r * math.cos(math.radians(a + 200)), y + r * math.sin(math.radians(a + 200))
        xs, ys = x + r * math.cos(math.radians(a)), y + r * math.sin(math.radians(a))
        out.append(f'<path d="M {xs:.1f} {ys:.1f} A {r:.1f} {r:.1f} 0 0 1 {x2:.1f} {y2:.1f}" fill="none" stroke="#000" stroke-opacity="0.18" stroke-width="1.4" stroke-linecap="round"/>')
    return "".join(out)


def hair_styles():
    s = {}
    # 1 crew cut
    s[1] = (f'<path d="{cap(19, 58)}"/>', strand_lines([f"M {CX + x} 30 q 2 14 0 26" for x in range(-30, 34, 8)]))
    # 2 flat top
    s[2] = (f'<path d="{cap(22, 58)}"/><path d="M {CX - 49} 50 C {CX - 50} 40 {CX - 47} 30 {CX - 44} 24 L {CX - 44} 4 L {CX + 44} 4 '
            f'L {CX + 44} 24 C {CX + 47} 30 {CX + 50} 40 {CX + 49} 50 Z"/>',
            strand_lines([f"M {CX + x} 8 L {CX + x} 48" for x in range(-36, 40, 9)], opacity=0.22))
    # 3 mohawk over shaved sides
    s[3] = (f'<path d="{cap(20, 60)}" opacity="0.3"/>'
            f'<path d="M {CX - 13} 62 C {CX - 16} 40 {CX - 18} 10 {CX - 10} -14 L {CX - 4} 2 L {CX} -24 L {CX + 5} 0 L {CX + 11} -16 '
            f'C {CX + 18} 10 {CX + 16} 40 {CX + 13} 62 Z"/>',
            strand_lines([f"M {CX + x} 58 L {CX + x * 0.6} -6" for x in (-8, 0, 8)]))
    # 4 spiky
    s[4] = (f'<path d="{cap(22, 58)}"/><path d="{spikes(8, 34, 26, CX - 54, CX + 54, 0.5, 4)}"/>', "")
    # 5 long and straight, parted in the middle, down to the shoulders
    s[5] = (f'<path d="M {CX - 2} 21 C {CX - 40} 22 {CX - 58} 52 {CX - 58} 92 L {CX - 64} 170 C {CX - 56} 176 {CX - 48} 176 {CX - 42} 170 '
            f'L {CX - 44} 96 C {CX - 44} 78 {CX - 34} 62 {CX - 2} 56 Z"/>'
            f'<path d="M {CX + 2} 21 C {CX + 40} 22 {CX + 58} 52 {CX + 58} 92 L {CX + 64} 170 C {CX + 56} 176 {CX + 48} 176 {CX + 42} 170 '
            f'L {CX + 44} 96 C {CX + 44} 78 {CX + 34} 62 {CX + 2} 56 Z"/>',
            strand_lines([f"M {CX - 20 - i * 6} 30 C {CX - 40 - i * 4} 50 {CX - 50 - i * 2} 100 {CX - 52 - i * 2} 168" for i in range(3)] +
                         [f"M {CX + 20 + i * 6} 30 C {CX + 40 + i * 4} 50 {CX + 50 + i * 2} 100 {CX + 52 + i * 2} 168" for i in range(3)]))
    # 6 mullet: short on top, long at the back and sides
    s[6] = (f'<path d="{cap(20, 56)}"/>'
            f'<path d="M {CX - 53} 92 C {CX - 60} 120 {CX - 62} 146 {CX - 56} 164 C {CX - 46} 160 {CX - 40} 150 {CX - 38} 140 L {CX - 46} 96 Z"/>'
            f'<path d="M {CX + 53} 92 C {CX + 60} 120 {CX + 62} 146 {CX + 56} 164 C {CX + 46} 160 {CX + 40} 150 {CX + 38} 140 L {CX + 46} 96 Z"/>',
            strand_lines([f"M {CX - 54} 110 C {CX - 56} 130 {CX - 54} 150 {CX - 52} 160", f"M {CX + 54} 110 C {CX + 56} 130 {CX + 54} 150 {CX + 52} 160"]))
    # 7 afro
    rnd = random.Random(7)
    bumps = "".join(f'<circle cx="{CX + 70 * math.cos(a):.1f}" cy="{54 + 58 * math.sin(a):.1f}" r="{rnd.uniform(12, 17):.1f}"/>'
                    for a in [math.radians(d) for d in range(-200, 25, 16)])
    s[7] = (f'<clipPath id="noface"><path d="M -100 -100 L 400 -100 L 400 400 L -100 400 Z M {CX - 44} 110 L {CX - 42} 76 '
            f'C {CX - 36} 64 {CX - 20} 58 {CX} 58 C {CX + 20} 58 {CX + 36} 64 {CX + 42} 76 L {CX + 44} 110 Z" clip-rule="evenodd"/></clipPath>'
            f'<g clip-path="url(#noface)"><ellipse cx="{CX}" cy="54" rx="72" ry="60"/>{bumps}'
            f'<path d="M {CX - 68} 80 L {CX - 50} 112 L {CX - 44} 112 L {CX - 44} 80 Z M {CX + 68} 80 L {CX + 50} 112 L {CX + 44} 112 L {CX + 44} 80 Z"/></g>',
            curl_marks(rnd, 40, CX - 60, CX + 60, -2, 52))
    # 8 pompadour: a big swept-up quiff at the front
    s[8] = (f'<path d="{cap(20, 58)}"/>'
            f'<path d="M {CX - 44} 62 C {CX - 56} 30 {CX - 30} 2 {CX + 6} 4 C {CX + 40} 6 {CX + 58} 24 {CX + 46} 52 '
            f'C {CX + 30} 40 {CX + 4} 42 {CX - 14} 56 C {CX - 24} 62 {CX - 34} 64 {CX - 44} 62 Z"/>',
            strand_lines([f"M {CX - 36 + i * 10} 56 C {CX - 40 + i * 10} 30 {CX - 10 + i * 8} 12 {CX + 20 + i * 6} 12" for i in range(5)]))
    # 9 buzz cut: the scalp shows through
    s[9] = (f'<path d="{cap(22, 60)}" fill="#8a8a8a"/>', "")
    # 10 side part swept to one side
    s[10] = (f'<path d="{cap(19, 60)}"/>'
             f'<path d="M {CX - 50} 70 C {CX - 52} 40 {CX - 20} 16 {CX + 20} 20 C {CX + 50} 26 {CX + 58} 50 {CX + 54} 76 '
             f'C {CX + 44} 60 {CX + 20} 50 {CX - 14} 54 C {CX - 30} 56 {CX - 42} 62 {CX - 50} 70 Z"/>',
             strand_lines([f"M {CX - 22} 24 L {CX - 24} 56"], opacity=0.5, width=2.5) +
             strand_lines([f"M {CX - 14 + i * 12} 28 C {CX + i * 12} 34 {CX + 16 + i * 8} 44 {CX + 26 + i * 6} 58" for i in range(4)]))
    # 11 balding: only a horseshoe round the back and sides
    s[11] = (f'<path d="M {CX - 43} 95 L {CX - 47} 95 L {CX - 48} 84 L {CX - 52} 80 C {CX - 55} 64 {CX - 52} 52 {CX - 46} 44 '
             f'L {CX - 38} 58 C {CX - 42} 68 {CX - 43} 80 {CX - 43} 95 Z"/>'
             f'<path d="M {CX + 43} 95 L {CX + 47} 95 L {CX + 48} 84 L {CX + 52} 80 C {CX + 55} 64 {CX + 52} 52 {CX + 46} 44 '
             f'L {CX + 38} 58 C {CX + 42} 68 {CX + 43} 80 {CX + 43} 95 Z"/>', "")
    # 12 top knot
    s[12] = (f'<path d="{cap(22, 58)}"/><ellipse cx="{CX}" cy="8" rx="20" ry="16"/><rect x="{CX - 10}" y="18" width="20" height="10"/>',
             strand_lines([f"M {CX - 12} 8 C {CX - 4} 0 {CX + 6} 0 {CX + 12} 8", f"M {CX - 14} 24 L {CX + 14} 24"], opacity=0.4, width=2))
    # 13 curly
    rnd = random.Random(13)
    curls = "".join(f'<circle cx="{CX + 52 * math.cos(a):.1f}" cy="{68 + 48 * math.sin(a):.1f}" r="{rnd.uniform(9, 12):.1f}"/>'
                    for a in [math.radians(d) for d in range(-190, 11, 14)])
    s[13] = (f'<path d="{cap(22, 60)}"/>{curls}',
             curl_marks(rnd, 26, CX - 52, CX + 52, 16, 60))
    # 14 dreadlocks
    locks = []
    for i, x in enumerate(list(range(-58, -38, 6)) + list(range(42, 62, 6))):
        locks.append(f'<path d="M {CX + x} 70 L {CX + x * 1.08} {150 + (i % 3) * 10}" stroke="#fff" stroke-width="9" stroke-linecap="round"/>')
    s[14] = (f'<path d="{cap(20, 58)}"/>' + "".join(locks),
             strand_lines([f"M {CX + x} 80 l 4 6 M {CX + x} 100 l 4 6 M {CX + x} 120 l 4 6" for x in (-58, -52, -46, 44, 50, 56)], opacity=0.35))
    # 15 wavy, to the jaw
    s[15] = (f'<path d="{cap(19, 58)}"/>'
             f'<path d="M {CX - 53} 80 C {CX - 66} 100 {CX - 54} 116 {CX - 62} 136 C {CX - 52} 140 {CX - 46} 132 {CX - 46} 120 C {CX - 44} 106 {CX - 50} 98 {CX - 46} 86 Z"/>'
             f'<path d="M {CX + 53} 80 C {CX + 66} 100 {CX + 54} 116 {CX + 62} 136 C {CX + 52} 140 {CX + 46} 132 {CX + 46} 120 C {CX + 44} 106 {CX + 50} 98 {CX + 46} 86 Z"/>'
             f'<path d="M {CX - 40} 64 C {CX - 30} 50 {CX - 10} 58 {CX} 52 C {CX + 10} 58 {CX + 30} 50 {CX + 40} 64 L {CX + 40} 56 L {CX - 40} 56 Z"/>',
             strand_lines([f"M {CX - 30 + i * 12} 26 C {CX - 36 + i * 12} 40 {CX - 26 + i * 12} 48 {CX - 32 + i * 12} 58" for i in range(6)]))
    # 16 long fringe over the forehead
    s[16] = (f'<path d="{cap(19, 58)}"/>'
             f'<path d="M {CX - 46} 60 C {CX - 30} 50 {CX + 30} 50 {CX + 46} 60 L {CX + 44} 72 L {CX + 34} 66 L {CX + 28} 74 L {CX + 18} 66 '
             f'L {CX + 8} 74 L {CX - 2} 66 L {CX - 12} 73 L {CX - 22} 66 L {CX - 32} 72 L {CX - 40} 66 L {CX - 46} 72 Z"/>',
             strand_lines([f"M {CX - 34 + i * 10} 30 L {CX - 30 + i * 10} 66" for i in range(8)], opacity=0.22))
    return s


for i, (content, strands) in hair_styles().items():
    OUT[f"Hair{i}"] = hair_mask(content, strands)


MOUTH_HOLE = f'<ellipse cx="{CX + 1}" cy="{MOUTH_Y + 2}" rx="17" ry="5.5" fill="#000"/>'


def moustache(y=MOUTH_Y - 6, w=22, drop=6):
    return (f'<path d="M {CX} {y - 3} C {CX - 8} {y - 6} {CX - w + 4} {y - 4} {CX - w} {y + drop} '
            f'C {CX - w + 8} {y + 3} {CX - 8} {y + 4} {CX} {y + 2} C {CX + 8} {y + 4} {CX + w - 8} {y + 3} {CX + w} {y + drop} '
            f'C {CX + w - 4} {y - 4} {CX + 8} {y - 6} {CX} {y - 3} Z"/>')


def jaw_beard(bottom=160, side_top=92, inner_top=128):
    return (f'<path d="M {CX - 53} {side_top} L {CX - 46} {side_top} C {CX - 44} 110 {CX - 36} {inner_top - 8} {CX - 22} {inner_top} '
            f'C {CX - 10} {inner_top + 4} {CX + 10} {inner_top + 4} {CX + 22} {inner_top} C {CX + 36} {inner_top - 8} {CX + 44} 110 {CX + 46} {side_top} '
            f'L {CX + 53} {side_top} C {CX + 56} 120 {CX + 44} 142 {CX + 26} {bottom - 6} C {CX + 14} {bottom} {CX - 14} {bottom} {CX - 26} {bottom - 6} '
            f'C {CX - 44} 142 {CX - 56} 120 {CX - 53} {side_top} Z"/>')


def beard_styles():
    s = {}
    beard_strands = strand_lines([f"M {CX + x} {126 + abs(x) * 0.1} l {x * 0.08} 18" for x in range(-36, 40, 7)], opacity=0.3)
    # 1 full beard
    s[1] = (jaw_beard(162, 92, 118) + moustache() + MOUTH_HOLE, beard_strands)
    # 2 goatee with a moustache round the mouth
    s[2] = (f'<path d="M {CX - 22} {MOUTH_Y - 6} C {CX - 26} {MOUTH_Y + 10} {CX - 20} 152 {CX} 158 C {CX + 20} 152 {CX + 26} {MOUTH_Y + 10} {CX + 22} {MOUTH_Y - 6} Z"/>'
            + moustache() + MOUTH_HOLE, strand_lines([f"M {CX + x} 132 l 0 18" for x in range(-12, 14, 6)], opacity=0.3))
    # 3 plain moustache
    s[3] = (moustache(MOUTH_Y - 6, 23, 5), "")
    # 4 handlebar
    s[4] = (moustache(MOUTH_Y - 6, 20, 1) +
            f'<path d="M {CX - 18} {MOUTH_Y - 5} C {CX - 30} {MOUTH_Y - 2} {CX - 34} {MOUTH_Y - 14} {CX - 28} {MOUTH_Y - 18} '
            f'C {CX - 26} {MOUTH_Y - 12} {CX - 26} {MOUTH_Y - 8} {CX - 18} {MOUTH_Y - 9} Z"/>'
            f'<path d="M {CX + 18} {MOUTH_Y - 5} C {CX + 30} {MOUTH_Y - 2} {CX + 34} {MOUTH_Y - 14} {CX + 28} {MOUTH_Y - 18} '
            f'C {CX + 26} {MOUTH_Y - 12} {CX + 26} {MOUTH_Y - 8} {CX + 18} {MOUTH_Y - 9} Z"/>', "")
    # 5 horseshoe moustache
    s[5] = (moustache(MOUTH_Y - 6, 22, 4) +
            f'<path d="M {CX - 24} {MOUTH_Y - 4} L {CX - 17} {MOUTH_Y - 4} L {CX - 17} 146 L {CX - 25} 146 Z"/>'
            f'<path d="M {CX + 24} {MOUTH_Y - 4} L {CX + 17} {MOUTH_Y - 4} L {CX + 17} 146 L {CX + 25} 146 Z"/>', "")
    # 6 chin strap: a narrow band along the jaw line
    s[6] = (f'<path d="M {CX - 51} 90 L {CX - 46} 90 C {CX - 45} 110 {CX - 34} 134 {CX} 141 C {CX + 34} 134 {CX + 45} 110 {CX + 46} 90 '
            f'L {CX + 51} 90 C {CX + 51} 116 {CX + 36} 146 {CX} 150 C {CX - 36} 146 {CX - 51} 116 {CX - 51} 90 Z"/>', "")
    # 7 mutton chops joined by a moustache
    s[7] = (f'<path d="M {CX - 53} 90 L {CX - 45} 90 C {CX - 42} 104 {CX - 34} 114 {CX - 20} 118 L {CX - 22} 128 '
            f'C {CX - 38} 136 {CX - 52} 126 {CX - 53} 90 Z"/>'
            f'<path d="M {CX + 53} 90 L {CX + 45} 90 C {CX + 42} 104 {CX + 34} 114 {CX + 20} 118 L {CX + 22} 128 '
            f'C {CX + 38} 136 {CX + 52} 126 {CX + 53} 90 Z"/>' + moustache(MOUTH_Y - 6, 24, 2), "")
    # 8 stubble: a thin shadow of beard over the jaw
    stubble_area = f'{jaw_beard(156, 96, 112)}{moustache(MOUTH_Y - 6, 22, 3)}'
    s[8] = (f'<pattern id="dots" width="3.2" height="3.2" patternUnits="userSpaceOnUse" patternTransform="rotate(20)">'
            f'<circle cx="0.8" cy="0.8" r="0.75" fill="#fff"/><circle cx="2.4" cy="2.2" r="0.65" fill="#fff"/></pattern>'
            f'<clipPath id="stub">{stubble_area}</clipPath>'
            f'<g opacity="0.2">{stubble_area}</g>'
            f'<rect x="60" y="80" width="160" height="100" fill="url(#dots)" clip-path="url(#stub)" opacity="0.8"/>'
            f'<ellipse cx="{CX + 1}" cy="{MOUTH_Y + 2}" rx="16" ry="4.5" fill="#000"/>', "")
    # 9 soul patch and a thin moustache
    s[9] = (f'<path d="M {CX - 19} {MOUTH_Y - 7} C {CX - 8} {MOUTH_Y - 11} {CX + 8} {MOUTH_Y - 11} {CX + 19} {MOUTH_Y - 7} '
            f'C {CX + 8} {MOUTH_Y - 7} {CX - 8} {MOUTH_Y - 7} {CX - 19} {MOUTH_Y - 7} Z" stroke="#fff" stroke-width="3"/>'
            f'<path d="M {CX - 6} {MOUTH_Y + 10} L {CX + 6} {MOUTH_Y + 10} L {CX + 3} {MOUTH_Y + 22} L {CX - 3} {MOUTH_Y + 22} Z"/>', "")
    # 10 long beard to the chest
    s[10] = (f'<path d="M {CX - 53} 92 L {CX - 46} 92 C {CX - 44} 110 {CX - 36} 112 {CX - 22} 118 C {CX - 10} 122 {CX + 10} 122 {CX + 22} 118 '
             f'C {CX + 36} 112 {CX + 44} 110 {CX + 46} 92 L {CX + 53} 92 C {CX + 58} 130 {CX + 46} 170 {CX + 20} 196 '
             f'L {CX} 214 L {CX - 20} 196 C {CX - 46} 170 {CX - 58} 130 {CX - 53} 92 Z"/>' + moustache(MOUTH_Y - 6, 24, 10) + MOUTH_HOLE,
             strand_lines([f"M {CX + x} 134 C {CX + x * 1.05} 160 {CX + x * 0.8} 186 {CX + x * 0.5} 204" for x in range(-30, 34, 8)], opacity=0.3))
    return s


for i, (content, strands) in beard_styles().items():
    OUT[f"FacialMask{i}"] = beard_mask(content, strands)
