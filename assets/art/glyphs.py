"""White pictograms drawn in a 100 x 100 box centred on (0, 0); buttons and badges place them."""
from svgkit import gear_path, star_points, polar

W = "#ffffff"


def arrow_left():
    return f'<path d="M -26 0 L 2 -27 L 2 -12 L 26 -12 L 26 12 L 2 12 L 2 27 Z" fill="{W}" stroke="{W}" stroke-width="4" stroke-linejoin="round"/>'


def arrow_right():
    return f'<g transform="scale(-1,1)">{arrow_left()}</g>'


def check():
    return f'<path d="M -24 1 L -8 17 L 24 -17" fill="none" stroke="{W}" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>'


def cross():
    return (f'<path d="M -19 -19 L 19 19 M 19 -19 L -19 19" fill="none" stroke="{W}" stroke-width="13" '
            f'stroke-linecap="round"/>')


def exit_door():
    return (f'<path d="M 6 -26 L -22 -26 L -22 26 L 6 26" fill="none" stroke="{W}" stroke-width="7" stroke-linejoin="round"/>'
            f'<path d="M -6 0 L 18 0" stroke="{W}" stroke-width="9" stroke-linecap="round"/>'
            f'<path d="M 12 -14 L 28 0 L 12 14 Z" fill="{W}" stroke="{W}" stroke-width="4" stroke-linejoin="round"/>')


def person(cx=0, cy=0, s=1.0):
    return (f'<g transform="translate({cx},{cy}) scale({s})">'
            f'<circle cx="0" cy="-13" r="11" fill="{W}"/>'
            f'<path d="M -20 22 C -20 2 -11 -1 0 -1 C 11 -1 20 2 20 22 Z" fill="{W}"/></g>')


def hire():
    return (person(-7, 2, 1.05) +
            f'<path d="M 22 -20 L 22 0 M 12 -10 L 32 -10" stroke="{W}" stroke-width="7" stroke-linecap="round"/>')


def friends():
    return (f'<g opacity="0.75">{person(12, -2, 0.85)}</g>' + person(-8, 4, 1.0))


def ring():
    # a wrestling ring seen from the front: posts, three ropes, the apron
    return (f'<path d="M -28 -18 L -28 22 M 28 -18 L 28 22" stroke="{W}" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="M -28 -12 L 28 -12 M -28 0 L 28 0 M -28 12 L 28 12" stroke="{W}" stroke-width="4"/>'
            f'<rect x="-33" y="20" width="66" height="9" rx="3" fill="{W}"/>')


def versus():
    return (f'<text x="0" y="15" font-family="Lato" font-weight="bold" font-style="italic" font-size="46" '
            f'text-anchor="middle" fill="{W}" letter-spacing="-2">VS</text>')


def cart():
    return (f'<path d="M -30 -20 L -20 -20 L -12 12 L 20 12 L 27 -10 L -16 -10" fill="none" stroke="{W}" '
            f'stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<circle cx="-8" cy="23" r="6" fill="{W}"/><circle cx="16" cy="23" r="6" fill="{W}"/>')


def pencil():
    return (f'<g transform="rotate(45)"><rect x="-9" y="-30" width="18" height="42" rx="3" fill="{W}"/>'
            f'<path d="M -9 16 L 9 16 L 0 32 Z" fill="{W}"/>'
            f'<rect x="-9" y="-24" width="18" height="5" fill="#000" opacity="0.25"/></g>')


def clock_back():
    return (f'<path d="M -20 -17 A 27 27 0 1 1 -27 4" fill="none" stroke="{W}" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="M -31 -26 L -15 -12 L -33 -7 Z" fill="{W}" stroke="{W}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M 0 -14 L 0 2 L 12 10" fill="none" stroke="{W}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>')


def gear():
    return f'<path d="{gear_path(0, 0, 30, 22, 8, 9)}" fill="{W}" fill-rule="evenodd"/>'


def clipboard():
    return (f'<rect x="-22" y="-24" width="44" height="54" rx="6" fill="none" stroke="{W}" stroke-width="7"/>'
            f'<rect x="-11" y="-31" width="22" height="12" rx="4" fill="{W}"/>'
            f'<path d="M -11 2 L -3 10 L 12 -6" fill="none" stroke="{W}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>')


def trophy():
    return (f'<path d="M -18 -26 L 18 -26 L 16 -2 C 14 8 6 12 0 12 C -6 12 -14 8 -16 -2 Z" fill="{W}"/>'
            f'<path d="M -17 -20 C -32 -20 -30 0 -14 2 M 17 -20 C 32 -20 30 0 14 2" fill="none" stroke="{W}" stroke-width="5"/>'
            f'<rect x="-5" y="10" width="10" height="10" fill="{W}"/>'
            f'<rect x="-16" y="19" width="32" height="9" rx="2" fill="{W}"/>')


def globe():
    return (f'<circle cx="0" cy="0" r="28" fill="none" stroke="{W}" stroke-width="6"/>'
            f'<ellipse cx="0" cy="0" rx="12" ry="28" fill="none" stroke="{W}" stroke-width="5"/>'
            f'<path d="M -28 0 L 28 0 M -24 -14 L 24 -14 M -24 14 L 24 14" stroke="{W}" stroke-width="4"/>')


def padlock(open_=False):
    shackle = ("M -13 -4 L -13 -16 A 13 13 0 0 1 13 -16 L 13 -12" if open_ else
               "M -13 -4 L -13 -14 A 13 13 0 0 1 13 -14 L 13 -4")
    return (f'<path d="{shackle}" fill="none" stroke="{W}" stroke-width="8" stroke-linecap="round"/>'
            f'<rect x="-22" y="-6" width="44" height="34" rx="6" fill="{W}"/>'
            f'<circle cx="0" cy="8" r="5" fill="#000" opacity="0.35"/>'
            f'<rect x="-2.5" y="9" width="5" height="10" rx="2" fill="#000" opacity="0.35"/>')


def question():
    return (f'<path d="M -13 -12 C -13 -26 13 -28 14 -13 C 15 -3 4 0 2 6 L 2 11" fill="none" stroke="{W}" '
            f'stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<circle cx="2" cy="25" r="6" fill="{W}"/>')


def bolt():
    return f'<path d="M 8 -34 L -20 6 L -2 6 L -10 34 L 20 -8 L 2 -8 Z" fill="{W}" stroke="{W}" stroke-width="2" stroke-linejoin="round"/>'


def star():
    return f'<polygon points="{star_points(0, 0, 30, 13)}" fill="{W}" stroke="{W}" stroke-width="3" stroke-linejoin="round"/>'


def fist():
    return (f'<rect x="-24" y="-20" width="42" height="34" rx="12" fill="{W}"/>'
            f'<path d="M -18 -8 L 10 -8 M -18 4 L 10 4" stroke="#000" stroke-opacity="0.25" stroke-width="3"/>'
            f'<rect x="-20" y="12" width="34" height="16" rx="4" fill="{W}"/>'
            f'<path d="M 16 -14 C 30 -12 30 8 16 10" fill="{W}"/>')


BUTTON_GLYPHS = {
    "Back": arrow_left, "Next": arrow_right, "Ok": check, "No": cross, "Fire": exit_door,
    "Hire": hire, "Friend": friends, "Matches": versus, "Store": cart, "Edit": pencil,
    "History": clock_back, "Settings": gear, "Staff": clipboard, "Trophy": trophy,
    "World": globe, "Lock": padlock,
}
