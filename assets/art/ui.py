"""Buttons, panels, cards, badges, icons and backgrounds of the game's screens."""
import math
import random

import glyphs
from svgkit import (FONT, svg, lin, rad, shadow_filter, blur_filter, text, star_points, polar, gear_path,
                    lighten, darken, mix, INK, SLATE, SLATE_DARK, GOLD, GOLD_DARK, RED, GREEN, BLUE,
                    ORANGE, PURPLE, TEAL, GREY)

OUT = {}


def put(name, content):
    OUT[name] = content


# ---------------------------------------------------------------- round buttons

BUTTON_COLOURS = {
    "Back": "#5b7fa6", "Next": "#34a853", "Ok": "#34a853", "No": "#e0413a", "Fire": "#d7332b",
    "Hire": "#17a598", "Friend": "#2f86de", "Matches": "#f08c1e", "Store": "#e6a21c",
    "Edit": "#3b78d8", "History": "#8e4fc9", "Settings": "#6f7d8b", "Staff": "#4d64d6",
    "Trophy": "#e0a01a", "World": "#2593d9", "Lock": "#66717c",
}


def round_button(name, colour, down):
    glyph = glyphs.BUTTON_GLYPHS[name]()
    top = darken(colour, 0.12) if down else lighten(colour, 0.28)
    bottom = darken(colour, 0.45) if down else darken(colour, 0.28)
    defs = (lin("disc", [(0, top), (1, bottom)]) +
            lin("ring", [(0, "#3a4450" if down else "#7d8a98"), (0.5, "#2b333d"), (1, "#5f6b78" if down else "#161c23")]) +
            lin("gloss", [(0, "#ffffff", 0.55), (1, "#ffffff", 0)]) +
            rad("inner", [(0.75, "#000000", 0), (1, "#000000", 0.45)]) +
            blur_filter("soft", 2.5) + shadow_filter("gs", 0, 2.5, 1.4, 0.55))
    dy = 2 if down else 0
    s = 0.72 if down else 0.76
    body = [
        '<circle cx="60" cy="63" r="55" fill="#000" opacity="0.45" filter="url(#soft)"/>' if not down else "",
        '<circle cx="60" cy="60" r="56" fill="url(#ring)" stroke="%s" stroke-width="2.5"/>' % INK,
        '<circle cx="60" cy="60" r="46.5" fill="url(#disc)" stroke="%s" stroke-width="2"/>' % darken(colour, 0.55),
        '<circle cx="60" cy="60" r="45.5" fill="url(#inner)"/>' if down else
        '<ellipse cx="60" cy="38" rx="34" ry="19" fill="url(#gloss)"/>',
        f'<g transform="translate(60,{60 + dy}) scale({s})" filter="url(#gs)" opacity="{0.88 if down else 1}">{glyph}</g>',
    ]
    return svg(120, 120, "\n".join(b for b in body if b), defs)


for n, c in BUTTON_COLOURS.items():
    put(f"ButtonCircle{n}", round_button(n, c, False))
    put(f"ButtonCircle{n}Down", round_button(n, c, True))


# ---------------------------------------------------------------- nine-slice panels

PANELS = {"Grey": ("#2b3239", "#a9b4bf"), "Blue": ("#1b3a5e", "#79b6ea")}
PARTS = {"TL": (0, 0), "TC": (32, 0), "TR": (64, 0), "ML": (0, 32), "MC": (32, 32), "MR": (64, 32),
         "BL": (0, 64), "BC": (32, 64), "BR": (64, 64)}


def panel_piece(fill, border, ox, oy):
    # One 96 x 96 panel is drawn and each part is a 32 x 32 window onto it, so corners, edges and
    # the centre always join without a seam however far the edges are stretched.
    body = (f'<rect x="1.5" y="1.5" width="93" height="93" rx="15" fill="{fill}" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="5" y="5" width="86" height="86" rx="11.5" fill="none" stroke="{border}" stroke-width="2.5"/>'
            f'<rect x="8.5" y="8.5" width="79" height="79" rx="8.5" fill="none" stroke="#ffffff" stroke-opacity="0.08" stroke-width="2"/>')
    return svg(32, 32, body, viewbox=f"{ox} {oy} 32 32")


for colour, (fill, border) in PANELS.items():
    for part, (ox, oy) in PARTS.items():
        put(f"Panel{colour}{part}", panel_piece(fill, border, ox, oy))


def bordered_panel(w, h, face_top, face_bottom, rim_light, rim_dark, glow):
    r = 26
    defs = (lin("face", [(0, face_top), (1, face_bottom)]) +
            lin("rim", [(0, rim_light), (0.5, rim_dark), (1, rim_light)]) +
            rad("glow", [(0, glow, 0.55), (1, glow, 0)], cy=0.32, r=0.55) +
            '<pattern id="stripes" width="14" height="14" patternUnits="userSpaceOnUse" patternTransform="rotate(35)">'
            '<rect width="7" height="14" fill="#ffffff" opacity="0.035"/></pattern>')
    body = (f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{r}" fill="url(#rim)" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="12" y="12" width="{w - 24}" height="{h - 24}" rx="{r - 9}" fill="url(#face)" stroke="{INK}" stroke-width="2.5"/>'
            f'<rect x="12" y="12" width="{w - 24}" height="{h - 24}" rx="{r - 9}" fill="url(#glow)"/>'
            f'<rect x="12" y="12" width="{w - 24}" height="{h - 24}" rx="{r - 9}" fill="url(#stripes)"/>'
            f'<rect x="15" y="15" width="{w - 30}" height="{h - 30}" rx="{r - 12}" fill="none" stroke="#ffffff" stroke-opacity="0.12" stroke-width="2"/>'
            f'<path d="M {r + 6} 6 L {w - r - 6} 6" stroke="#ffffff" stroke-opacity="0.45" stroke-width="2" stroke-linecap="round"/>')
    return svg(w, h, body, defs)


put("LargeBorderedPanel", bordered_panel(360, 500, "#3a434d", "#1b2128", "#c3ccd4", "#6b7782", "#8fa3b5"))
put("LargeBorderedPanelBlue2", bordered_panel(400, 600, "#24507f", "#0f2239", "#9fd0f5", "#2f6699", "#6fc0ff"))


# ---------------------------------------------------------------- bar buttons

def bar_button(w, h, c_top, c_bottom, edge, name_gloss=0.45):
    r = h * 0.32
    defs = lin("f", [(0, c_top), (1, c_bottom)]) + lin("g", [(0, "#ffffff", name_gloss), (1, "#ffffff", 0)])
    body = (f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="{r}" fill="url(#f)" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="4.5" y="4.5" width="{w - 9}" height="{h - 9}" rx="{r - 3}" fill="none" stroke="{edge}" stroke-width="1.6"/>'
            f'<rect x="6" y="5" width="{w - 12}" height="{(h - 10) * 0.45}" rx="{r - 4}" fill="url(#g)"/>')
    return svg(w, h, body, defs)


put("Button", bar_button(200, 40, "#3f8fe0", "#174f95", "#9fd0ff"))
put("Button2", bar_button(280, 56, "#3fbf8a", "#146448", "#a8f0cf"))
put("Button_Gold", bar_button(280, 56, "#ffd45a", "#c27a0c", "#fff1b8", 0.55))
put("ButtonLarge", bar_button(320, 64, "#4b5a6b", "#1e2731", "#a5b4c3"))


# ---------------------------------------------------------------- small icons and badges

def disc_badge(size, colour, inner, ring="#ffffff", ring_w=None):
    c = size / 2
    rw = ring_w if ring_w is not None else size * 0.07
    defs = lin("d", [(0, lighten(colour, 0.3)), (1, darken(colour, 0.3))]) + lin("g", [(0, "#fff", 0.5), (1, "#fff", 0)])
    body = (f'<circle cx="{c}" cy="{c}" r="{c - 1}" fill="{INK}"/>'
            f'<circle cx="{c}" cy="{c}" r="{c - 1 - rw * 0.4}" fill="url(#d)" stroke="{ring}" stroke-opacity="0.85" stroke-width="{rw * 0.6}"/>'
            f'<ellipse cx="{c}" cy="{c * 0.62}" rx="{c * 0.62}" ry="{c * 0.34}" fill="url(#g)"/>'
            f'{inner}')
    return svg(size, size, body, defs)


put("WinCircle", disc_badge(20, "#2faa45", "", ring_w=1.6))
put("LossCircle", disc_badge(20, "#d93a32", "", ring_w=1.6))
put("X", disc_badge(40, "#d93a32", f'<g transform="translate(20,20) scale(0.34)">{glyphs.cross()}</g>', ring_w=2.6))
put("ExclamationMark", disc_badge(40, "#e8362c",
                                  '<rect x="16.5" y="7" width="7" height="17" rx="3.5" fill="#fff"/><circle cx="20" cy="30" r="4" fill="#fff"/>',
                                  ring_w=2.6))


def help_icon():
    # a round "?" badge with a small speech tail, 42 x 46
    defs = lin("d", [(0, "#58a9f0"), (1, "#1a5ea8")]) + lin("g", [(0, "#fff", 0.5), (1, "#fff", 0)]) + shadow_filter("s", 0, 1.5, 1, 0.5)
    body = (f'<path d="M 21 2 A 19 19 0 1 1 10 37 L 5 44 L 7 33 A 19 19 0 0 1 21 2 Z" fill="url(#d)" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
            f'<path d="M 21 5 A 16 16 0 0 1 37 18" fill="none" stroke="#fff" stroke-opacity="0.6" stroke-width="2" stroke-linecap="round"/>'
            f'<g transform="translate(21.5,21) scale(0.42)" filter="url(#s)">{glyphs.question()}</g>')
    return svg(42, 46, body, defs)


put("Help", help_icon())


def back_arrow():
    defs = lin("d", [(0, "#ffffff"), (1, "#c9d3dd")]) + shadow_filter("s", 0, 1.5, 1, 0.6)
    body = (f'<g filter="url(#s)"><path d="M 27 5 L 11 20 L 27 35" fill="none" stroke="{INK}" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M 27 5 L 11 20 L 27 35" fill="none" stroke="url(#d)" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/></g>')
    return svg(40, 40, body, defs)


put("Back", back_arrow())


def processing():
    # twelve rounded bars fading round the circle: reads as a spinner when it turns
    parts = []
    for i in range(12):
        a = i * 30
        op = 0.15 + 0.85 * (i / 11)
        x1, y1 = polar(36, 36, 17, a)
        x2, y2 = polar(36, 36, 31, a)
        parts.append(f'<line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" stroke="{INK}" stroke-opacity="{op * 0.7:.2f}" stroke-width="9" stroke-linecap="round"/>')
        parts.append(f'<line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" stroke="{mix("#ffffff", GOLD, 0.3)}" stroke-opacity="{op:.2f}" stroke-width="5.5" stroke-linecap="round"/>')
    return svg(72, 72, "".join(parts))


put("Processing", processing())


def little_star(size=32):
    c = size / 2
    defs = lin("s", [(0, "#fff3a8"), (0.5, "#ffc928"), (1, "#d98a08")])
    body = (f'<polygon points="{star_points(c, c + 0.8, c * 0.96, c * 0.42)}" fill="url(#s)" stroke="{INK}" stroke-width="{size * 0.07}" stroke-linejoin="round"/>'
            f'<polygon points="{star_points(c, c + 0.8, c * 0.55, c * 0.24)}" fill="#ffffff" opacity="0.25"/>')
    return svg(size, size, body, defs)


put("LittleStar", little_star())


def coin(size=48):
    c = size / 2
    defs = (lin("rim", [(0, "#fff0a0"), (0.45, "#f2b51f"), (1, "#a86406")]) +
            lin("face", [(0, "#ffd54a"), (1, "#d88c0c")]) + lin("g", [(0, "#fff", 0.6), (1, "#fff", 0)]))
    body = (f'<circle cx="{c}" cy="{c}" r="{c - 1.2}" fill="url(#rim)" stroke="{INK}" stroke-width="{size * 0.05}"/>'
            f'<circle cx="{c}" cy="{c}" r="{c * 0.72}" fill="url(#face)" stroke="#a86406" stroke-width="{size * 0.035}"/>'
            f'<polygon points="{star_points(c, c + size * 0.02, c * 0.5, c * 0.22)}" fill="#fff6c4" stroke="#a86406" stroke-width="{size * 0.03}" stroke-linejoin="round"/>'
            f'<ellipse cx="{c}" cy="{c * 0.55}" rx="{c * 0.58}" ry="{c * 0.3}" fill="url(#g)"/>')
    return svg(size, size, body, defs)


put("SimpleCoin", coin())


def bucks():
    # the premium currency: a fanned pair of green bills
    defs = lin("b", [(0, "#7ee08a"), (1, "#1f8a3c")]) + lin("g", [(0, "#fff", 0.45), (1, "#fff", 0)])

    def bill(rot, dx, dy):
        return (f'<g transform="translate({24 + dx},{24 + dy}) rotate({rot})">'
                f'<rect x="-20" y="-12" width="40" height="24" rx="3.5" fill="url(#b)" stroke="{INK}" stroke-width="2.2"/>'
                f'<rect x="-16" y="-8.5" width="32" height="17" rx="2" fill="none" stroke="#d8ffd9" stroke-opacity="0.8" stroke-width="1.3"/>'
                f'<circle cx="0" cy="0" r="6.5" fill="#c9f7cc" stroke="#1f7a35" stroke-width="1.3"/>'
                f'<path d="M 2.2 -3.2 C 0 -4.6 -3 -3.6 -2.4 -1.2 C -1.8 0.8 2.6 0.2 2.6 2.4 C 2.6 4.4 -0.6 4.8 -2.6 3.2 M 0 -5.4 L 0 5.4" fill="none" stroke="#1f7a35" stroke-width="1.5" stroke-linecap="round"/>'
                f'<rect x="-18" y="-10" width="36" height="7" rx="2" fill="url(#g)"/></g>')
    return svg(48, 48, bill(-16, -3, 2) + bill(10, 3, -1), defs)


put("Bucks", bucks())


def friend_icon():
    defs = lin("p", [(0, "#8fd0ff"), (1, "#2c78c8")])
    body = (f'<circle cx="16" cy="10.5" r="7" fill="url(#p)" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M 3.5 30 C 3.5 20 9 17.5 16 17.5 C 23 17.5 28.5 20 28.5 30 Z" fill="url(#p)" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
    return svg(32, 32, body, defs)


put("Friend", friend_icon())


def lightning():
    defs = lin("y", [(0, "#fff6a0"), (1, "#f4b400")])
    body = (f'<path d="M 19 2 L 6 18 L 15 18 L 11 30 L 26 12 L 17 12 Z" fill="url(#y)" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
    return svg(32, 32, body, defs)


put("Lightning", lightning())


def updown(up):
    c = "#38b54a" if up else "#e0413a"
    defs = lin("a", [(0, lighten(c, 0.3)), (1, darken(c, 0.25))])
    pts = "32,5 59,33 43,33 43,59 21,59 21,33 5,33"
    t = "" if up else ' transform="rotate(180 32 32)"'
    body = (f'<g{t}><polygon points="{pts}" fill="url(#a)" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<polygon points="32,11 50,29 38,29 38,35" fill="#fff" opacity="0.3"/></g>')
    return svg(64, 64, body, defs)


put("UpArrow", updown(True))
put("DownArrow", updown(False))


def checkbox_sheet():
    # two 100 x 100 frames side by side: unchecked, checked
    defs = lin("box", [(0, "#f7f9fb"), (1, "#c3ccd5")]) + lin("on", [(0, "#5fd36f"), (1, "#1f8f34")])

    def frame(x, on):
        tick = (f'<path d="M {x + 27} 52 L {x + 44} 69 L {x + 76} 33" fill="none" stroke="{INK}" stroke-width="17" stroke-linecap="round" stroke-linejoin="round"/>'
                f'<path d="M {x + 27} 52 L {x + 44} 69 L {x + 76} 33" fill="none" stroke="url(#on)" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>') if on else ""
        return (f'<rect x="{x + 10}" y="10" width="80" height="80" rx="16" fill="url(#box)" stroke="{INK}" stroke-width="5"/>'
                f'<rect x="{x + 17}" y="17" width="66" height="66" rx="11" fill="none" stroke="#8d99a6" stroke-width="2.5"/>{tick}')
    return svg(200, 100, frame(0, False) + frame(100, True), defs)


put("widgetcheckbox", checkbox_sheet())


# ---------------------------------------------------------------- affinity badges, traits, skills

AFFINITY = {1: "#e2403a", 2: "#3cb34a", 3: "#2f7fe0", 4: "#f3c221"}


def affinity(n):
    defs = shadow_filter("s", 0, 1.5, 1.2, 0.45)
    if n in AFFINITY:
        c = AFFINITY[n]
        defs += rad("g", [(0, lighten(c, 0.55)), (0.55, c), (1, darken(c, 0.35))], cx=0.38, cy=0.32, r=0.7)
        body = (f'<g filter="url(#s)"><polygon points="30,3 54,17 54,43 30,57 6,43 6,17" fill="url(#g)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
                f'<polygon points="30,3 54,17 30,30 6,17" fill="#ffffff" opacity="0.22"/>'
                f'<polygon points="30,30 54,43 30,57" fill="#000000" opacity="0.15"/>'
                f'<polygon points="30,13 44,21 44,38 30,46 16,38 16,21" fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="2"/></g>')
    else:
        # wild: every colour at once
        defs += "".join(rad(f"w{i}", [(0, lighten(c, 0.4)), (1, c)]) for i, c in AFFINITY.items())
        segs = []
        pts = [(30, 3), (54, 17), (54, 43), (30, 57), (6, 43), (6, 17)]
        cols = [1, 2, 3, 4, 1, 3]
        for i in range(6):
            a, b = pts[i], pts[(i + 1) % 6]
            segs.append(f'<polygon points="30,30 {a[0]},{a[1]} {b[0]},{b[1]}" fill="{AFFINITY[[4, 2, 3, 1, 2, 4][i]]}"/>')
        body = (f'<g filter="url(#s)">{"".join(segs)}'
                f'<polygon points="30,3 54,17 54,43 30,57 6,43 6,17" fill="none" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
                f'<polygon points="{star_points(30, 31, 15, 6.5)}" fill="#ffffff" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/></g>')
    return svg(60, 60, body, defs)


for i in range(1, 6):
    put(f"Affinity{i}", affinity(i))


def trait_base(colour, inner):
    # a round medallion that sits on the white rounded square the game draws
    defs = (rad("m", [(0, lighten(colour, 0.35)), (0.7, colour), (1, darken(colour, 0.35))], cx=0.4, cy=0.35, r=0.75) +
            lin("g", [(0, "#fff", 0.5), (1, "#fff", 0)]) + shadow_filter("s", 0, 2.5, 2, 0.5))
    body = (f'<circle cx="60" cy="60" r="55" fill="{INK}"/>'
            f'<circle cx="60" cy="60" r="51" fill="url(#m)" stroke="#ffffff" stroke-opacity="0.6" stroke-width="3"/>'
            f'<ellipse cx="60" cy="36" rx="36" ry="18" fill="url(#g)"/>'
            f'<g filter="url(#s)">{inner}</g>')
    return svg(120, 120, body, defs)


def g(x, y, s, inner, rot=0):
    return f'<g transform="translate({x},{y}) rotate({rot}) scale({s})">{inner}</g>'


W = "#ffffff"
TRAITS = {
    # 1 double credits on bonuses and perfect matches: two coins
    1: ("#e0a11b", g(46, 66, 0.5, f'<circle r="30" fill="{W}"/><polygon points="{star_points(0, 0, 16, 7)}" fill="#e0a11b"/>') +
        g(72, 52, 0.5, f'<circle r="30" fill="{W}"/><polygon points="{star_points(0, 0, 16, 7)}" fill="#e0a11b"/>')),
    # 2 stronger in the tournament and superstar matchups: a crown
    2: ("#8e4fc9", f'<path d="M 30 78 L 26 42 L 44 56 L 60 32 L 76 56 L 94 42 L 90 78 Z" fill="{W}" stroke="{W}" stroke-width="4" stroke-linejoin="round"/>'
                   f'<rect x="30" y="82" width="60" height="9" rx="3" fill="{W}"/>'),
    # 3 illegal moves never cause a DQ: a chair with a shield
    3: ("#2e9e6a", f'<path d="M 60 24 L 88 34 L 88 58 C 88 76 74 88 60 94 C 46 88 32 76 32 58 L 32 34 Z" fill="{W}"/>'
                   f'<path d="M 46 58 L 56 68 L 76 46" fill="none" stroke="#2e9e6a" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>'),
    # 4 doubled odds of anti-ageing: an hourglass
    4: ("#1aa7c4", f'<path d="M 38 26 L 82 26 L 82 32 C 82 48 66 54 66 60 C 66 66 82 72 82 88 L 82 94 L 38 94 L 38 88 C 38 72 54 66 54 60 C 54 54 38 48 38 32 Z" fill="{W}"/>'
                   f'<path d="M 46 36 L 74 36 C 72 46 62 52 60 56 C 58 52 48 46 46 36 Z M 60 70 C 66 76 74 80 75 86 L 45 86 C 46 80 54 76 60 70 Z" fill="#1aa7c4"/>'),
    # 5 stronger against more famous wrestlers: an upward arrow over a star
    5: ("#e5533b", g(60, 72, 0.75, glyphs.star()) + f'<path d="M 60 22 L 78 42 L 66 42 L 66 54 L 54 54 L 54 42 L 42 42 Z" fill="{W}"/>'),
    # 6 diamond scouting and training for himself: a diamond
    6: ("#2f7fe0", f'<path d="M 38 42 L 50 28 L 70 28 L 82 42 L 60 90 Z" fill="{W}"/>'
                   f'<path d="M 38 42 L 82 42 M 50 28 L 56 42 L 60 90 L 64 42 L 70 28" fill="none" stroke="#2f7fe0" stroke-width="3" stroke-linejoin="round"/>'),
    # 7 stronger against less famous wrestlers: a clenched fist seen from the front
    7: ("#d9751c", "".join(f'<rect x="{x}" y="30" width="14" height="32" rx="7" fill="{W}"/>' for x in (33, 47, 61, 75)) +
                   f'<rect x="31" y="48" width="60" height="42" rx="12" fill="{W}"/>'
                   f'<path d="M 47 40 L 47 58 M 61 40 L 61 58 M 75 40 L 75 58" stroke="#d9751c" stroke-width="2.5" stroke-linecap="round"/>'
                   f'<rect x="27" y="58" width="46" height="15" rx="7.5" fill="{W}" stroke="#d9751c" stroke-width="2.5"/>'
                   f'<rect x="40" y="86" width="40" height="10" rx="3" fill="{W}"/>'),
    # 8 double chance of DQ when cheating: a red card with an exclamation mark
    8: ("#c62f2f", f'<rect x="42" y="26" width="40" height="56" rx="5" fill="{W}" transform="rotate(12 62 54)"/>'
                   f'<rect x="56.5" y="38" width="8" height="26" rx="4" fill="#c62f2f" transform="rotate(12 62 54)"/>'
                   f'<circle cx="58" cy="73" r="5" fill="#c62f2f" transform="rotate(12 62 54)"/>'),
    # 9 weaker against more famous wrestlers: a downward arrow
    9: ("#6a6f7a", g(60, 72, 0.75, glyphs.star()) + f'<path d="M 60 56 L 78 36 L 66 36 L 66 22 L 54 22 L 54 36 L 42 36 Z" fill="{W}"/>'),
    # 10 double chance of retirement after 35: a walking cane
    10: ("#8a6a4a", f'<path d="M 66 92 L 66 40 C 66 22 40 22 40 40" fill="none" stroke="{W}" stroke-width="11" stroke-linecap="round"/>'
                    f'<rect x="58" y="86" width="16" height="8" rx="3" fill="{W}"/>'),
}

for n, (c, inner) in TRAITS.items():
    put(f"Trait{n}", trait_base(c, inner))


def skill_icon(colour, inner):
    defs = (lin("b", [(0, lighten(colour, 0.3)), (1, darken(colour, 0.3))]) +
            lin("g", [(0, "#fff", 0.5), (1, "#fff", 0)]) + shadow_filter("s", 0, 2.5, 2, 0.5))
    body = (f'<rect x="6" y="6" width="108" height="108" rx="26" fill="{INK}"/>'
            f'<rect x="10" y="10" width="100" height="100" rx="22" fill="url(#b)" stroke="#ffffff" stroke-opacity="0.55" stroke-width="3"/>'
            f'<rect x="14" y="13" width="92" height="40" rx="18" fill="url(#g)"/>'
            f'<g filter="url(#s)">{inner}</g>')
    return svg(120, 120, body, defs)


def wing():
    return (f'<path d="M 24 74 C 30 44 58 30 98 28 C 90 38 82 42 74 44 C 82 46 88 46 94 46 C 84 56 74 58 66 58 '
            f'C 72 62 78 62 84 62 C 72 72 56 74 44 72 C 38 76 30 78 24 74 Z" fill="{W}"/>')


SKILLS = {
    "Aerial": ("#2aa6e0", wing()),
    "Agility": ("#21b3a0", f'<path d="M 26 84 C 46 84 50 60 62 48 C 72 38 86 34 96 34" fill="none" stroke="{W}" stroke-width="9" stroke-linecap="round"/>'
                           f'<path d="M 84 22 L 100 34 L 84 46" fill="none" stroke="{W}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>'
                           f'<path d="M 22 62 L 40 62 M 18 72 L 32 72" stroke="{W}" stroke-width="6" stroke-linecap="round" opacity="0.7"/>'),
    "Charisma": ("#e04f8f", f'<polygon points="{star_points(60, 62, 36, 15)}" fill="{W}" stroke="{W}" stroke-width="4" stroke-linejoin="round"/>'
                            f'<circle cx="28" cy="30" r="5" fill="{W}"/><circle cx="94" cy="30" r="4" fill="{W}"/><circle cx="96" cy="92" r="3.5" fill="{W}"/>'),
    "Consistency": ("#4b68d6", f'<circle cx="60" cy="60" r="36" fill="none" stroke="{W}" stroke-width="8"/>'
                               f'<circle cx="60" cy="60" r="20" fill="none" stroke="{W}" stroke-width="8"/><circle cx="60" cy="60" r="6" fill="{W}"/>'),
    "Defense": ("#3c8f5a", f'<path d="M 60 22 L 92 34 L 92 58 C 92 80 76 92 60 98 C 44 92 28 80 28 58 L 28 34 Z" fill="{W}"/>'
                           f'<path d="M 60 32 L 60 88 M 38 52 L 82 52" stroke="#3c8f5a" stroke-width="6"/>'),
    "Endurance": ("#e0562e", f'<path d="M 60 98 C 36 98 26 80 30 64 C 34 50 46 44 44 24 C 60 32 70 46 68 60 C 74 56 76 50 76 44 C 88 56 92 70 88 80 C 84 92 74 98 60 98 Z" fill="{W}"/>'
                             f'<path d="M 60 92 C 50 92 44 84 46 76 C 48 68 56 66 56 56 C 64 62 70 70 68 78 C 72 76 74 72 74 70 C 78 80 74 92 60 92 Z" fill="#e0562e"/>'),
    "Finishing": ("#d13434", f'<path d="M 70 18 L 36 66 L 56 66 L 46 102 L 86 50 L 64 50 Z" fill="{W}" stroke="{W}" stroke-width="4" stroke-linejoin="round"/>'),
    "Illegal": ("#6b4aa8", g(60, 60, 1.0,
                             f'<path d="M -26 -30 L 26 -30 L 26 -24 L -26 -24 Z M -22 -24 L -22 2 M 22 -24 L 22 2" stroke="{W}" stroke-width="7" fill="{W}" stroke-linecap="round"/>'
                             f'<rect x="-28" y="-2" width="56" height="10" rx="3" fill="{W}"/>'
                             f'<path d="M -22 8 L -28 34 M 22 8 L 28 34 M -18 8 L 14 34 M 18 8 L -14 34" stroke="{W}" stroke-width="6" stroke-linecap="round"/>')),
    "Power": ("#e08a1c", g(60, 62, 1.0,
                           f'<rect x="-40" y="-5" width="80" height="10" rx="4" fill="{W}"/>'
                           f'<rect x="-34" y="-22" width="13" height="44" rx="4" fill="{W}"/><rect x="21" y="-22" width="13" height="44" rx="4" fill="{W}"/>'
                           f'<rect x="-46" y="-14" width="10" height="28" rx="3" fill="{W}"/><rect x="36" y="-14" width="10" height="28" rx="3" fill="{W}"/>')),
    "Recovery": ("#2eaa4c", f'<path d="M 60 96 C 20 70 22 40 40 32 C 50 28 58 34 60 42 C 62 34 70 28 80 32 C 98 40 100 70 60 96 Z" fill="{W}"/>'
                            f'<path d="M 60 48 L 60 78 M 45 63 L 75 63" stroke="#2eaa4c" stroke-width="9" stroke-linecap="round"/>'),
    "Will Power": ("#c8a018", f'<circle cx="60" cy="60" r="34" fill="none" stroke="{W}" stroke-width="8"/>'
                              f'<path d="M 64 34 L 44 64 L 58 64 L 54 88 L 76 56 L 62 56 Z" fill="{W}"/>'),
    "Wrestling": ("#2f7fd0", g(60, 62, 1.0,
                               f'<circle cx="-16" cy="-26" r="9" fill="{W}"/><circle cx="16" cy="-26" r="9" fill="{W}"/>'
                               f'<path d="M -30 30 L -24 -12 L 0 -4 L 24 -12 L 30 30 L 16 30 L 12 6 L 0 10 L -12 6 L -16 30 Z" fill="{W}"/>'
                               f'<path d="M -24 -12 C -8 -20 8 -20 24 -12" fill="none" stroke="{W}" stroke-width="8" stroke-linecap="round"/>')),
    "Hit Points": ("#d63a4a", f'<path d="M 60 98 C 18 70 18 38 38 30 C 48 26 56 32 60 40 C 64 32 72 26 82 30 C 102 38 102 70 60 98 Z" fill="{W}"/>'
                              f'<path d="M 30 62 L 46 62 L 52 50 L 62 76 L 70 58 L 90 58" fill="none" stroke="#d63a4a" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'),
}

for n, (c, inner) in SKILLS.items():
    put(f"SkillIcon{n}", skill_icon(c, inner))


def skill_widget():
    defs = lin("f", [(0, "#323c47"), (1, "#161c23")]) + lin("w", [(0, "#4a5663"), (1, "#1e252e")])
    body = (f'<rect x="1.5" y="1.5" width="142" height="60" rx="12" fill="url(#f)" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="4" y="4" width="137" height="55" rx="10" fill="none" stroke="#8795a3" stroke-opacity="0.6" stroke-width="1.5"/>'
            f'<circle cx="27" cy="28" r="25" fill="url(#w)" stroke="{INK}" stroke-width="2"/>'
            f'<rect x="54" y="13" width="72" height="27" rx="5" fill="#0b0f14" stroke="#56616d" stroke-width="1.5"/>'
            f'<path d="M 56 50 L 136 50" stroke="#ffffff" stroke-opacity="0.08" stroke-width="2"/>')
    return svg(145, 63, body, defs)


put("SkillWidget", skill_widget())


# ---------------------------------------------------------------- cards by quality

QUALITY = {
    "Bronze": ("#f0b27a", "#c47a3c", "#7d4519"),
    "Silver": ("#f2f5f8", "#b9c3cd", "#6d7884"),
    "Gold": ("#fff0a6", "#f2bd2e", "#a86a07"),
    "Diamond": ("#e6fbff", "#8fe0f5", "#2e8fb8"),
    "None": ("#c9cfd5", "#9aa3ac", "#5f6871"),
}


def card(light, mid, dark, sparkle=False, w=190, h=212, empty=False):
    defs = (lin("rim", [(0, light), (0.5, dark), (1, mid)], x2=1, y2=1) +
            rad("face", [(0, lighten(light, 0.35)), (0.7, light), (1, mid)], cy=0.45, r=0.7) +
            lin("sheen", [(0, "#ffffff", 0), (0.5, "#ffffff", 0.35), (1, "#ffffff", 0)], x2=1, y2=0.6))
    b = [f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="18" fill="url(#rim)" stroke="{INK}" stroke-width="4"/>',
         f'<rect x="12" y="12" width="{w - 24}" height="{h - 24}" rx="11" fill="url(#face)" stroke="{dark}" stroke-width="2.5"/>',
         "" if empty else f'<path d="M 12 {h * 0.62} L {w * 0.62} 12 L {w * 0.82} 12 L 12 {h * 0.8} Z" fill="url(#sheen)" opacity="0.7"/>',
         f'<rect x="20" y="20" width="{w - 40}" height="{h - 40}" rx="7" fill="none" stroke="{dark}" stroke-opacity="0.6" stroke-width="2.5" stroke-dasharray="9 6"/>' if empty else
         f'<rect x="18" y="18" width="{w - 36}" height="{h - 36}" rx="7" fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="1.5"/>']
    for cx, cy in ((22, 22), (w - 22, 22), (22, h - 22), (w - 22, h - 22)):
        b.append(f'<circle cx="{cx}" cy="{cy}" r="3.2" fill="{dark}" stroke="#ffffff" stroke-opacity="0.6" stroke-width="1"/>')
    if sparkle:
        for sx, sy, s in ((44, 46, 9), (150, 70, 6), (60, 168, 5), (140, 160, 8)):
            b.append(f'<path d="M {sx} {sy - s} L {sx + s * 0.25} {sy - s * 0.25} L {sx + s} {sy} L {sx + s * 0.25} {sy + s * 0.25} '
                     f'L {sx} {sy + s} L {sx - s * 0.25} {sy + s * 0.25} L {sx - s} {sy} L {sx - s * 0.25} {sy - s * 0.25} Z" fill="#ffffff" opacity="0.9"/>')
    return svg(w, h, "".join(b), defs)


for q, (l, m, d) in QUALITY.items():
    put(f"Sponsor{q}", card(l, m, d, sparkle=(q == "Diamond"), empty=(q == "None")))


def sponsor_overlay():
    # a ribbon for the word SPONSOR and a studded inner frame; the middle stays clear for the figure
    w, h = 190, 212
    y = h / 2 - 0.28 * h
    defs = lin("rb", [(0, "#e8473e"), (1, "#8e1b16")])
    body = (f'<rect x="20" y="20" width="{w - 40}" height="{h - 40}" rx="8" fill="none" stroke="{INK}" stroke-opacity="0.55" stroke-width="3" stroke-dasharray="2 7" stroke-linecap="round"/>'
            f'<path d="M 4 {y - 17} L 22 {y - 17} L 22 {y + 17} L 4 {y + 17} L 12 {y} Z" fill="#7a1611" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M {w - 4} {y - 17} L {w - 22} {y - 17} L {w - 22} {y + 17} L {w - 4} {y + 17} L {w - 12} {y} Z" fill="#7a1611" stroke="{INK}" stroke-width="2"/>'
            f'<rect x="16" y="{y - 20}" width="{w - 32}" height="40" rx="5" fill="url(#rb)" stroke="{INK}" stroke-width="2.5"/>'
            f'<path d="M 20 {y - 14} L {w - 20} {y - 14}" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"/>')
    return svg(w, h, body, defs)


put("SponsorOverlay", sponsor_overlay())


def card_back():
    w, h = 190, 212
    defs = (lin("rim", [(0, "#5b6f86"), (0.5, "#1d2836"), (1, "#43566b")], x2=1, y2=1) +
            rad("face", [(0, "#2d5f93"), (1, "#0f2138")], cy=0.45, r=0.7) +
            '<pattern id="dia" width="22" height="22" patternUnits="userSpaceOnUse" patternTransform="rotate(45)">'
            '<rect width="22" height="22" fill="none" stroke="#ffffff" stroke-opacity="0.09" stroke-width="2"/></pattern>')
    body = (f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="18" fill="url(#rim)" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="12" y="12" width="{w - 24}" height="{h - 24}" rx="11" fill="url(#face)" stroke="{GOLD}" stroke-width="2.5"/>'
            f'<rect x="12" y="12" width="{w - 24}" height="{h - 24}" rx="11" fill="url(#dia)"/>'
            f'<circle cx="{w / 2}" cy="{h / 2}" r="50" fill="#0b1626" opacity="0.55" stroke="{GOLD}" stroke-opacity="0.7" stroke-width="3"/>'
            f'<polygon points="{star_points(w / 2, 30, 9, 4)}" fill="{GOLD}"/><polygon points="{star_points(w / 2, h - 30, 9, 4)}" fill="{GOLD}"/>')
    return svg(w, h, body, defs)


put("SponsorUnknown", card_back())


def picture_frame(light, mid, dark, sparkle=False):
    # the backing of a recruit preview: the square portrait covers its middle, the bands show above and below
    w, h = 180, 220
    defs = (lin("rim", [(0, light), (0.5, dark), (1, mid)], x2=1, y2=1) +
            rad("well", [(0, "#3b4756"), (1, "#12181f")], cy=0.4, r=0.6) +
            lin("band", [(0, lighten(mid, 0.2)), (1, darken(mid, 0.25))]))
    b = [f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="16" fill="url(#rim)" stroke="{INK}" stroke-width="4"/>',
         f'<rect x="10" y="30" width="{w - 20}" height="{h - 60}" rx="8" fill="url(#well)" stroke="{dark}" stroke-width="2.5"/>',
         f'<rect x="12" y="8" width="{w - 24}" height="16" rx="5" fill="url(#band)" stroke="{dark}" stroke-width="1.5"/>',
         f'<rect x="12" y="{h - 24}" width="{w - 24}" height="16" rx="5" fill="url(#band)" stroke="{dark}" stroke-width="1.5"/>',
         f'<polygon points="{star_points(w / 2, 16, 7, 3)}" fill="#ffffff" opacity="0.85"/>',
         f'<polygon points="{star_points(w / 2, h - 16, 7, 3)}" fill="#ffffff" opacity="0.85"/>']
    if sparkle:
        for sx, sy in ((30, 16), (150, 16), (30, h - 16), (150, h - 16)):
            b.append(f'<circle cx="{sx}" cy="{sy}" r="3" fill="#ffffff"/>')
    return svg(w, h, "".join(b), defs)


for q in ("Bronze", "Silver", "Gold", "Diamond"):
    l, m, d = QUALITY[q]
    put(f"PictureFrame{q}", picture_frame(l, m, d, q == "Diamond"))


def trophy(light, mid, dark, gem=None):
    w, h = 240, 300
    defs = (lin("cup", [(0, dark), (0.3, light), (0.55, mid), (1, dark)], x2=1, y2=0) +
            lin("base", [(0, "#4a3a2c"), (1, "#1f1610")]) + lin("plate", [(0, light), (1, mid)]))
    gem_svg = ""
    if gem:
        gem_svg = (f'<path d="M 104 92 L 112 80 L 128 80 L 136 92 L 120 114 Z" fill="{gem}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
                   f'<path d="M 104 92 L 136 92 M 112 80 L 116 92 L 120 114 L 124 92 L 128 80" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="1.5"/>')
    body = (f'<path d="M 60 58 C 18 56 16 122 78 134" fill="none" stroke="{INK}" stroke-width="20" stroke-linecap="round"/>'
            f'<path d="M 180 58 C 222 56 224 122 162 134" fill="none" stroke="{INK}" stroke-width="20" stroke-linecap="round"/>'
            f'<path d="M 60 58 C 18 56 16 122 78 134" fill="none" stroke="{mid}" stroke-width="12" stroke-linecap="round"/>'
            f'<path d="M 180 58 C 222 56 224 122 162 134" fill="none" stroke="{mid}" stroke-width="12" stroke-linecap="round"/>'
            f'<path d="M 52 34 L 188 34 L 182 110 C 178 150 150 170 120 172 C 90 170 62 150 58 110 Z" fill="url(#cup)" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<ellipse cx="120" cy="36" rx="68" ry="10" fill="{darken(mid, 0.3)}" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M 76 52 C 74 96 84 132 104 152" fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="7" stroke-linecap="round"/>'
            f'{gem_svg}'
            f'<path d="M 106 170 L 134 170 L 130 206 L 110 206 Z" fill="url(#cup)" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="80" y="204" width="80" height="16" rx="5" fill="url(#plate)" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="64" y="220" width="112" height="58" rx="8" fill="url(#base)" stroke="{INK}" stroke-width="5"/>'
            f'<rect x="84" y="234" width="72" height="28" rx="4" fill="url(#plate)" stroke="{INK}" stroke-width="2.5"/>'
            f'<polygon points="{star_points(120, 248, 10, 4.5)}" fill="{darken(mid, 0.35)}"/>')
    return svg(w, h, body, defs)


put("TrophyBronze", trophy("#f3b98a", "#c47a3c", "#6d3a12"))
put("TrophySilver", trophy("#ffffff", "#b9c3cd", "#5d6873"))
put("TrophyGold", trophy("#fff3b0", "#f2bd2e", "#99600a"))
put("TrophyDiamond", trophy("#effdff", "#8fe0f5", "#2a7fa6", gem="#bff4ff"))


# ---------------------------------------------------------------- packs

PACKS = {"BRONZE": QUALITY["Bronze"], "SILVER": QUALITY["Silver"], "GOLD": QUALITY["Gold"], "DIAMOND": QUALITY["Diamond"]}


def foil_pack(w, h, light, mid, dark, emblem="", sparkle=False):
    # a sealed foil pack: crimped ends, a bright diagonal sheen and an emblem in the middle
    crimp_t, crimp_b = [], []
    n = 12
    for i in range(n + 1):
        x = 8 + (w - 16) * i / n
        crimp_t.append(f"{x:.1f},{10 if i % 2 else 4}")
        crimp_b.append(f"{x:.1f},{h - 10 if i % 2 else h - 4}")
    outline = f"M {crimp_t[0]} L " + " L ".join(crimp_t[1:]) + f" L {w - 8},{h - 4} L " + " L ".join(reversed(crimp_b[:-1])) + " Z"
    defs = (lin("foil", [(0, dark), (0.25, light), (0.5, mid), (0.75, lighten(light, 0.2)), (1, dark)], x2=1, y2=0.25) +
            lin("sh", [(0, "#ffffff", 0), (0.5, "#ffffff", 0.5), (1, "#ffffff", 0)], x2=1, y2=0.5) +
            rad("em", [(0, "#1b2430"), (1, "#0a0e13")]))
    b = [f'<path d="{outline}" fill="url(#foil)" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>',
         f'<rect x="8" y="16" width="{w - 16}" height="6" fill="{dark}" opacity="0.55"/>',
         f'<rect x="8" y="{h - 22}" width="{w - 16}" height="6" fill="{dark}" opacity="0.55"/>',
         f'<path d="M 8 {h * 0.7} L {w * 0.55} 24 L {w * 0.75} 24 L 8 {h * 0.9} Z" fill="url(#sh)" opacity="0.6"/>',
         emblem]
    if sparkle:
        for sx, sy, s in ((w * 0.22, h * 0.25, 8), (w * 0.8, h * 0.35, 6), (w * 0.75, h * 0.8, 7)):
            b.append(f'<path d="M {sx} {sy - s} L {sx + s * 0.25} {sy - s * 0.25} L {sx + s} {sy} L {sx + s * 0.25} {sy + s * 0.25} '
                     f'L {sx} {sy + s} L {sx - s * 0.25} {sy + s * 0.25} L {sx - s} {sy} L {sx - s * 0.25} {sy - s * 0.25} Z" fill="#ffffff"/>')
    return svg(w, h, "".join(b), defs)


def pack_emblem(w, h, mid, dark, inner):
    cx, cy = w / 2, h / 2
    r = min(w, h) * 0.3
    return (f'<circle cx="{cx}" cy="{cy}" r="{r + 4}" fill="{INK}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#em)" stroke="{mid}" stroke-width="3"/>'
            f'<g transform="translate({cx},{cy}) scale({r / 40})">{inner}</g>')


STAR_EMBLEM = lambda c: f'<polygon points="{star_points(0, 2, 28, 12)}" fill="{c}" stroke="#ffffff" stroke-width="2.5" stroke-linejoin="round"/>'

for pname, (l, m, d) in PACKS.items():
    put(f"{pname}Pack", foil_pack(148, 168, l, m, d, pack_emblem(148, 168, m, d, STAR_EMBLEM(m)), pname == "DIAMOND"))

# The wrestler-cards tile draws a random portrait over this pack, so its middle is a clear spotlight.
put("BasicPack", foil_pack(200, 240, "#ffb4a8", "#e0453a", "#7a1510",
                           '<ellipse cx="100" cy="128" rx="74" ry="82" fill="#0c1118" opacity="0.55" stroke="#ffffff" stroke-opacity="0.5" stroke-width="3"/>'))


def icon_row_emblem(w, h, items, mid):
    cx, cy = w / 2, h / 2
    parts = [f'<rect x="{w * 0.1}" y="{h * 0.3}" width="{w * 0.8}" height="{h * 0.4}" rx="18" fill="#0c1118" opacity="0.75" stroke="{mid}" stroke-width="3"/>']
    n = len(items)
    for i, it in enumerate(items):
        x = w * 0.1 + w * 0.8 * (i + 0.5) / n
        parts.append(f'<g transform="translate({x},{cy}) scale({w * 0.8 / n / 68:.3f})">{it}</g>')
    return "".join(parts)


coin_glyph = f'<circle r="30" fill="{GOLD}" stroke="#ffffff" stroke-width="4"/><polygon points="{star_points(0, 1, 15, 7)}" fill="#fff6c4"/>'
card_glyph = (f'<rect x="-22" y="-30" width="44" height="60" rx="6" fill="#ffffff"/>'
              f'<rect x="-15" y="-23" width="30" height="46" rx="3" fill="{BLUE}"/>'
              f'<polygon points="{star_points(0, 0, 11, 5)}" fill="#ffffff"/>')
whistle_glyph = (f'<circle cx="-8" cy="8" r="21" fill="#ffffff"/><rect x="-8" y="-13" width="42" height="17" rx="4" fill="#ffffff"/>'
                 f'<rect x="-12" y="-6" width="10" height="6" rx="2" fill="{INK}"/>'
                 f'<circle cx="-31" cy="-10" r="6" fill="none" stroke="#ffffff" stroke-width="4"/>')
binoc_glyph = (f'<circle cx="-14" cy="8" r="14" fill="#ffffff"/><circle cx="14" cy="8" r="14" fill="#ffffff"/>'
               f'<rect x="-22" y="-22" width="14" height="24" rx="4" fill="#ffffff"/><rect x="8" y="-22" width="14" height="24" rx="4" fill="#ffffff"/>'
               f'<rect x="-8" y="-12" width="16" height="10" fill="#ffffff"/>'
               f'<circle cx="-14" cy="8" r="7" fill="{BLUE}"/><circle cx="14" cy="8" r="7" fill="{BLUE}"/>')
plane_glyph = (f'<path d="M -30 4 L 30 -6 C 36 -7 36 3 30 4 L -24 12 Z" fill="#ffffff"/>'
               f'<path d="M -2 0 L 10 -26 L 18 -26 L 12 0 Z M -4 8 L 6 28 L 14 28 L 12 6 Z M -24 4 L -30 -12 L -22 -12 L -14 2 Z" fill="#ffffff"/>')

put("ManagerPackWithIcons", foil_pack(240, 240, "#b5d8ff", "#3d7fd0", "#153e75",
                                      icon_row_emblem(240, 240, [coin_glyph, card_glyph, whistle_glyph], "#9fd0ff")))
put("DiamondStaffPack", foil_pack(240, 240, "#e6fbff", "#8fe0f5", "#2e8fb8",
                                  icon_row_emblem(240, 240, [whistle_glyph, binoc_glyph, plane_glyph], "#e6fbff"), True))


# ---------------------------------------------------------------- staff and bonus pictures

def whistle():
    w, h = 160, 90
    defs = lin("m", [(0, "#f4f7fa"), (0.5, "#aeb9c4"), (1, "#5f6b77")]) + lin("c", [(0, "#ff6b5e"), (1, "#b8231b")])
    body = (f'<path d="M 18 22 C 4 30 6 52 20 60" fill="none" stroke="url(#c)" stroke-width="6" stroke-linecap="round"/>'
            f'<circle cx="58" cy="52" r="30" fill="url(#m)" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M 52 22 L 146 22 C 152 22 154 28 154 32 L 154 40 C 154 44 150 46 146 46 L 82 46 Z" fill="url(#m)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
            f'<rect x="126" y="26" width="16" height="8" rx="3" fill="{INK}"/>'
            f'<circle cx="58" cy="52" r="11" fill="{INK}"/>'
            f'<path d="M 40 36 C 46 30 56 28 64 30" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.8"/>'
            f'<circle cx="22" cy="22" r="7" fill="none" stroke="{INK}" stroke-width="4"/>')
    return svg(w, h, body, defs)


put("Whistle", whistle())


def airplane():
    w, h = 160, 100
    defs = lin("b", [(0, "#ffffff"), (1, "#a9b8c8")]) + lin("t", [(0, "#ff7a5c"), (1, "#c2311f")])
    body = (f'<path d="M 88 44 L 66 6 L 54 6 L 64 46 Z" fill="url(#b)" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M 20 50 C 20 42 30 40 40 40 L 138 40 C 154 40 158 48 158 52 C 158 58 150 62 138 62 L 40 62 C 30 62 20 58 20 50 Z" fill="url(#b)" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M 86 58 L 62 96 L 50 96 L 62 58 Z" fill="url(#b)" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M 30 42 L 14 14 L 4 14 L 10 46 Z" fill="url(#t)" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M 140 44 C 146 44 150 47 152 50 L 138 50 Z" fill="#3d6fa8"/>'
            + "".join(f'<circle cx="{x}" cy="48" r="3" fill="#3d6fa8"/>' for x in range(52, 132, 12)) +
            f'<path d="M 40 56 L 140 56" stroke="#c2311f" stroke-width="3"/>')
    return svg(w, h, body, defs)


put("airplane", airplane())


def binoculars():
    s = 160
    defs = lin("b", [(0, "#4a5866"), (1, "#151b22")]) + rad("l", [(0, "#bfe8ff"), (0.6, "#3d8fd6"), (1, "#0d2a4a")], cx=0.4, cy=0.35)
    body = (f'<rect x="18" y="30" width="48" height="74" rx="14" fill="url(#b)" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="94" y="30" width="48" height="74" rx="14" fill="url(#b)" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="60" y="46" width="40" height="26" rx="6" fill="url(#b)" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="42" cy="116" r="32" fill="url(#b)" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="118" cy="116" r="32" fill="url(#b)" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="42" cy="116" r="22" fill="url(#l)" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="118" cy="116" r="22" fill="url(#l)" stroke="{INK}" stroke-width="3"/>'
            f'<ellipse cx="35" cy="108" rx="8" ry="5" fill="#ffffff" opacity="0.7"/><ellipse cx="111" cy="108" rx="8" ry="5" fill="#ffffff" opacity="0.7"/>'
            f'<rect x="26" y="20" width="32" height="16" rx="5" fill="#2b343e" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="102" y="20" width="32" height="16" rx="5" fill="#2b343e" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M 28 44 L 28 90 M 104 44 L 104 90" stroke="#ffffff" stroke-opacity="0.25" stroke-width="5" stroke-linecap="round"/>')
    return svg(s, s, body, defs)


put("Binoculars", binoculars())


def unlocked():
    s = 120
    defs = lin("b", [(0, "#ffd866"), (1, "#c98a0c")]) + lin("m", [(0, "#e9eef3"), (1, "#8793a0")])
    body = (f'<path d="M 38 58 L 38 36 C 38 12 78 8 82 32" fill="none" stroke="{INK}" stroke-width="17" stroke-linecap="round"/>'
            f'<path d="M 38 58 L 38 36 C 38 12 78 8 82 32" fill="none" stroke="url(#m)" stroke-width="10" stroke-linecap="round"/>'
            f'<rect x="22" y="54" width="76" height="58" rx="12" fill="url(#b)" stroke="{INK}" stroke-width="4.5"/>'
            f'<rect x="30" y="60" width="60" height="12" rx="5" fill="#ffffff" opacity="0.3"/>'
            f'<circle cx="60" cy="80" r="8" fill="{INK}"/><rect x="56" y="82" width="8" height="18" rx="3" fill="{INK}"/>')
    return svg(s, s, body, defs)


put("Unlocked", unlocked())


def nodq():
    s = 120
    defs = lin("r", [(0, "#ff6b5e"), (1, "#b8231b")])
    body = (f'<circle cx="60" cy="60" r="54" fill="#ffffff" stroke="{INK}" stroke-width="5"/>'
            + text(60, 62, "DQ", 44, INK) +
            f'<circle cx="60" cy="60" r="46" fill="none" stroke="url(#r)" stroke-width="11"/>'
            f'<path d="M 27 93 L 93 27" stroke="url(#r)" stroke-width="11" stroke-linecap="round"/>'
            f'<circle cx="60" cy="60" r="54" fill="none" stroke="{INK}" stroke-width="5"/>')
    return svg(s, s, body, defs)


put("NoDQ", nodq())


def recovery_can(w, h, c1, c2, symbol):
    # tall drink can: the energy refill marks
    defs = (lin("can", [(0, darken(c1, 0.35)), (0.3, lighten(c1, 0.35)), (0.55, c1), (1, darken(c2, 0.3))], x2=1, y2=0) +
            lin("top", [(0, "#f1f4f7"), (0.5, "#9aa6b2"), (1, "#5a6571")], x2=1, y2=0))
    r = w * 0.42
    body = (f'<rect x="{w * 0.08}" y="{h * 0.08}" width="{w * 0.84}" height="{h * 0.86}" rx="{r * 0.6}" fill="url(#can)" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="{w * 0.14}" y="{h * 0.02}" width="{w * 0.72}" height="{h * 0.1}" rx="4" fill="url(#top)" stroke="{INK}" stroke-width="2.5"/>'
            f'<rect x="{w * 0.08}" y="{h * 0.3}" width="{w * 0.84}" height="{h * 0.36}" fill="#ffffff" opacity="0.18"/>'
            f'<g transform="translate({w / 2},{h * 0.48}) scale({w / 95})">{symbol}</g>'
            f'<path d="M {w * 0.26} {h * 0.16} L {w * 0.26} {h * 0.86}" stroke="#ffffff" stroke-opacity="0.5" stroke-width="{w * 0.08}" stroke-linecap="round"/>')
    return svg(w, h, body, defs)


bolt_sym = f'<path d="M 6 -30 L -16 4 L -2 4 L -8 30 L 16 -6 L 2 -6 Z" fill="#fff6a0" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
plus_sym = f'<path d="M 0 -18 L 0 18 M -18 0 L 18 0" stroke="{INK}" stroke-width="14" stroke-linecap="round"/><path d="M 0 -18 L 0 18 M -18 0 L 18 0" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>'
put("Recovery", recovery_can(48, 132, "#3cc85a", "#1b7a32", bolt_sym))
put("RecoveryManager", recovery_can(48, 132, "#3d8fe6", "#1a4f99", plus_sym))


def quorvane_vial():
    w, h = 38, 95
    defs = (rad("glow", [(0, "#f3d9ff", 0.95), (0.5, "#b46cf0", 0.9), (1, "#5a1f94", 1)], cy=0.6, r=0.6) +
            lin("glass", [(0, "#ffffff", 0.5), (1, "#ffffff", 0)], x2=1, y2=0) + blur_filter("b", 2))
    body = (f'<ellipse cx="19" cy="62" rx="17" ry="30" fill="#c27cff" opacity="0.5" filter="url(#b)"/>'
            f'<rect x="13" y="3" width="12" height="10" rx="2" fill="#8c6a4a" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M 14 13 L 24 13 L 24 30 C 34 36 36 46 36 60 C 36 80 30 92 19 92 C 8 92 2 80 2 60 C 2 46 4 36 14 30 Z" fill="url(#glow)" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
            f'<path d="M 8 50 C 8 42 10 38 14 35 L 14 60 Z" fill="url(#glass)"/>'
            f'<path d="M 21 52 L 13 66 L 19 66 L 16 78 L 26 62 L 20 62 Z" fill="#ffffff" opacity="0.9"/>')
    return svg(w, h, body, defs)


put("QuorvaneRecovery", quorvane_vial())


def folded_chair():
    s = 160
    defs = lin("m", [(0, "#e7ecf1"), (0.5, "#9ba7b3"), (1, "#56616c")], x2=1, y2=0) + lin("seat", [(0, "#c5ced6"), (1, "#6b7681")])
    body = (f'<g transform="rotate(-12 80 80)">'
            f'<path d="M 56 20 L 62 146 M 104 20 L 98 146" stroke="{INK}" stroke-width="13" stroke-linecap="round"/>'
            f'<path d="M 56 20 L 62 146 M 104 20 L 98 146" stroke="url(#m)" stroke-width="7" stroke-linecap="round"/>'
            f'<rect x="48" y="14" width="64" height="46" rx="8" fill="url(#seat)" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="54" y="20" width="52" height="10" rx="4" fill="#ffffff" opacity="0.45"/>'
            f'<rect x="50" y="84" width="60" height="18" rx="5" fill="url(#seat)" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M 50 120 L 110 120" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>'
            f'<path d="M 50 120 L 110 120" stroke="url(#m)" stroke-width="4" stroke-linecap="round"/></g>')
    return svg(s, s, body, defs)


put("FoldedChair", folded_chair())


def ref_card(colour):
    defs = lin("c", [(0, lighten(colour, 0.25)), (1, darken(colour, 0.15))]) + lin("g", [(0, "#fff", 0.55), (1, "#fff", 0)])
    body = (f'<rect x="3" y="3" width="34" height="46" rx="4" fill="url(#c)" stroke="{INK}" stroke-width="3" transform="rotate(6 20 26)"/>'
            f'<path d="M 8 8 L 26 8 L 8 30 Z" fill="url(#g)" transform="rotate(6 20 26)"/>')
    return svg(40, 52, body, defs)


put("YellowCard", ref_card("#ffd21f"))
put("RedCard", ref_card("#e5322b"))


def perfect_bubble():
    w, h = 400, 258
    pts = []
    n = 22
    rnd = random.Random(7)
    for i in range(2 * n):
        a = math.radians(i * 180 / n)
        r = (1.0 if i % 2 == 0 else 0.78) * (0.96 + 0.08 * rnd.random())
        pts.append(f"{200 + 192 * r * math.cos(a):.1f},{129 + 122 * r * math.sin(a):.1f}")
    inner = []
    for i in range(2 * n):
        a = math.radians(i * 180 / n + 4)
        r = (0.84 if i % 2 == 0 else 0.68)
        inner.append(f"{200 + 192 * r * math.cos(a):.1f},{129 + 122 * r * math.sin(a):.1f}")
    defs = (rad("b", [(0, "#fff7b0"), (0.6, "#ffc928"), (1, "#f08a0c")]) + shadow_filter("s", 0, 4, 3, 0.5))
    body = (f'<polygon points="{" ".join(pts)}" fill="#e23b2e" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<polygon points="{" ".join(inner)}" fill="url(#b)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<g filter="url(#s)" transform="rotate(-6 200 129)">'
            + text(200, 122, "PERFECT!", 62, "#ffffff", extra=f'stroke="{INK}" stroke-width="12" stroke-linejoin="round" paint-order="stroke" font-style="italic"')
            + text(200, 176, "MATCH", 30, "#e23b2e", extra=f'stroke="#ffffff" stroke-width="7" stroke-linejoin="round" paint-order="stroke" letter-spacing="4"')
            + '</g>')
    return svg(w, h, body, defs)


put("PerfectBubble", perfect_bubble())


def speed_icon(count, selected):
    w = 48 + (count - 1) * 32
    h = 48
    c = "#f6c343" if selected else "#9aa6b2"
    defs = lin("f", [(0, lighten(c, 0.3)), (1, darken(c, 0.25))]) + lin("bg", [(0, "#34404c" if selected else "#27303a"), (1, "#10151b")])
    body = [f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="12" fill="url(#bg)" stroke="{c if selected else INK}" stroke-width="3"/>']
    for i in range(count):
        x0 = 12 + i * 32 - (i * 4 if count > 1 else 0)
        x0 = (w - (count * 32 - 8)) / 2 + i * 32 - 2
        body.append(f'<polygon points="{x0 + 4},12 {x0 + 28},24 {x0 + 4},36" fill="url(#f)" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>')
    if selected:
        body.append(f'<rect x="5" y="5" width="{w - 10}" height="{h * 0.36}" rx="8" fill="#ffffff" opacity="0.14"/>')
    return svg(w, h, "".join(body), defs)


for n, k in (("MatchPlay", 1), ("MatchDoubleSpeed", 2), ("MatchTripleSpeed", 3)):
    put(n, speed_icon(k, False))
    put(n + "Select", speed_icon(k, True))


def hit_point_bar():
    w, h = 598, 64
    defs = (lin("f", [(0, "#3b4653"), (1, "#141a21")]) + lin("rim", [(0, "#b8c3ce"), (1, "#4b5663")]) +
            rad("vs", [(0, "#ffde6a"), (1, "#c47f0a")]))
    cy = h / 2 - 4
    body = (f'<rect x="2" y="6" width="{w - 4}" height="{h - 12}" rx="14" fill="url(#f)" stroke="{INK}" stroke-width="3.5"/>'
            f'<rect x="6" y="10" width="{w - 12}" height="{h - 20}" rx="10" fill="none" stroke="url(#rim)" stroke-width="2"/>'
            f'<rect x="14" y="{cy - 14}" width="{w / 2 - 44}" height="28" rx="5" fill="#07090c" stroke="#56616d" stroke-width="1.5"/>'
            f'<rect x="{w / 2 + 30}" y="{cy - 14}" width="{w / 2 - 44}" height="28" rx="5" fill="#07090c" stroke="#56616d" stroke-width="1.5"/>'
            f'<circle cx="{w / 2}" cy="{h / 2}" r="27" fill="url(#vs)" stroke="{INK}" stroke-width="3.5"/>'
            + text(w / 2, h / 2 + 1, "VS", 22, "#ffffff", extra=f'stroke="{INK}" stroke-width="5" paint-order="stroke" stroke-linejoin="round"'))
    return svg(w, h, body, defs)


put("MatchHitPointBar", hit_point_bar())


# ---------------------------------------------------------------- speech bubble

def speech(part):
    w = 400
    fill, edge = "#fbfcfd", "#2a333d"
    if part == "Top":
        body = (f'<path d="M 6 40 L 6 22 C 6 10 14 4 26 4 L {w - 26} 4 C {w - 14} 4 {w - 6} 10 {w - 6} 22 L {w - 6} 40 Z" fill="{fill}"/>'
                f'<path d="M 6 40 L 6 22 C 6 10 14 4 26 4 L {w - 26} 4 C {w - 14} 4 {w - 6} 10 {w - 6} 22 L {w - 6} 40" fill="none" stroke="{edge}" stroke-width="4"/>')
        return svg(w, 40, body)
    if part == "Middle":
        body = (f'<rect x="6" y="0" width="{w - 12}" height="30" fill="{fill}"/>'
                f'<path d="M 6 0 L 6 30 M {w - 6} 0 L {w - 6} 30" stroke="{edge}" stroke-width="4"/>')
        return svg(w, 30, body)
    # the bottom carries the last text lines and the tail that points down at the speaker
    body = (f'<path d="M 6 0 L 6 50 C 6 62 14 68 26 68 L 60 68 L 44 101 L 96 68 L {w - 26} 68 C {w - 14} 68 {w - 6} 62 {w - 6} 50 L {w - 6} 0 Z" fill="{fill}"/>'
            f'<path d="M 6 0 L 6 50 C 6 62 14 68 26 68 L 60 68 L 44 101 L 96 68 L {w - 26} 68 C {w - 14} 68 {w - 6} 62 {w - 6} 50 L {w - 6} 0" fill="none" stroke="{edge}" stroke-width="4" stroke-linejoin="round"/>')
    return svg(w, 105, body)


for p in ("Top", "Middle", "Bottom"):
    put(f"SpeechBubble{p}", speech(p))


# ---------------------------------------------------------------- banners, title, backgrounds

def quorvania_banner():
    w, h = 340, 96
    defs = (lin("g", [(0, "#fff0a0"), (0.45, "#f2b927"), (1, "#a8650a")]) + lin("dk", [(0, "#7a1f12"), (1, "#3d0c06")]) +
            lin("sh", [(0, "#ffffff", 0.5), (1, "#ffffff", 0)]))
    body = (f'<path d="M 4 30 L 36 30 L 36 82 L 4 82 L 18 56 Z" fill="url(#dk)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M {w - 4} 30 L {w - 36} 30 L {w - 36} 82 L {w - 4} 82 L {w - 18} 56 Z" fill="url(#dk)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<rect x="22" y="10" width="{w - 44}" height="{h - 20}" rx="16" fill="url(#g)" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="30" y="17" width="{w - 60}" height="{h - 34}" rx="11" fill="none" stroke="#7a4a06" stroke-width="2"/>'
            f'<rect x="30" y="15" width="{w - 60}" height="24" rx="10" fill="url(#sh)"/>'
            f'<polygon points="{star_points(46, h / 2, 10, 4.5)}" fill="#7a4a06"/><polygon points="{star_points(w - 46, h / 2, 10, 4.5)}" fill="#7a4a06"/>')
    return svg(w, h, body, defs)


put("QuorvaniaBanner", quorvania_banner())


def wrestler_banner():
    w, h = 360, 40
    defs = lin("g", [(0, "#ffe58a"), (0.5, "#e9a91e"), (1, "#9a5c08")]) + lin("sh", [(0, "#ffffff", 0.55), (1, "#ffffff", 0)])
    body = (f'<path d="M 2 4 L {w - 2} 4 L {w - 14} 20 L {w - 2} 36 L 2 36 L 14 20 Z" fill="url(#g)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M 16 9 L {w - 16} 9" stroke="#ffffff" stroke-opacity="0.6" stroke-width="2.5" stroke-linecap="round"/>'
            f'<path d="M 14 31 L {w - 14} 31" stroke="#7a4a06" stroke-opacity="0.6" stroke-width="2"/>')
    return svg(w, h, body, defs)


put("QuorvaniaWrestlerBanner", wrestler_banner())


def title():
    w, h = 600, 50
    defs = (lin("gold", [(0, "#fff6c0"), (0.45, "#ffd23f"), (0.55, "#f0a818"), (1, "#b86a06")]) +
            lin("steel", [(0, "#ffffff"), (0.5, "#dfe6ec"), (0.55, "#aab6c1"), (1, "#e9eef2")]))
    style = f'font-style="italic" letter-spacing="1.5" stroke="{INK}" stroke-width="6" stroke-linejoin="round" paint-order="stroke"'
    body = (f'<path d="M 70 45 L 530 45" stroke="{GOLD_DARK}" stroke-width="3" stroke-linecap="round" opacity="0.8"/>'
            f'<text x="300" y="36" {FONT} font-size="34" text-anchor="middle" {style}>'
            f'<tspan fill="url(#gold)">QUORVANE</tspan><tspan fill="url(#steel)" dx="14">WRESTLING</tspan></text>')
    return svg(w, h, body, defs)


put("QuorvaneWrestling", title())


def top_line():
    w, h = 640, 20
    defs = (lin("g", [(0, "#b86a06"), (0.5, "#ffd23f"), (1, "#b86a06")], x2=1, y2=0) +
            lin("sh", [(0, "#000000", 0.55), (1, "#000000", 0)]))
    body = (f'<rect x="0" y="0" width="{w}" height="5" fill="url(#g)"/>'
            f'<rect x="0" y="5" width="{w}" height="1.5" fill="#5a3204"/>'
            f'<rect x="0" y="6.5" width="{w}" height="13.5" fill="url(#sh)"/>')
    return svg(w, h, body, defs)


put("TopLine", top_line())


def gray_parts():
    w, h = 640, 960
    defs = rad("v", [(0, "#3a434e"), (0.6, "#232a32"), (1, "#0f1318")], cy=0.42, r=0.75)
    return f'<rect width="{w}" height="{h}" fill="url(#v)"/>', defs


def gray_background():
    return svg(640, 960, *gray_parts())


put("GrayBackground", gray_background())


def background_parts():
    # arena light: spotlight beams from the roof and a faint crowd of dots near the bottom,
    # laid over the grey at half strength
    w, h = 640, 960
    defs = (lin("beam", [(0, "#ffffff", 0.55), (1, "#ffffff", 0)]) +
            rad("floor", [(0, "#5a7da3", 0.6), (1, "#5a7da3", 0)], cy=0.9, r=0.6) +
            '<pattern id="hex" width="28" height="48" patternUnits="userSpaceOnUse">'
            '<path d="M 14 0 L 28 8 L 28 24 L 14 32 L 0 24 L 0 8 Z M 14 32 L 14 48" fill="none" stroke="#ffffff" stroke-opacity="0.06" stroke-width="1.5"/></pattern>')
    beams = []
    for x, spread in ((110, 150), (320, 190), (530, 150)):
        beams.append(f'<polygon points="{x - 16},0 {x + 16},0 {x + spread},{h * 0.8} {x - spread},{h * 0.8}" fill="url(#beam)" opacity="0.35"/>')
    # the crowd as two rows of head-and-shoulder silhouettes, one flat shape at low strength
    rnd = random.Random(3)
    crowd = []
    for row, (base, r0) in enumerate(((h - 70, 15), (h - 18, 19))):
        x = -10.0
        while x < w + 20:
            r = r0 * rnd.uniform(0.85, 1.15)
            y = base + rnd.uniform(-6, 6)
            crowd.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}"/>'
                         f'<ellipse cx="{x:.1f}" cy="{y + r * 2.1:.1f}" rx="{r * 1.7:.1f}" ry="{r * 1.3:.1f}"/>')
            x += r * rnd.uniform(2.1, 2.8)
    crowd = [f'<g fill="#05080c" opacity="0.55">{"".join(crowd)}</g>']
    body = (f'<rect width="{w}" height="{h}" fill="#1b2632"/><rect width="{w}" height="{h}" fill="url(#hex)"/>'
            + "".join(beams) + f'<rect width="{w}" height="{h}" fill="url(#floor)"/>' + "".join(crowd))
    return body, defs


def background():
    return svg(640, 960, *background_parts())


def screen_background():
    # what every screen shows behind it: the arena light at half strength over the grey, made
    # here once rather than blended on every frame
    gray, gray_defs = gray_parts()
    arena, arena_defs = background_parts()
    return svg(640, 960, gray + f'<g opacity="0.5">{arena}</g>', gray_defs + arena_defs)


put("background", background())
put("ScreenBackground", screen_background())


# ---------------------------------------------------------------- the ring

def ring_picture():
    w, h = 640, 480
    rnd = random.Random(11)
    defs = (lin("sky", [(0, "#05070b"), (1, "#1a2230")]) +
            lin("mat", [(0, "#d9dde2"), (1, "#9aa3ad")]) +
            lin("apron", [(0, "#1b3f6e"), (1, "#0b1a30")]) +
            lin("post", [(0, "#d5dbe1"), (0.5, "#8a96a2"), (1, "#4b5662")], x2=1, y2=0) +
            rad("spot", [(0, "#ffffff", 0.45), (1, "#ffffff", 0)], cy=0.5, r=0.5) +
            lin("beam", [(0, "#fff2c4", 0.22), (1, "#fff2c4", 0)]) + blur_filter("b", 1.2) +
            lin("dim", [(0, "#000000", 0.75), (1, "#000000", 0.1)]))
    crowd = []
    for row in range(9):
        y = 40 + row * 18
        for i in range(40):
            x = i * 17 + (row % 2) * 8 + rnd.uniform(-3, 3)
            r = 6 + row * 0.5
            shade = rnd.choice(["#1d242e", "#252e3a", "#1a2029", "#2c3645"])
            crowd.append(f'<circle cx="{x:.1f}" cy="{y + rnd.uniform(-2, 2):.1f}" r="{r:.1f}" fill="{shade}"/>'
                         f'<rect x="{x - r * 1.2:.1f}" y="{y + r * 0.8:.1f}" width="{r * 2.4:.1f}" height="{r * 2:.1f}" rx="{r * 0.8:.1f}" fill="{shade}"/>')
    flashes = "".join(f'<circle cx="{rnd.uniform(0, w):.0f}" cy="{rnd.uniform(30, 200):.0f}" r="{rnd.uniform(1.5, 3):.1f}" fill="#ffffff" opacity="0.8"/>'
                      for _ in range(24))
    # mat seen from the front: back edge at y 210, front edge at y 372
    body = (f'<rect width="{w}" height="{h}" fill="url(#sky)"/>' + "".join(crowd) +
            f'<rect width="{w}" height="200" fill="url(#dim)"/>' + flashes +
            f'<polygon points="250,0 390,0 560,372 80,372" fill="url(#beam)"/>'
            f'<rect x="0" y="196" width="{w}" height="18" fill="#0b0f14"/>'
            f'<polygon points="70,212 570,212 626,372 14,372" fill="url(#mat)" stroke="{INK}" stroke-width="3"/>'
            f'<ellipse cx="320" cy="300" rx="250" ry="70" fill="url(#spot)"/>'
            f'<ellipse cx="320" cy="296" rx="70" ry="22" fill="none" stroke="#c3313a" stroke-opacity="0.55" stroke-width="6"/>'
            f'<polygon points="{star_points(320, 296, 18, 8)}" fill="#c3313a" opacity="0.55" transform="scale(1 0.4) translate(0 444)"/>'
            # back ropes and posts
            f'<rect x="62" y="120" width="14" height="100" rx="4" fill="url(#post)" stroke="{INK}" stroke-width="2.5"/>'
            f'<rect x="564" y="120" width="14" height="100" rx="4" fill="url(#post)" stroke="{INK}" stroke-width="2.5"/>'
            + "".join(f'<path d="M 69 {y} L 571 {y}" stroke="#0b0f14" stroke-width="5"/><path d="M 69 {y} L 571 {y}" stroke="{c}" stroke-width="3"/>'
                      for y, c in ((134, "#d83a3a"), (158, "#f2f2f2"), (182, "#2f6fd8"))) +
            # the apron with its skirt
            f'<rect x="14" y="370" width="612" height="110" fill="url(#apron)" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="14" y="370" width="612" height="10" fill="#ffffff" opacity="0.25"/>'
            f'<path d="M 14 380 L 626 380" stroke="{GOLD}" stroke-width="3" opacity="0.8"/>'
            + "".join(f'<path d="M {x} 382 L {x} 480" stroke="#000000" stroke-opacity="0.2" stroke-width="2"/>' for x in range(40, 626, 48)))
    return svg(w, h, body, defs)


put("Ring2", ring_picture())


def ropes():
    # in front of the wrestlers: the front posts with their pads and three ropes sagging slightly
    w, h = 640, 480
    defs = (lin("post", [(0, "#e3e8ed"), (0.5, "#8e9aa6"), (1, "#4b5662")], x2=1, y2=0) +
            lin("pad", [(0, "#ff5a4e"), (1, "#a3201a")]) + lin("padb", [(0, "#5aa0ff"), (1, "#1d4fa3")]))

    def rope(y, c):
        d = f"M 24 {y} Q 320 {y + 8} 616 {y}"
        return (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>'
                f'<path d="{d}" fill="none" stroke="{c}" stroke-width="6" stroke-linecap="round"/>'
                f'<path d="M 24 {y - 1.5} Q 320 {y + 6.5} 616 {y - 1.5}" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="1.6"/>')

    def post(x, pad):
        return (f'<rect x="{x - 11}" y="236" width="22" height="150" rx="5" fill="url(#post)" stroke="{INK}" stroke-width="3"/>'
                + "".join(f'<rect x="{x - 15}" y="{y - 9}" width="30" height="18" rx="6" fill="url(#{pad})" stroke="{INK}" stroke-width="2.5"/>'
                          for y in (262, 300, 338)))
    body = (rope(262, "#e0403c") + rope(300, "#f4f4f4") + rope(338, "#2f6fd8") + post(22, "pad") + post(618, "padb"))
    return svg(w, h, body, defs)


put("Ring3", ropes())


def smoke():
    # a soft white puff; the particle system tints and blends it
    s = 256
    rnd = random.Random(5)
    defs = rad("p", [(0, "#ffffff", 0.9), (0.5, "#ffffff", 0.45), (1, "#ffffff", 0)]) + blur_filter("b", 10)
    blobs = []
    for _ in range(9):
        cx = 128 + rnd.uniform(-40, 40)
        cy = 128 + rnd.uniform(-40, 40)
        r = rnd.uniform(40, 70)
        blobs.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="url(#p)" opacity="{rnd.uniform(0.4, 0.7):.2f}"/>')
    return svg(s, s, f'<g filter="url(#b)">{"".join(blobs)}</g>', defs)


SMOKE = smoke()
