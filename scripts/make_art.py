#!/usr/bin/env python3
"""Draws the game's art as SVG files under assets/Art/ (Role/, UI/, Audit/).

One palette and one style for everything: round cartoon shapes with a dark
ink outline, light from the top left (linear gradients), soft glows as radial
gradients. The 72 hero levels are the hero table's ten heroes, each in up to
eight star grades (level L: hero (L - 1) mod 10 with (L - 1) div 10 + 1
stars): a grade brings a new outfit colour, then armour, then a cape, gold
and a glow, and its stars along the bottom; the figure grows a little with
every level.

The files are plain SVG 1.1 that SDL2_image (nanosvg) reads: gradient
coordinates in percentages, no filters, masks, text or <use>. Pictures meant to
stretch to any rectangle (panels, bars, buttons, backgrounds, the road) say
preserveAspectRatio="none". Run it again after a change; it rewrites every file.

    python3 scripts/make_art.py [ASSETS_DIR] [--link]

--link also names the picture on each catalogue line (assets/Atlas/*.json)
that has one and does not name it yet.
"""
import math
import os
import sys

INK = "#2A1E36"
WHITE = "#FFFFFF"
SKIN = ("#FFE3C8", "#F2B48A")
GOLD = ("#FFE27A", "#E09A17")
SILVER = ("#F4F7FB", "#98A6BA")
WOOD = ("#C98E5A", "#7A4A2A")
CREAM = ("#FFF8E8", "#F6DDB0")



class Svg:
    """One picture: gradients collected in <defs>, shapes in order."""

    def __init__(self, w, h, stretch=False):
        self.w, self.h, self.stretch = w, h, stretch
        self.defs, self.body, self.n = [], [], 0

    def lin(self, c1, c2, vertical=True, o1=1.0, o2=1.0):
        self.n += 1
        gid = "g%d" % self.n
        end = 'x2="0%" y2="100%"' if vertical else 'x2="100%" y2="0%"'
        self.defs.append(
            '<linearGradient id="%s" x1="0%%" y1="0%%" %s>'
            '<stop offset="0" stop-color="%s" stop-opacity="%g"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="%g"/></linearGradient>' % (gid, end, c1, o1, c2, o2))
        return "url(#%s)" % gid

    def rad(self, stops, cx=50, cy=50, r=50):
        """stops: (offset 0..1, colour, opacity)"""
        self.n += 1
        gid = "g%d" % self.n
        s = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % st for st in stops)
        self.defs.append('<radialGradient id="%s" cx="%g%%" cy="%g%%" r="%g%%">%s</radialGradient>'
                         % (gid, cx, cy, r, s))
        return "url(#%s)" % gid

    def add(self, text):
        self.body.append(text)

    def text(self):
        par = ' preserveAspectRatio="none"' if self.stretch else ""
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"%s>\n'
                "<defs>%s</defs>\n%s\n</svg>\n" % (self.w, self.h, self.w, self.h, par,
                                                    "".join(self.defs), "\n".join(self.body)))


def st(width=3, color=INK):
    return 'stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (color, width)


def circle(s, cx, cy, r, fill, extra=""):
    s.add('<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (cx, cy, r, fill, extra))


def ellipse(s, cx, cy, rx, ry, fill, extra=""):
    s.add('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s/>' % (cx, cy, rx, ry, fill, extra))


def rect(s, x, y, w, h, rx, fill, extra=""):
    s.add('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" ry="%g" fill="%s" %s/>' % (x, y, w, h, rx, rx, fill, extra))


def path(s, d, fill, extra=""):
    s.add('<path d="%s" fill="%s" %s/>' % (d, fill, extra))


def poly(s, pts, fill, extra=""):
    s.add('<polygon points="%s" fill="%s" %s/>' % (" ".join("%g,%g" % p for p in pts), fill, extra))


def star_points(cx, cy, r1, r2, n=5, turn=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(turn + i * 180.0 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)))
    return pts


def sparkle(s, cx, cy, r, color=WHITE, opacity=0.95):
    poly(s, star_points(cx, cy, r, r * 0.28, 4), color, 'fill-opacity="%g"' % opacity)


def shine(s, x, y, w, h, rx):
    """The soft white highlight on the upper part of a glossy shape."""
    rect(s, x, y, w, h, rx, s.lin(WHITE, WHITE, True, 0.55, 0.0))


# ---------------------------------------------------------------- heroes

# Outfit colours of the eight star grades of a hero: light, dark.
GRADES = [
    ("#8BE06C", "#2E8F3A"),  # green
    ("#6EC1FF", "#2A63C9"),  # blue
    ("#C39BFF", "#6A3FC4"),  # purple
    ("#FF8A7A", "#C0303A"),  # red
    ("#FFB75E", "#D9621A"),  # orange
    ("#7FF0DA", "#12998A"),  # teal
    ("#FF9BD2", "#C2307E"),  # rose
    ("#FFF08A", "#E8A317"),  # radiant gold
]

# Six colours for the pictures other than heroes (avatars, icons): the grades'
# first five and the radiant gold.
TIERS = GRADES[:5] + [GRADES[7]]

# The ten heroes of the hero table in its order: level L is hero (L - 1) mod 10
# with (L - 1) div 10 + 1 stars. Each: headgear, weapon, hair (None: covered),
# and the colours of its gem or flame whatever the grade (None: the grade's).
HEROES = [
    ("helmet", "sword", None, None),                                # 新兵 the recruit
    ("halo", "sceptre", "#E8C060", ("#FFFFFF", "#FFC107")),         # 光明祭司 the priest of light
    ("hood", "bow", "#C25A2A", None),                               # 弓箭手 the archer
    ("wizard", "staff", "#F2F2F2", ("#E0F7FF", "#29B6F6")),         # 冰霜法师 the frost mage
    ("mask", "crossbow", "#2A2A34", None),                          # 连弩手 the crossbowman
    ("knight", "sword_shield", None, None),                         # 盾牌骑士 the shield knight
    ("goggles", "bomb", "#8A5A2A", None),                           # 爆破工兵 the sapper
    ("tall_hat", "fire_staff", "#F2F2F2", ("#FFF176", "#F4511E")),  # 火焰术士 the fire sorcerer
    ("winged", "spear", None, None),                                # 长枪卫士 the spear guard
    ("sprout", "slingshot", "#3B2A20", None),                       # 投石手 the slinger
]


def hero_weapon(s, kind, grade, gem):
    metal = s.lin(*(GOLD if grade >= 4 else SILVER))
    wood = s.lin(*WOOD)
    if kind == "slingshot":
        path(s, "M88 96 L88 74 M88 74 L80 60 M88 74 L96 60", "none", st(5, WOOD[1]))
        path(s, "M80 60 Q88 70 96 60", "none", st(2, "#5A3A2A"))
        circle(s, 88, 64, 3.5, "#9E9E9E", st(1.5))  # the stone
    elif kind in ("sword", "sword_shield"):
        poly(s, [(86, 80), (92, 80), (92, 40), (89, 32), (86, 40)], metal, st(2.5))
        rect(s, 80, 78, 18, 5, 2, s.lin(*GOLD), st(2))
        rect(s, 86.5, 83, 5, 10, 2, wood, st(2))
        if kind == "sword_shield":  # a big shield on the other arm
            path(s, "M18 64 L44 60 L44 84 Q44 98 31 106 Q18 98 18 84 Z", s.lin(*gem), st(3))
            path(s, "M31 68 L31 100 M22 80 L40 80", "none", st(3.5, GOLD[0] if grade >= 3 else SILVER[0]))
    elif kind == "bow":
        path(s, "M86 36 Q104 64 86 96", "none", st(4.5, WOOD[1]))
        path(s, "M86 36 L86 96", "none", st(1.5, "#F4F0E0"))
        path(s, "M70 66 L100 66", "none", st(2.5, INK))
        poly(s, [(100, 62), (106, 66), (100, 70)], metal, st(1.5))
    elif kind in ("staff", "fire_staff", "sceptre"):
        path(s, "M88 100 L88 42", "none", st(5, GOLD[1] if kind == "sceptre" else WOOD[1]))
        orb = s.rad([(0, WHITE, 1), (0.45, gem[0], 1), (1, gem[1], 1)], 38, 35, 65)
        if kind == "fire_staff":  # a flame over the head of the staff
            path(s, "M88 18 Q98 30 94 40 Q90 46 88 46 Q80 44 82 34 Q84 28 88 18 Z", orb, st(2.5))
            circle(s, 88, 40, 5, s.lin("#FFF59D", "#FF9800"), st(1.5))
        elif kind == "staff":  # an ice crystal
            poly(s, [(88, 22), (96, 36), (88, 50), (80, 36)], orb, st(2.5))
            path(s, "M80 36 L96 36 M88 22 L88 50", "none", st(1.2, WHITE))
        else:
            circle(s, 88, 36, 7, orb, st(2.5))
            poly(s, star_points(88, 36, 13, 5), "none", st(2, GOLD[0]))
    elif kind == "crossbow":
        rect(s, 66, 76, 40, 7, 3, wood, st(2.5))                           # the stock
        path(s, "M100 62 Q110 79 100 96", "none", st(4.5, SILVER[1] if grade < 4 else GOLD[1]))
        path(s, "M100 62 L92 79 L100 96", "none", st(1.5, "#F4F0E0"))     # the string
        poly(s, [(104, 77), (112, 79.5), (104, 82)], metal, st(1.5))       # the bolt's head
    elif kind == "bomb":
        bomb = s.rad([(0, "#7A7A8A", 1), (0.5, "#3A3A48", 1), (1, "#15151C", 1)], 35, 35, 70)
        circle(s, 92, 84, 12, bomb, st(2.5))
        rect(s, 88, 70, 8, 5, 1.5, s.lin(*SILVER), st(1.5))
        path(s, "M92 70 Q94 62 100 60", "none", st(2.5, "#8A5A2A"))
        poly(s, star_points(101, 58, 6, 2.5, 6), s.lin("#FFF59D", "#FF7043"), st(1))
    elif kind == "spear":
        path(s, "M90 104 L90 40", "none", st(4.5, WOOD[1]))
        poly(s, [(90, 22), (97, 40), (90, 46), (83, 40)], metal, st(2.5))
        path(s, "M90 46 L84 56 M90 46 L96 56", "none", st(3, "#E53935"))


def hero_headgear(s, kind, grade, outfit):
    metal = s.lin(*(GOLD if grade >= 3 else SILVER))
    if kind == "sprout":
        path(s, "M60 22 Q60 14 60 10", "none", st(3, "#2E8F3A"))
        path(s, "M60 12 Q48 4 44 12 Q52 18 60 12 Z", s.lin("#9BE07C", "#3E9F4A"), st(2))
        path(s, "M60 12 Q72 2 78 10 Q70 18 60 12 Z", s.lin("#9BE07C", "#3E9F4A"), st(2))
    elif kind == "helmet":  # a plain bowl helmet
        path(s, "M35 42 Q35 16 60 16 Q85 16 85 42 Z", metal, st(3))
        rect(s, 33, 38, 54, 7, 3, metal, st(2.5))
    elif kind == "hood":
        path(s, "M33 50 Q30 16 60 14 Q90 16 87 50 Q84 34 60 30 Q36 34 33 50 Z", outfit, st(3))
        path(s, "M60 14 L74 6 L70 20", outfit, st(2.5))
    elif kind == "wizard":  # a pointed hat with a snowflake star
        path(s, "M30 36 Q60 28 90 36 Q92 42 60 40 Q28 42 30 36 Z", outfit, st(3))
        path(s, "M38 36 Q54 -4 78 6 Q66 14 72 36 Z", outfit, st(3))
        poly(s, star_points(60, 24, 6, 2.6, 6), s.lin("#E0F7FF", "#4FC3F7"), st(1.5))
    elif kind == "mask":  # a headband and a mask over the mouth
        rect(s, 35, 30, 50, 8, 3, "#2A2A34", st(2.5))
        path(s, "M84 32 Q96 30 100 22 M84 36 Q96 40 102 34", "none", st(3.5, "#2A2A34"))
        rect(s, 55, 31, 10, 6, 1.5, metal, st(1.5))
        path(s, "M37 50 Q60 58 83 50 L82 62 Q60 72 38 62 Z", "#2A2A34", st(2.5))
    elif kind == "knight":  # a closed helmet with a plume
        path(s, "M34 48 Q34 16 60 16 Q86 16 86 48 L86 52 L34 52 Z", metal, st(3))
        rect(s, 40, 40, 40, 7, 2, INK)
        path(s, "M60 16 Q66 0 82 4 Q70 8 64 18", s.lin("#FF6B6B", "#C0303A"), st(2.5))
    elif kind == "goggles":  # a leather cap with goggles pushed up
        path(s, "M35 38 Q35 16 60 16 Q85 16 85 38 Z", s.lin("#C98E5A", "#7A4A2A"), st(3))
        rect(s, 36, 30, 48, 6, 3, "#3A2A20", st(2))
        for x in (50, 70):
            circle(s, x, 32, 7, s.rad([(0, WHITE, 1), (0.5, "#9BE7FF", 1), (1, "#2A8AC9", 1)], 35, 35, 65), st(2.5))
    elif kind == "tall_hat":  # a tall wizard hat and a beard
        path(s, "M44 58 Q60 92 76 58 Q70 64 60 64 Q50 64 44 58 Z", "#F4F4F4", st(2.5))
        path(s, "M26 34 Q60 26 94 34 Q96 40 60 40 Q24 40 26 34 Z", outfit, st(3))
        path(s, "M40 34 L58 -2 Q62 10 80 34 Z", outfit, st(3))
        path(s, "M56 24 Q60 14 64 24 Q62 30 60 30 Q58 30 56 24 Z", s.lin("#FFF176", "#F4511E"), st(1.5))
    elif kind == "winged":  # a winged helmet
        path(s, "M36 44 Q36 18 60 18 Q84 18 84 44 Z", metal, st(3))
        path(s, "M36 34 Q20 22 14 26 Q22 30 20 36 Q28 36 36 40 Z", WHITE, st(2.5))
        path(s, "M84 34 Q100 22 106 26 Q98 30 100 36 Q92 36 84 40 Z", WHITE, st(2.5))
        rect(s, 56, 22, 8, 18, 3, s.lin(*GRADES[grade]), st(1.5))
    elif kind == "halo":  # a halo and a circlet with a sun stone
        ellipse(s, 60, 10, 22, 5, "none", st(3.5, GOLD[0]))
        rect(s, 36, 30, 48, 6, 3, s.lin(*GOLD), st(2))
        circle(s, 60, 33, 4, s.lin("#FFFFFF", "#FFC107"), st(1.5))


def hero(character, grade, level):
    """Hero character (0-9, the table's order) at star grade 0-7 (one star more each)."""
    headgear, weapon, hair, gem = HEROES[character]
    gem = gem or GRADES[grade]
    s = Svg(120, 120)
    outfit_colours = GRADES[grade]
    outfit = s.lin(*outfit_colours)
    glow = outfit_colours[0]
    if grade >= 5:  # the aura of the three highest grades
        strength = (0.45, 0.65, 0.9)[grade - 5]
        circle(s, 60, 60, 58, s.rad([(0, glow, strength), (0.6, glow, strength * 0.45), (1, glow, 0)]))
    ellipse(s, 60, 106, 30, 7, INK, 'fill-opacity="0.28"')
    k = 0.82 + 0.18 * (level - 1) / 71.0  # grows with every level
    s.add('<g transform="translate(60 106) scale(%.4f) translate(-60 -106)">' % k)
    if grade >= 4:  # cape
        path(s, "M42 66 L78 66 L88 104 Q60 110 32 104 Z", s.lin("#E53950", "#8A1A3A") if grade < 6 else
             s.lin("#9B6BFF", "#4A2A9A"), st(3))
    # legs, body, belt
    rect(s, 47, 90, 10, 16, 4, "#4A3A5A", st(2.5))
    rect(s, 63, 90, 10, 16, 4, "#4A3A5A", st(2.5))
    rect(s, 40, 62, 40, 36, 13, outfit, st(3))
    if grade >= 2:  # chest plate: silver, gold from grade 5
        plate = s.lin(*(GOLD if grade >= 5 else SILVER))
        path(s, "M46 66 L74 66 L72 84 Q60 92 48 84 Z", plate, st(2.5))
        if grade >= 5:
            poly(s, [(60, 70), (65, 76), (60, 82), (55, 76)], s.lin(*GRADES[(grade + 1) % 8]), st(1.5))
    if grade >= 1:
        rect(s, 40, 86, 40, 6, 2, "#5A3A2A", st(2))
        rect(s, 56, 85, 8, 8, 2, s.lin(*GOLD), st(1.5))
    if grade >= 3:  # shoulder pads
        metal = s.lin(*(GOLD if grade >= 5 else SILVER))
        ellipse(s, 40, 68, 9, 7, metal, st(2.5))
        ellipse(s, 80, 68, 9, 7, metal, st(2.5))
    # hands
    circle(s, 38, 82, 6, s.lin(*SKIN), st(2.5))
    # head
    circle(s, 60, 44, 24, s.lin(*SKIN), st(3))
    if hair:
        path(s, "M36 42 Q36 18 60 18 Q84 18 84 42 Q76 30 60 30 Q44 30 36 42 Z", hair, st(2.5))
    ellipse(s, 51, 47, 3.2, 4.4, INK)
    ellipse(s, 69, 47, 3.2, 4.4, INK)
    circle(s, 52.2, 45.4, 1.3, WHITE)
    circle(s, 70.2, 45.4, 1.3, WHITE)
    ellipse(s, 45, 55, 4.5, 2.6, "#FF7A7A", 'fill-opacity="0.55"')
    ellipse(s, 75, 55, 4.5, 2.6, "#FF7A7A", 'fill-opacity="0.55"')
    if headgear != "mask":
        path(s, "M55 56 Q60 61 65 56", "none", st(2.2))
    hero_headgear(s, headgear, grade, outfit)
    hero_weapon(s, weapon, grade, gem)
    circle(s, 86, 82, 6, s.lin(*SKIN), st(2.5))
    s.add("</g>")
    if grade >= 6:
        for (x, y, r) in [(18, 28, 6), (102, 22, 5), (104, 70, 4), (14, 74, 4)][: 2 if grade == 6 else 4]:
            sparkle(s, x, y, r)
    # its stars, one per grade, in a row along the bottom
    n = grade + 1
    for i in range(n):
        x = 60 + (i - (n - 1) / 2.0) * 9.5
        poly(s, star_points(x, 114, 4.6, 2.0), s.lin(*GOLD), st(1.2))
    return s


# ---------------------------------------------------------------- enemies

def eyes(s, y, dx, r=5, color=WHITE, angry=True, cx=50):
    for x in (cx - dx, cx + dx):
        circle(s, x, y, r, color, st(2))
        circle(s, x + (1 if x < cx else -1), y + 1, r * 0.45, INK)
    if angry:
        path(s, "M%g %g L%g %g M%g %g L%g %g" % (cx - dx - r, y - r - 3, cx - dx + r, y - r + 1,
                                                 cx + dx + r, y - r - 3, cx + dx - r, y - r + 1), "none", st(3))


def enemy(kind):
    s = Svg(100, 100)
    ellipse(s, 50, 92, 30, 6, INK, 'fill-opacity="0.28"')
    if kind == 1:  # mole goblin with a club
        path(s, "M78 70 L92 40", "none", st(7, WOOD[1]))
        circle(s, 92, 38, 8, s.lin(*WOOD), st(2.5))
        circle(s, 26, 34, 10, s.lin("#B07A5A", "#6D4C41"), st(3))
        circle(s, 74, 34, 10, s.lin("#B07A5A", "#6D4C41"), st(3))
        ellipse(s, 50, 60, 30, 30, s.lin("#B07A5A", "#5A3A2E"), st(3))
        ellipse(s, 50, 70, 16, 12, s.lin("#E8C8A8", "#C9A080"), st(2))
        eyes(s, 50, 11)
        ellipse(s, 50, 64, 5, 4, "#FF8A8A", st(2))
    elif kind == 2:  # rock golem
        poly(s, [(20, 86), (14, 50), (30, 22), (58, 14), (82, 28), (88, 60), (80, 88)],
             s.lin("#9FB3C2", "#455A64"), st(3))
        path(s, "M30 40 L42 48 L38 60 M70 36 L62 50 L72 62 M44 76 L56 70", "none", st(2.5, "#2F3F48"))
        eyes(s, 44, 12, 5, "#8FF8FF")
        rect(s, 40, 60, 20, 6, 2, INK)
    elif kind == 3:  # bat
        path(s, "M42 50 Q20 26 4 36 Q14 44 10 56 Q22 52 28 62 Q34 54 42 58 Z", s.lin("#B070D0", "#5A1A7A"), st(3))
        path(s, "M58 50 Q80 26 96 36 Q86 44 90 56 Q78 52 72 62 Q66 54 58 58 Z", s.lin("#B070D0", "#5A1A7A"), st(3))
        poly(s, [(36, 32), (40, 14), (48, 30)], s.lin("#B070D0", "#5A1A7A"), st(2.5))
        poly(s, [(64, 32), (60, 14), (52, 30)], s.lin("#B070D0", "#5A1A7A"), st(2.5))
        circle(s, 50, 52, 22, s.lin("#C48AE0", "#7B2A9A"), st(3))
        eyes(s, 48, 9, 5, "#FFF07A")
        poly(s, [(43, 62), (46, 68), (49, 62)], WHITE, st(1.5))
        poly(s, [(51, 62), (54, 68), (57, 62)], WHITE, st(1.5))
    elif kind == 4:  # imp with a pitchfork
        path(s, "M78 88 L84 28", "none", st(4, "#5A3A2A"))
        path(s, "M76 30 L76 18 M84 28 L84 14 M92 32 L92 20 M76 30 Q84 36 92 32", "none", st(3.5, SILVER[1]))
        path(s, "M30 78 Q10 80 12 62", "none", st(3.5, "#8E1A1A"))
        poly(s, [(8, 62), (12, 54), (18, 62)], "#8E1A1A", st(2))
        poly(s, [(32, 30), (26, 8), (42, 24)], s.lin("#FFF4D6", "#C9A070"), st(2.5))
        poly(s, [(68, 30), (74, 8), (58, 24)], s.lin("#FFF4D6", "#C9A070"), st(2.5))
        ellipse(s, 50, 56, 27, 30, s.lin("#FF6B5A", "#A31E1E"), st(3))
        eyes(s, 46, 10, 5, "#FFE07A")
        path(s, "M38 66 Q50 76 62 66", "none", st(3))
        poly(s, [(42, 67), (45, 72), (48, 69)], WHITE)
    elif kind == 5:  # slime
        path(s, "M14 84 Q10 60 30 40 Q50 16 70 40 Q90 60 86 84 Q50 94 14 84 Z", s.lin("#9BF07C", "#2E7D32"), st(3))
        ellipse(s, 36, 44, 7, 5, WHITE, 'fill-opacity="0.6"')
        eyes(s, 60, 11, 6, WHITE, False)
        path(s, "M42 74 Q50 80 58 74", "none", st(3))
    return s


def boss(kind):
    s = Svg(160, 160)
    aura = "#FF5A3A" if kind == 1 else "#B060FF"
    circle(s, 80, 80, 78, s.rad([(0, aura, 0.55), (0.7, aura, 0.2), (1, aura, 0)]))
    ellipse(s, 80, 148, 50, 9, INK, 'fill-opacity="0.3"')
    if kind == 1:  # ogre king with a spiked club
        path(s, "M124 110 L144 46", "none", st(9, WOOD[1]))
        circle(s, 144, 42, 14, s.lin(*WOOD), st(3))
        for (x, y) in [(144, 24), (160, 42), (128, 36), (150, 58)]:
            poly(s, [(x - 3, y), (x, y - 7), (x + 3, y)], SILVER[0], st(1.5))
        rect(s, 36, 60, 88, 82, 34, s.lin("#6A7A8A", "#2A3440"), st(4))
        ellipse(s, 80, 112, 26, 20, s.lin("#9AA8B4", "#56646E"), st(3))
        circle(s, 80, 56, 32, s.lin("#7A8A9A", "#3A4450"), st(4))
        eyes(s, 50, 13, 7, "#FF4A3A", True, 80)
        path(s, "M64 70 Q80 80 96 70", "none", st(4))
        poly(s, [(66, 71), (70, 62), (74, 73)], WHITE, st(2))
        poly(s, [(86, 73), (90, 62), (94, 71)], WHITE, st(2))
        poly(s, [(54, 32), (56, 12), (68, 24), (80, 8), (92, 24), (104, 12), (106, 32)], s.lin(*GOLD), st(3))
        circle(s, 80, 24, 4, s.lin("#FF6B6B", "#C0303A"), st(1.5))
    else:  # demon lord with wings
        path(s, "M56 70 Q20 30 2 48 Q16 60 10 78 Q28 72 36 92 Q44 80 58 86 Z", s.lin("#9B4AD0", "#3A0A5A"), st(3.5))
        path(s, "M104 70 Q140 30 158 48 Q144 60 150 78 Q132 72 124 92 Q116 80 102 86 Z", s.lin("#9B4AD0", "#3A0A5A"), st(3.5))
        path(s, "M58 34 Q40 6 30 4 Q40 20 48 44 Z", s.lin("#FFF4D6", "#C9A070"), st(3))
        path(s, "M102 34 Q120 6 130 4 Q120 20 112 44 Z", s.lin("#FFF4D6", "#C9A070"), st(3))
        path(s, "M40 142 Q34 80 80 62 Q126 80 120 142 Z", s.lin("#8A3AC0", "#2A0A4A"), st(4))
        circle(s, 80, 60, 30, s.lin("#B070E0", "#5A1A8A"), st(4))
        eyes(s, 56, 12, 6.5, "#7AFFEA", True, 80)
        path(s, "M66 74 Q80 82 94 74", "none", st(3.5))
        poly(s, [(80, 96), (88, 106), (80, 116), (72, 106)], s.rad([(0, WHITE, 1), (1, "#7AFFEA", 1)]), st(2.5))
    return s


# ---------------------------------------------------------------- shots and effects

def orb(colour_in, colour_out, size=24, burst=False):
    s = Svg(size, size)
    c = size / 2
    circle(s, c, c, c, s.rad([(0, WHITE, 1), (0.35, colour_in, 0.95), (1, colour_out, 0)]))
    if burst:
        poly(s, star_points(c, c, c * 0.95, c * 0.35, 8), WHITE, 'fill-opacity="0.7"')
    return s


def ice_shard():
    s = Svg(24, 24)
    circle(s, 12, 12, 12, s.rad([(0, "#E1F5FE", 0.9), (1, "#4FC3F7", 0)]))
    poly(s, [(12, 2), (17, 12), (12, 22), (7, 12)], s.lin("#FFFFFF", "#29B6F6"), st(1.5, "#0277BD"))
    return s


def fireball():
    s = Svg(24, 24)
    circle(s, 12, 12, 12, s.rad([(0, "#FFF59D", 1), (0.45, "#FF7043", 0.9), (1, "#D84315", 0)]))
    path(s, "M12 3 Q18 9 17 14 Q16 20 12 20 Q7 20 7 14 Q7 9 12 3 Z", s.lin("#FFF176", "#FF5722"), st(1.2, "#BF360C"))
    return s


def merge_burst():
    s = Svg(150, 150)
    circle(s, 75, 75, 75, s.rad([(0, WHITE, 1), (0.3, "#FFF59D", 0.85), (1, "#FFB300", 0)]))
    poly(s, star_points(75, 75, 72, 20, 8, -90), s.rad([(0, WHITE, 0.9), (1, "#FFE082", 0)]))
    for (x, y, r) in [(30, 34, 9), (120, 40, 7), (112, 116, 8), (36, 112, 6)]:
        sparkle(s, x, y, r)
    return s


# ---------------------------------------------------------------- the battle field

def battle_ground():
    s = Svg(720, 480, True)
    rect(s, 0, 0, 720, 480, 0, s.lin("#7CC46A", "#4C9A4A"))
    for (x, y, rx, ry) in [(120, 80, 90, 34), (560, 120, 110, 40), (340, 300, 140, 44), (90, 400, 100, 30),
                           (620, 410, 90, 30)]:
        ellipse(s, x, y, rx, ry, "#3E8A3E", 'fill-opacity="0.35"')
    for (x, y) in [(40, 30), (180, 150), (300, 60), (460, 40), (660, 70), (520, 230), (120, 260), (680, 300),
                   (40, 330), (400, 420), (260, 450), (560, 460), (600, 180), (20, 200)]:
        path(s, "M%g %g l4 -12 l4 12 l4 -9 l3 9" % (x, y), "none", st(2.5, "#2E6B30"))
    for (x, y, col) in [(70, 140, "#FFF59D"), (330, 120, "#F8BBD0"), (600, 260, "#FFFFFF"), (210, 380, "#FFF59D"),
                        (470, 330, "#F8BBD0"), (690, 440, "#FFFFFF"), (150, 30, "#FFFFFF")]:
        for a in range(5):
            ang = math.radians(a * 72)
            circle(s, x + 4 * math.cos(ang), y + 4 * math.sin(ang), 3, col)
        circle(s, x, y, 2.2, "#FFB300")
    return s


def road(vertical):
    w, h = (64, 256) if vertical else (256, 64)
    s = Svg(w, h, True)
    rect(s, 0, 0, w, h, 0, s.lin("#B8895A", "#E8C898", not vertical))
    if vertical:
        rect(s, 8, 0, 48, h, 0, s.lin("#E8CFA0", "#D9B682", False))
        for y in range(10, h, 40):
            ellipse(s, 20 + (y * 7) % 24, y, 4, 2.5, "#B08050", 'fill-opacity="0.6"')
        rect(s, 0, 0, 5, h, 0, "#8A6A40", 'fill-opacity="0.7"')
        rect(s, w - 5, 0, 5, h, 0, "#8A6A40", 'fill-opacity="0.7"')
    else:
        rect(s, 0, 8, w, 48, 0, s.lin("#E8CFA0", "#D9B682", True))
        for x in range(10, w, 40):
            ellipse(s, x, 20 + (x * 7) % 24, 2.5, 4, "#B08050", 'fill-opacity="0.6"')
        rect(s, 0, 0, w, 5, 0, "#8A6A40", 'fill-opacity="0.7"')
        rect(s, 0, h - 5, w, 5, 0, "#8A6A40", 'fill-opacity="0.7"')
    return s


def base_tower():
    s = Svg(120, 120)
    ellipse(s, 60, 110, 48, 8, INK, 'fill-opacity="0.3"')
    stone = s.lin("#E4E0EA", "#8C8498")
    rect(s, 18, 44, 84, 64, 4, stone, st(3))
    for x in (18, 38, 58, 78):
        rect(s, x, 32, 14, 16, 2, stone, st(3))
    path(s, "M44 108 L44 80 Q60 62 76 80 L76 108 Z", s.lin("#8A5A3A", "#4A2A1A"), st(3))
    path(s, "M52 108 L52 84 M60 108 L60 78 M68 108 L68 84", "none", st(2, "#2A1A10"))
    path(s, "M28 58 L48 58 M72 58 L92 58 M30 74 L40 74 M80 74 L90 74", "none", st(2, "#6A6478"))
    path(s, "M60 32 L60 6", "none", st(3, INK))
    path(s, "M60 6 L84 13 L60 20 Z", s.lin("#FF6B6B", "#C0303A"), st(2.5))
    return s


def backdrop_start():
    s = Svg(720, 1280, True)
    rect(s, 0, 0, 720, 1280, 0, s.lin("#3A5BA8", "#F6B27A"))
    circle(s, 560, 300, 220, s.rad([(0, "#FFF3C0", 0.9), (0.4, "#FFD27A", 0.45), (1, "#FFD27A", 0)]))
    for (x, y, k) in [(120, 180, 1.0), (520, 120, 0.8), (300, 420, 0.7), (620, 520, 0.9)]:
        for (dx, dy, r) in [(0, 0, 40), (40, 10, 32), (-38, 12, 30), (10, -20, 30)]:
            circle(s, x + dx * k, y + dy * k, r * k, WHITE, 'fill-opacity="0.8"')
    path(s, "M0 900 Q160 760 330 860 Q500 760 720 840 L720 1280 L0 1280 Z", s.lin("#5A8A6A", "#2E5A46"))
    # a castle on the far hill
    c = s.lin("#5A6A9A", "#34406A")
    rect(s, 430, 700, 160, 140, 0, c)
    for x in (420, 480, 540, 590):
        rect(s, x, 640 if x in (480, 540) else 680, 34, 80, 0, c)
        poly(s, [(x - 4, 640 if x in (480, 540) else 680), (x + 17, 590 if x in (480, 540) else 640),
                 (x + 38, 640 if x in (480, 540) else 680)], "#C0303A")
    path(s, "M0 1010 Q200 900 420 990 Q560 940 720 980 L720 1280 L0 1280 Z", s.lin("#7CC46A", "#3E7A3E"))
    path(s, "M0 1130 Q260 1060 720 1120 L720 1280 L0 1280 Z", s.lin("#5AA05A", "#2E5A30"))
    return s


def backdrop_main():
    s = Svg(720, 1280, True)
    rect(s, 0, 0, 720, 1280, 0, s.lin("#5A3A2E", "#2E1C18"))
    for y in range(0, 1280, 64):
        rect(s, 0, y, 720, 3, 0, "#1E120E", 'fill-opacity="0.35"')
    for (x, y) in [(60, 700), (300, 760), (540, 690), (150, 900), (420, 950), (640, 880), (90, 1100), (360, 1160),
                   (600, 1120)]:
        ellipse(s, x, y, 70, 18, "#7A5242", 'fill-opacity="0.25"')
    return s


# ---------------------------------------------------------------- panels, buttons, bars

def panel(w=600, h=500):
    s = Svg(w, h, True)
    rect(s, 4, 10, w - 8, h - 12, 34, INK, 'fill-opacity="0.35"')
    rect(s, 4, 4, w - 8, h - 12, 34, s.lin("#E8B06A", "#A8642A"), st(4))
    rect(s, 16, 16, w - 32, h - 36, 24, s.lin(*CREAM), st(2.5, "#C98B4A"))
    rect(s, 24, 22, w - 48, 40, 18, s.lin(WHITE, WHITE, True, 0.6, 0))
    for (x, y) in [(22, 22), (w - 22, 22), (22, h - 30), (w - 22, h - 30)]:
        circle(s, x, y, 7, s.lin(*GOLD), st(2))
    return s


def button(colours, w, h, icon=None):
    s = Svg(w, h, True)
    r = h * 0.32
    rect(s, 3, 6, w - 6, h - 8, r, s.lin(colours[1], colours[1]), st(3))
    rect(s, 3, 3, w - 6, h - 11, r, s.lin(*colours), st(3))
    shine(s, 10, 7, w - 20, (h - 11) * 0.42, r * 0.7)
    if icon:
        icon(s)
    return s


def pill(w, h, fill, opacity, edge):
    s = Svg(w, h, True)
    rect(s, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2, fill, 'fill-opacity="%g" %s' % (opacity, st(2, edge)))
    rect(s, 6, h * 0.55, w - 12, h * 0.3, h * 0.15, WHITE, 'fill-opacity="0.08"')
    return s


def close_button():
    s = Svg(70, 70)
    circle(s, 35, 37, 31, "#8A2A1E", st(3))
    circle(s, 35, 34, 31, s.lin("#FF7A5A", "#C8372A"), st(3))
    ellipse(s, 35, 20, 20, 9, s.lin(WHITE, WHITE, True, 0.5, 0))
    path(s, "M24 23 L46 45 M46 23 L24 45", "none", st(8, INK))
    path(s, "M24 23 L46 45 M46 23 L24 45", "none", st(4.5, WHITE))
    return s


# ---------------------------------------------------------------- currency and reward icons

def coin(size=96):
    s = Svg(96, 96)
    circle(s, 48, 50, 40, "#B0700A", st(3))
    circle(s, 48, 46, 40, s.lin("#FFE680", "#F0A818"), st(3))
    circle(s, 48, 46, 30, "none", st(3, "#C98A10"))
    rect(s, 40, 38, 16, 16, 2, "#C98A10", st(2.5, "#9A6208"))
    ellipse(s, 36, 28, 12, 6, WHITE, 'fill-opacity="0.55"')
    return s


def red_packet():
    s = Svg(96, 96)
    rect(s, 18, 10, 60, 78, 10, s.lin("#FF6A5A", "#C8202A"), st(3))
    path(s, "M18 28 Q48 52 78 28 L78 20 Q78 10 68 10 L28 10 Q18 10 18 20 Z", s.lin("#FF8A7A", "#D8323A"), st(3))
    circle(s, 48, 40, 11, s.lin(*GOLD), st(3))
    rect(s, 44, 36, 8, 8, 1.5, "#C98A10")
    rect(s, 26, 62, 44, 4, 2, "#FFD27A", 'fill-opacity="0.7"')
    rect(s, 32, 72, 32, 4, 2, "#FFD27A", 'fill-opacity="0.7"')
    return s


def energy():
    s = Svg(96, 96)
    circle(s, 48, 48, 40, s.lin("#8BE06C", "#2E8F3A"), st(3))
    ellipse(s, 40, 26, 20, 9, WHITE, 'fill-opacity="0.45"')
    poly(s, [(54, 12), (28, 54), (46, 54), (40, 84), (68, 40), (50, 40)], s.lin("#FFF59D", "#FFB300"), st(3))
    return s


def chest():
    s = Svg(96, 96)
    wood = s.lin("#C98E5A", "#7A4A2A")
    rect(s, 12, 44, 72, 40, 6, wood, st(3))
    path(s, "M12 46 Q12 16 48 16 Q84 16 84 46 Z", s.lin("#D89A62", "#8A5430"), st(3))
    for x in (26, 62):
        rect(s, x, 16, 8, 68, 2, s.lin(*GOLD), st(2))
    rect(s, 10, 42, 76, 8, 3, s.lin(*GOLD), st(2.5))
    rect(s, 40, 44, 16, 20, 4, s.lin(*GOLD), st(2.5))
    circle(s, 48, 52, 3, INK)
    return s


def diamond():
    s = Svg(96, 96)
    poly(s, [(24, 20), (72, 20), (88, 40), (48, 86), (8, 40)], s.lin("#B3F0FF", "#1E88E5"), st(3))
    path(s, "M8 40 L88 40 M24 20 L36 40 L48 86 L60 40 L72 20 M36 40 L48 20 L60 40", "none", st(2, "#1565C0"))
    poly(s, [(24, 20), (48, 20), (36, 40), (8, 40)], WHITE, 'fill-opacity="0.45"')
    return s


def ingot(size=96):
    s = Svg(96, 96)
    path(s, "M8 46 Q20 76 48 78 Q76 76 88 46 Q70 56 48 56 Q26 56 8 46 Z", s.lin("#FFE680", "#D08A10"), st(3))
    ellipse(s, 48, 42, 22, 16, s.lin("#FFF0A0", "#E8A818"), st(3))
    ellipse(s, 40, 36, 8, 4, WHITE, 'fill-opacity="0.6"')
    return s


def diamond_bag():
    """The store-review grid's bag: a drawstring pouch with a diamond on it."""
    s = Svg(96, 96)
    path(s, "M30 30 Q10 50 14 72 Q18 90 48 90 Q78 90 82 72 Q86 50 66 30 Z", s.lin("#B39DDB", "#5E35B1"), st(3))
    path(s, "M30 30 Q48 36 66 30 L60 20 Q48 26 36 20 Z", s.lin("#D1C4E9", "#7E57C2"), st(3))
    path(s, "M36 20 Q30 8 40 8 Q48 14 48 22 Q48 14 56 8 Q66 8 60 20", "none", st(3, "#FFD27A"))
    poly(s, [(36, 52), (60, 52), (68, 62), (48, 84), (28, 62)], s.lin("#B3F0FF", "#1E88E5"), st(2.5))
    path(s, "M28 62 L68 62 M40 52 L48 84 L56 52", "none", st(1.5, "#1565C0"))
    ellipse(s, 34, 44, 8, 4, WHITE, 'fill-opacity="0.45"')
    return s


def gem_chips(colours, big=False):
    """Chips of a gem (the phone lottery's prizes under review): three pieces,
    four and a sparkle for the large one."""
    s = Svg(96, 96)
    light, dark = colours
    pieces = [[(14, 66), (26, 30), (40, 62)], [(38, 78), (50, 20), (66, 70)], [(62, 80), (74, 46), (86, 78)]]
    if big:
        pieces.append([(20, 88), (30, 70), (42, 88)])
    for pts in pieces:
        poly(s, pts, s.lin(light, dark), st(3))
        poly(s, [pts[0], pts[1], ((pts[0][0] + pts[1][0]) / 2 + 4, (pts[0][1] + pts[1][1]) / 2 + 6)], WHITE,
             'fill-opacity="0.4"')
    sparkle(s, 72, 22, 9 if big else 6)
    return s


def thanks():
    s = Svg(96, 96)
    circle(s, 48, 48, 38, s.lin("#F4F0F8", "#B8B0C8"), st(3))
    circle(s, 36, 42, 4, INK)
    circle(s, 60, 42, 4, INK)
    path(s, "M34 58 Q48 70 62 58", "none", st(3.5))
    return s


def medal():
    s = Svg(96, 96)
    poly(s, [(30, 8), (46, 8), (54, 44), (38, 44)], s.lin("#FF6B5A", "#C8202A"), st(2.5))
    poly(s, [(66, 8), (50, 8), (42, 44), (58, 44)], s.lin("#FF8A7A", "#D8323A"), st(2.5))
    circle(s, 48, 62, 24, s.lin(*GOLD), st(3))
    poly(s, star_points(48, 62, 14, 6), s.lin("#FFF59D", "#F0A818"), st(2, "#B0700A"))
    return s


def shards():
    s = Svg(96, 96)
    for (pts, c) in [([(20, 70), (32, 24), (46, 64)], ("#D1B0FF", "#6A3FC4")),
                     ([(42, 78), (56, 14), (72, 70)], ("#E6D0FF", "#7E57C2")),
                     ([(64, 80), (78, 44), (88, 78)], ("#C39BFF", "#5A2FA4"))]:
        poly(s, pts, s.lin(*c), st(3))
    sparkle(s, 70, 22, 8)
    return s


def gift():
    s = Svg(96, 96)
    rect(s, 14, 40, 68, 46, 6, s.lin("#FF8FC0", "#D14B86"), st(3))
    rect(s, 10, 30, 76, 16, 5, s.lin("#FFA8D0", "#E0609A"), st(3))
    rect(s, 42, 30, 12, 56, 2, s.lin(*GOLD), st(2.5))
    path(s, "M48 30 Q30 8 24 22 Q28 30 48 30 Q66 8 72 22 Q68 30 48 30 Z", s.lin(*GOLD), st(2.5))
    return s


def phone(screen=("#7AD0FF", "#3A5BD0")):
    s = Svg(96, 96)
    rect(s, 26, 6, 44, 84, 9, s.lin("#4A4A5A", "#1E1E2A"), st(3))
    rect(s, 31, 14, 34, 62, 4, s.lin(*screen))
    path(s, "M34 60 L62 24", "none", st(5, WHITE) + ' stroke-opacity="0.3"')
    circle(s, 48, 82, 3, "#8A8A9A")
    return s


def card(colours, mark):
    s = Svg(96, 96)
    rect(s, 8, 20, 80, 56, 8, s.lin(*colours), st(3))
    rect(s, 8, 32, 80, 10, 0, INK, 'fill-opacity="0.35"')
    if mark == "cart":
        path(s, "M26 52 L32 52 L38 66 L60 66 L66 54 L36 54", "none", st(3.5, WHITE))
        circle(s, 40, 70, 3, WHITE)
        circle(s, 58, 70, 3, WHITE)
    elif mark == "sim":
        rect(s, 58, 50, 20, 18, 3, s.lin(*GOLD), st(2))
        path(s, "M18 56 L46 56 M18 64 L38 64", "none", st(3, WHITE))
    poly(s, star_points(76, 22, 10, 4), s.lin(*GOLD), st(2))
    return s


def aircon():
    s = Svg(96, 96)
    rect(s, 8, 22, 80, 40, 10, s.lin("#FFFFFF", "#C8D8E8"), st(3))
    rect(s, 16, 48, 64, 6, 2, "#8AA0B8")
    circle(s, 76, 32, 3, "#4CAF50")
    path(s, "M28 70 Q24 80 30 88 M48 70 Q44 80 50 88 M68 70 Q64 80 70 88", "none", st(3, "#4FC3F7"))
    return s


def skill_icon(kind):
    s = Svg(96, 96)
    circle(s, 48, 48, 40, s.lin("#9575CD", "#4527A0"), st(3))
    circle(s, 48, 48, 32, "none", st(2, "#B39DDB"))
    metal = s.lin(*SILVER)
    if kind == 1:  # attack: sword
        poly(s, [(44, 70), (52, 70), (52, 28), (48, 18), (44, 28)], metal, st(2.5))
        rect(s, 36, 66, 24, 6, 2, s.lin(*GOLD), st(2))
    elif kind == 2:  # critical chance: burst
        poly(s, star_points(48, 48, 28, 11, 8), s.lin("#FFF59D", "#FF9800"), st(2.5))
    elif kind == 3:  # critical damage: two blades crossed
        path(s, "M28 68 L64 24 M68 68 L32 24", "none", st(7, INK))
        path(s, "M28 68 L64 24 M68 68 L32 24", "none", st(4, SILVER[0]))
        poly(s, star_points(48, 46, 10, 4), s.lin("#FF8A7A", "#C8202A"), st(1.5))
    elif kind == 4:  # attack speed: arrows
        for dy in (-12, 4):
            path(s, "M24 %g L64 %g" % (52 + dy, 52 + dy), "none", st(4, WHITE))
            poly(s, [(62, 44 + dy), (74, 52 + dy), (62, 60 + dy)], WHITE, st(2))
    elif kind == 5:  # slow: snowflake
        for a in range(0, 180, 60):
            r = math.radians(a)
            path(s, "M%g %g L%g %g" % (48 - 26 * math.cos(r), 48 - 26 * math.sin(r), 48 + 26 * math.cos(r),
                                       48 + 26 * math.sin(r)), "none", st(4.5, "#E1F5FE"))
        circle(s, 48, 48, 6, "#4FC3F7", st(2))
    elif kind == 6:  # bleeding: drop
        path(s, "M48 18 Q66 44 64 58 Q62 74 48 74 Q34 74 32 58 Q30 44 48 18 Z", s.lin("#FF6B6B", "#B71C1C"), st(3))
        ellipse(s, 42, 52, 4, 7, WHITE, 'fill-opacity="0.5"')
    return s


def avatar(i):
    s = Svg(96, 96)
    bgs = ["#FFCC80", "#C5E1A5", "#80DEEA", "#CE93D8", "#F48FB1", "#90CAF9", "#FFAB91", "#B39DDB",
           "#A5D6A7", "#FFE082", "#80CBC4", "#EF9A9A", "#9FA8DA", "#E6EE9C", "#BCAAA4"]
    hair = ["#3B2A20", "#7A4A2A", "#2A2A34", "#C25A2A", "#E8C060", "#5A3A2A", "#201A26", "#8A5A2A"]
    circle(s, 48, 48, 46, bgs[(i - 1) % len(bgs)], st(3))
    path(s, "M18 92 Q20 64 48 64 Q76 64 78 92 Z", TIERS[i % 6][1], st(3))
    circle(s, 48, 44, 20, s.lin(*SKIN), st(3))
    h = hair[i % len(hair)]
    if i % 3 == 0:  # long hair
        path(s, "M26 52 Q22 20 48 20 Q74 20 70 52 Q66 32 48 32 Q30 32 26 52 Z", h, st(2.5))
    elif i % 3 == 1:  # short
        path(s, "M28 42 Q28 22 48 22 Q68 22 68 42 Q60 32 48 32 Q36 32 28 42 Z", h, st(2.5))
    else:  # cap
        path(s, "M27 40 Q27 20 48 20 Q69 20 69 40 Z", TIERS[(i + 2) % 6][1], st(2.5))
        rect(s, 46, 36, 30, 6, 3, TIERS[(i + 2) % 6][1], st(2))
    circle(s, 41, 46, 2.5, INK)
    circle(s, 55, 46, 2.5, INK)
    path(s, "M42 54 Q48 58 54 54", "none", st(2))
    return s


# ---------------------------------------------------------------- hub buttons

def tile(colour, icon, w=68, h=68):
    s = Svg(w, h)
    light, dark = colour
    rect(s, 3, 5, w - 6, h - 7, 14, dark, st(2.5))
    rect(s, 3, 3, w - 6, h - 9, 14, s.lin(light, dark), st(2.5))
    shine(s, 8, 6, w - 16, (h - 9) * 0.4, 10)
    icon(s)
    return s


def card_bg(w, h, colours, edge, r=18, glow=None):
    """A rounded card that stretches: a list row, a day of the sign-in, a board cell, a tab."""
    s = Svg(w, h, True)
    if glow:
        rect(s, 1, 1, w - 2, h - 2, r + 3, glow, 'fill-opacity="0.55"')
    rect(s, 4, 7, w - 8, h - 10, r, edge, 'fill-opacity="0.45"')
    rect(s, 4, 4, w - 8, h - 10, r, s.lin(*colours), st(3, edge))
    shine(s, 10, 8, w - 20, (h - 12) * 0.3, r * 0.6)
    return s


def bar(w, h, colours, edge):
    """A progress bar's track or its fill, stretching along its length."""
    s = Svg(w, h, True)
    rect(s, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2, s.lin(*colours), st(2.5, edge))
    rect(s, 6, 4, w - 12, (h - 6) * 0.35, (h - 6) * 0.17, WHITE, 'fill-opacity="0.35"')
    return s


def slot_disc(colours, size=116, mark=None):
    """A round slot of a wheel or the fortune's ring; mark: lines of a trigram (1 whole, 0 broken)."""
    s = Svg(size, size)
    c = size / 2
    circle(s, c, c + 2, c - 5, INK, 'fill-opacity="0.3"')
    circle(s, c, c, c - 5, s.lin(*colours), st(3))
    circle(s, c, c, c - 14, "none", st(2, WHITE) + ' stroke-opacity="0.6"')
    if mark:
        for i, whole in enumerate(mark):
            y = c - 16 + i * 16
            if whole:
                rect(s, c - 24, y - 4, 48, 8, 3, INK)
            else:
                rect(s, c - 24, y - 4, 20, 8, 3, INK)
                rect(s, c + 4, y - 4, 20, 8, 3, INK)
    return s


def seal(colours, size=160):
    """A round fortune seal; its character is the caption written on it."""
    s = Svg(size, size)
    c = size / 2
    circle(s, c, c + 3, c - 6, INK, 'fill-opacity="0.3"')
    circle(s, c, c, c - 6, s.lin(*colours), st(4))
    circle(s, c, c, c - 18, "none", st(3, WHITE) + ' stroke-opacity="0.75"')
    return s


def check_mark():
    s = Svg(56, 56)
    circle(s, 28, 29, 24, "#1B5E20", st(2.5))
    circle(s, 28, 27, 24, s.lin("#7BD88A", "#2E9E4F"), st(2.5))
    path(s, "M15 28 L24 37 L41 19", "none", 'stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" '
         'stroke-linejoin="round"')
    return s


def fruit_tree():
    s = Svg(100, 110)
    ellipse(s, 50, 102, 34, 6, INK, 'fill-opacity="0.25"')
    rect(s, 43, 62, 14, 40, 4, s.lin(*WOOD), st(3))
    crown = s.lin("#8BE06C", "#2E7D32")
    for (x, y, r) in [(30, 50, 22), (70, 50, 22), (50, 32, 28)]:
        circle(s, x, y, r, crown, st(3))
    for (x, y) in [(32, 46), (62, 30), (70, 56), (46, 58)]:
        circle(s, x, y, 6, s.lin("#FF7A6A", "#C8202A"), st(1.5))
    return s


def water_drop(size=48, colours=("#8FE3FF", "#0288D1")):
    s = Svg(size, size)
    k = size / 48.0
    d = "M{0} {1} C{2} {3} {4} {5} {0} {6} C{7} {5} {8} {3} {0} {1} Z".format(
        24 * k, 4 * k, 14 * k, 20 * k, 8 * k, 30 * k, 44 * k, 40 * k, 34 * k)
    path(s, d, s.lin(*colours), st(2.5))
    ellipse(s, 18 * k, 28 * k, 4 * k, 7 * k, WHITE, 'fill-opacity="0.6"')
    return s


def bubble(full):
    s = Svg(80, 80)
    circle(s, 40, 40, 34, s.rad([(0, "#FFFFFF", 0.15), (0.8, "#B3E5FC", 0.45), (1, "#4FC3F7", 0.8)]),
           st(2.5, "#0277BD"))
    if full:
        path(s, "M40 18 C33 30 28 37 28 45 C28 53 34 58 40 58 C46 58 52 53 52 45 C52 37 47 30 40 18 Z",
             s.lin("#8FE3FF", "#0288D1"), st(2))
    ellipse(s, 28, 24, 8, 5, WHITE, 'fill-opacity="0.75"')
    return s


def shade(hex_colour, k):
    v = [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]
    v = [max(0, min(255, int(c * k))) for c in v]
    return "#%02X%02X%02X" % tuple(v)


def pair(hex_colour):
    return (shade(hex_colour, 1.25), shade(hex_colour, 0.72))


def ico_calendar(s):
    rect(s, 16, 14, 36, 32, 5, WHITE, st(2.5))
    rect(s, 16, 14, 36, 10, 4, "#E53935", st(2.5))
    path(s, "M24 10 L24 18 M44 10 L44 18", "none", st(3))
    path(s, "M24 34 L30 40 L44 28", "none", st(3.5, "#2E9E4F"))


def ico_star(s):
    poly(s, star_points(34, 28, 18, 8), s.lin("#FFF59D", "#FFB300"), st(2.5))


def ico_clipboard(s):
    rect(s, 18, 12, 32, 36, 4, s.lin("#FFF8E8", "#E8D8B8"), st(2.5))
    rect(s, 26, 9, 16, 7, 2, s.lin(*GOLD), st(2))
    path(s, "M24 26 L28 30 L34 22 M24 38 L28 42 L34 34 M38 27 L44 27 M38 39 L44 39", "none", st(2.5))


def ico_wheel(s):
    circle(s, 34, 28, 19, s.lin("#FFFFFF", "#FFE0B2"), st(2.5))
    for i in range(6):
        a = math.radians(i * 60)
        col = "#E53935" if i % 2 == 0 else "#FFB300"
        a2 = math.radians(i * 60 + 60)
        path(s, "M34 28 L%g %g A17 17 0 0 1 %g %g Z" % (34 + 17 * math.cos(a), 28 + 17 * math.sin(a),
                                                      34 + 17 * math.cos(a2), 28 + 17 * math.sin(a2)), col)
    circle(s, 34, 28, 4, s.lin(*GOLD), st(2))
    poly(s, [(30, 6), (38, 6), (34, 14)], "#E53935", st(2))


def ico_phone(s):
    rect(s, 23, 8, 22, 40, 5, s.lin("#4A4A5A", "#1E1E2A"), st(2.5))
    rect(s, 26, 13, 16, 28, 2, s.lin("#7AD0FF", "#3A5BD0"))
    poly(s, star_points(48, 14, 8, 3.5), s.lin(*GOLD), st(1.5))


def ico_crystal(s):
    rect(s, 20, 40, 28, 8, 3, s.lin(*WOOD), st(2.5))
    circle(s, 34, 26, 16, s.rad([(0, WHITE, 1), (0.5, "#CE93D8", 1), (1, "#6A1B9A", 1)], 35, 30, 70), st(2.5))
    sparkle(s, 30, 22, 5)


def ico_wallet(s):
    rect(s, 12, 18, 44, 28, 5, s.lin("#8D6E63", "#4E342E"), st(2.5))
    rect(s, 16, 10, 32, 14, 2, s.lin("#A5D6A7", "#43A047"), st(2))
    rect(s, 40, 26, 18, 12, 4, s.lin(*GOLD), st(2))
    circle(s, 47, 32, 2.5, INK)


def ico_video_gift(s):
    rect(s, 14, 20, 40, 28, 4, s.lin("#FF8FC0", "#D14B86"), st(2.5))
    rect(s, 30, 20, 8, 28, 1, s.lin(*GOLD))
    circle(s, 34, 30, 10, INK, 'fill-opacity="0.55"')
    poly(s, [(31, 24), (41, 30), (31, 36)], WHITE)


def ico_clock(s):
    circle(s, 34, 28, 18, s.lin("#FFFFFF", "#FFE0B2"), st(2.5))
    path(s, "M34 28 L34 17 M34 28 L42 32", "none", st(3))
    circle(s, 34, 28, 2.5, INK)


def ico_boss_packet(s):
    rect(s, 20, 8, 28, 38, 5, s.lin("#FF6A5A", "#C8202A"), st(2.5))
    circle(s, 34, 22, 6, s.lin(*GOLD), st(2))
    poly(s, [(20, 10), (24, 2), (30, 8), (34, 0), (38, 8), (44, 2), (48, 10)], s.lin(*GOLD), st(2))


def ico_boss_chest(s):
    rect(s, 16, 22, 36, 24, 4, s.lin("#C98E5A", "#7A4A2A"), st(2.5))
    path(s, "M16 24 Q16 8 34 8 Q52 8 52 24 Z", s.lin("#D89A62", "#8A5430"), st(2.5))
    rect(s, 15, 21, 38, 5, 2, s.lin(*GOLD), st(2))
    rect(s, 30, 22, 8, 10, 2, s.lin(*GOLD), st(2))
    poly(s, [(26, 2), (30, 8), (34, 0), (38, 8), (42, 2)], s.lin(*GOLD), st(2))


def ico_merge(s):
    circle(s, 22, 30, 10, s.lin(*TIERS[1]), st(2.5))
    circle(s, 46, 30, 10, s.lin(*TIERS[1]), st(2.5))
    poly(s, star_points(34, 22, 12, 5), s.lin("#FFF59D", "#FFB300"), st(2))


def ico_tree(s):
    rect(s, 30, 30, 8, 18, 2, s.lin(*WOOD), st(2))
    circle(s, 34, 22, 16, s.lin("#8BE06C", "#2E7D32"), st(2.5))
    for (x, y) in [(26, 18), (42, 16), (36, 30)]:
        circle(s, x, y, 4, s.lin(*GOLD), st(1.5))


def ico_apple(s):
    circle(s, 20, 32, 13, s.lin("#FF7A6A", "#C8202A"), st(2.5))
    path(s, "M20 19 Q22 12 28 10", "none", st(2.5, "#5A3A2A"))
    ellipse(s, 27, 15, 5, 3, "#66BB6A", st(1.5))


def ico_gear(s):
    poly(s, star_points(20, 30, 15, 11, 8), s.lin(*SILVER), st(2.5))
    circle(s, 20, 30, 5, INK)


def ico_flask(s):
    path(s, "M16 14 L24 14 L24 24 L32 42 Q32 46 28 46 L12 46 Q8 46 8 42 L16 24 Z", s.lin("#FFFFFF", "#B3E5FC"),
         st(2.5))
    path(s, "M11 36 L29 36 L32 42 Q32 46 28 46 L12 46 Q8 46 8 42 Z", s.lin("#69F0AE", "#00897B"))


def ico_sword_up(s):
    poly(s, [(18, 48), (22, 48), (22, 20), (20, 12), (18, 20)], s.lin(*SILVER), st(2))
    rect(s, 12, 44, 16, 4, 1.5, s.lin(*GOLD), st(1.5))
    poly(s, [(30, 28), (36, 18), (42, 28)], "#FFEB3B", st(2))


def ico_bag(s):
    rect(s, 8, 22, 26, 24, 4, s.lin("#FFE082", "#F9A825"), st(2.5))
    path(s, "M14 24 Q14 12 21 12 Q28 12 28 24", "none", st(2.5))


def ico_atom(s):
    for a in (0, 60, 120):
        s.add('<ellipse cx="21" cy="30" rx="14" ry="6" fill="none" %s transform="rotate(%d 21 30)"/>'
              % (st(2.5, WHITE), a))
    circle(s, 21, 30, 4, "#FFEB3B", st(1.5))


def slip(colours):
    s = Svg(160, 64, True)
    rect(s, 4, 4, 152, 56, 6, s.lin(*colours), st(3))
    rect(s, 12, 10, 136, 44, 4, "none", st(2, "#8A2A1E"))
    return s


def spinner():
    s = Svg(90, 90)
    for i in range(8):
        a = math.radians(i * 45 - 90)
        circle(s, 45 + 32 * math.cos(a), 45 + 32 * math.sin(a), 4 + i * 0.8, s.lin(*GOLD),
               st(2) + ' fill-opacity="%g"' % (0.3 + 0.1 * i))
    return s


def hand():
    s = Svg(80, 80)
    path(s, "M30 74 L26 46 Q24 40 30 40 L32 40 L32 12 Q32 6 38 6 Q44 6 44 12 L44 36 Q50 32 54 38 Q60 34 64 40 "
            "Q70 38 72 46 L70 64 Q68 74 60 76 Z", s.lin("#FFFFFF", "#E0D6E8"), st(3))
    path(s, "M44 36 L44 46 M54 38 L54 48 M64 40 L64 50", "none", st(2.2))
    return s


def cell():
    s = Svg(144, 144, True)
    rect(s, 4, 4, 136, 136, 22, s.lin("#6A4A36", "#8A6448"), st(3, "#3A2418"))
    rect(s, 12, 12, 120, 120, 16, s.lin("#C9A27A", "#A67C56"))
    rect(s, 12, 12, 120, 14, 8, "#5A3A26", 'fill-opacity="0.25"')
    return s


def outline():
    s = Svg(150, 150, True)
    rect(s, 5, 5, 140, 140, 24, "none", st(8, "#FFE066"))
    rect(s, 5, 5, 140, 140, 24, "none", st(3, WHITE))
    return s


def board():
    s = Svg(620, 470, True)
    rect(s, 4, 8, 612, 458, 30, INK, 'fill-opacity="0.4"')
    rect(s, 4, 4, 612, 456, 30, s.lin("#A8683A", "#6A3A1E"), st(4))
    rect(s, 18, 18, 584, 428, 20, s.lin("#7A4A2A", "#5A341C"), st(2.5, "#3A2010"))
    for y in (120, 225, 330):
        rect(s, 20, y, 580, 3, 0, "#3A2010", 'fill-opacity="0.45"')
    for (x, y) in [(26, 26), (594, 26), (26, 438), (594, 438)]:
        circle(s, x, y, 8, s.lin(*GOLD), st(2))
    return s


def badge():
    s = Svg(44, 44)
    circle(s, 22, 22, 19, s.lin("#6E8BFF", "#2A3FA8"), st(2.5, WHITE))
    circle(s, 22, 22, 21, "none", st(2))
    return s


def red_dot():
    s = Svg(22, 22)
    circle(s, 11, 11, 9, s.lin("#FF6A5A", "#D32F2F"), st(2, WHITE))
    circle(s, 8.5, 8, 2.5, WHITE, 'fill-opacity="0.6"')
    return s


def topbar():
    s = Svg(720, 120, True)
    rect(s, 0, 0, 720, 120, 0, s.lin("#4A2E5A", "#2A1A36"))
    rect(s, 0, 112, 720, 8, 0, s.lin(*GOLD))
    rect(s, 0, 108, 720, 4, 0, INK, 'fill-opacity="0.5"')
    return s


def head_frame():
    s = Svg(72, 72)
    circle(s, 36, 36, 33, s.lin(*GOLD), st(2.5))
    circle(s, 36, 36, 27, s.lin("#90CAF9", "#3A6BC0"), st(2))
    circle(s, 36, 30, 10, s.lin(*SKIN), st(2))
    path(s, "M18 56 Q20 42 36 42 Q52 42 54 56 Q46 62 36 62 Q26 62 18 56 Z", s.lin("#FFFFFF", "#C8D8F0"), st(2))
    return s


def plus_button():
    s = Svg(40, 40)
    circle(s, 20, 20, 17, s.lin("#8BE06C", "#2E8F3A"), st(2.5))
    path(s, "M20 11 L20 29 M11 20 L29 20", "none", st(5, WHITE))
    return s


def cloud(w, h):
    s = Svg(w, h, True)
    fill = s.lin("#FFFFFF", "#E3EEF6", True, 0.92, 0.85)
    ellipse(s, w * 0.5, h * 0.62, w * 0.46, h * 0.34, fill)
    circle(s, w * 0.36, h * 0.45, h * 0.32, fill)
    circle(s, w * 0.6, h * 0.38, h * 0.36, fill)
    return s


def logo_plate():
    s = Svg(560, 300, True)
    rect(s, 8, 16, 544, 276, 40, INK, 'fill-opacity="0.4"')
    rect(s, 8, 8, 544, 276, 40, s.lin(*GOLD), st(4))
    rect(s, 22, 22, 516, 248, 30, s.lin("#3A5BA8", "#22306A"), st(3))
    rect(s, 30, 28, 500, 70, 24, s.lin(WHITE, WHITE, True, 0.3, 0))
    for x in (60, 500):
        poly(s, star_points(x, 150, 14, 6), s.lin(*GOLD), st(2))
    return s


def age_badge():
    s = Svg(100, 100)
    path(s, "M50 6 L90 20 L86 60 Q80 86 50 96 Q20 86 14 60 L10 20 Z", s.lin("#6ED88A", "#1E7E3E"), st(3.5))
    path(s, "M50 16 L80 26 L77 58 Q72 78 50 86 Q28 78 23 58 L20 26 Z", "none", st(2, WHITE))
    return s


def field_bg(w, h, colours, edge):
    s = Svg(w, h, True)
    rect(s, 2, 2, w - 4, h - 4, min(h * 0.3, 24), s.lin(*colours), st(2.5, edge))
    return s


def tree_stage(stage):
    s = Svg(400, 400)
    ellipse(s, 200, 370, 150, 18, INK, 'fill-opacity="0.25"')
    path(s, "M150 370 L250 370 L240 330 L160 330 Z", s.lin("#D8845A", "#9A4A2A"), st(4))
    trunk = [(0, 0, 0), (12, 120, 60), (18, 170, 100), (24, 200, 130)][stage]
    rect(s, 200 - trunk[0], 330 - trunk[1], trunk[0] * 2, trunk[1], 6, s.lin(*WOOD), st(4))
    crown = s.lin("#8BE06C", "#2E7D32")
    if stage == 1:
        # A young tree: two branches off the trunk, a bushy crown of small
        # leaf clumps and a first coin bud.
        path(s, "M200 260 Q170 235 150 215 M200 245 Q232 222 252 200", "none", st(9, "#7A4A2A"))
        for (x, y, r) in [(150, 205, 38), (252, 192, 40), (178, 168, 44), (226, 158, 42), (200, 198, 46)]:
            circle(s, x, y, r, crown, st(4))
        for (x, y) in [(168, 150), (238, 140), (150, 200)]:
            ellipse(s, x, y, 9, 5, WHITE, 'fill-opacity="0.45"')
        circle(s, 214, 196, 12, s.lin(*GOLD), st(3))
        rect(s, 210, 192, 8, 8, 1, "#C98A10")
    else:
        r = trunk[2]
        for (dx, dy, k) in [(-0.6, 0.15, 0.7), (0.6, 0.15, 0.7), (0, -0.25, 0.85)]:
            circle(s, 200 + dx * r, 330 - trunk[1] + dy * r, r * k, crown, st(4))
        coins = 4 if stage == 2 else 9
        for i in range(coins):
            a = math.radians(i * 360.0 / coins + 20)
            x, y = 200 + math.cos(a) * r * 0.75, 330 - trunk[1] + math.sin(a) * r * 0.5
            circle(s, x, y, 13, s.lin(*GOLD), st(3))
            rect(s, x - 4, y - 4, 8, 8, 1, "#C98A10")
    if stage == 3:
        for (x, y, r) in [(80, 90, 14), (320, 80, 12), (340, 230, 10), (60, 240, 10)]:
            sparkle(s, x, y, r, "#FFF59D")
    return s


def wheel_table():
    s = Svg(460, 460)
    circle(s, 230, 236, 222, INK, 'fill-opacity="0.3"')
    circle(s, 230, 230, 222, s.lin(*GOLD), st(4))
    circle(s, 230, 230, 196, s.rad([(0, "#FFFDF4", 1), (0.75, "#FFE9BF", 1), (1, "#F2C98A", 1)]), st(3, "#C98B4A"))
    for i in range(16):
        a = math.radians(i * 22.5)
        circle(s, 230 + 209 * math.cos(a), 230 + 209 * math.sin(a), 6,
               WHITE if i % 2 == 0 else "#FFB300", st(1.5))
    return s


def wheel_hub():
    s = Svg(90, 90)
    circle(s, 45, 47, 40, INK, 'fill-opacity="0.3"')
    circle(s, 45, 45, 40, s.lin("#FF8A5A", "#D8401A"), st(3))
    circle(s, 45, 45, 26, s.lin(*GOLD), st(2.5))
    ellipse(s, 38, 34, 12, 6, WHITE, 'fill-opacity="0.5"')
    return s


def wheel_pointer():
    s = Svg(44, 56)
    path(s, "M22 54 L4 18 Q4 4 22 4 Q40 4 40 18 Z", s.lin("#FF6A5A", "#C8202A"), st(3))
    circle(s, 22, 18, 6, s.lin(*GOLD), st(2))
    return s


def video_badge():
    s = Svg(52, 40)
    rect(s, 3, 3, 46, 34, 9, s.lin("#B39DDB", "#5E35B1"), st(2.5))
    poly(s, [(20, 12), (34, 20), (20, 28)], WHITE, st(1.5))
    return s


# ---------------------------------------------------------------- the catalogue of files

def pictures():
    out = {}
    role, ui, audit = "Role/", "UI/", "Audit/"
    # Every level its own picture; a panel's big picture of a level (hero_N_3)
    # is catalogued with the same file.
    for level in range(1, 73):
        out[role + "hero_%d" % level] = hero((level - 1) % 10, (level - 1) // 10, level)
    for k in range(1, 6):
        out[role + "enemy_%d" % k] = enemy(k)
    out[role + "enemy_boss"] = boss(1)
    out[role + "enemy_boss_2"] = boss(2)
    out[role + "bullet_0"] = orb("#FFEB3B", "#FF9800")
    out[role + "bullet_1"] = ice_shard()
    out[role + "bullet_2"] = fireball()
    out[role + "fx_fire_0"] = orb("#FFF59D", "#FFB300", 36, True)
    out[role + "fx_fire_1"] = orb("#B3E5FC", "#03A9F4", 36, True)
    out[role + "fx_fire_2"] = orb("#FFCCBC", "#FF5722", 36, True)
    out[role + "fx_hit"] = orb("#FFE082", "#FF6F00", 32, True)
    out[role + "battle_base"] = base_tower()
    out[role + "bg_battle"] = battle_ground()
    out[role + "road_v"] = road(True)
    out[role + "road_h"] = road(False)

    for name in ("ui_icon_hb", "ui_icon_hongbao", "ui_icon8", "ui_icon_dh_bwb"):
        out[ui + name] = red_packet()
    for name in ("ui_icon_zhd_1", "ui_icon_tlz", "ui_icon_hd_7"):
        out[ui + name] = energy()
    for name in ("ui_icon_bl", "ui_icon_hd_5"):
        out[ui + name] = chest()
    for name in ("ui_icon_jb", "ui_icon_spb"):
        out[ui + name] = coin()
    for name in ("ui_icon_zs", "ui_icon1_zuanshi", "ui_icon_hdl_6", "ui_icon_xrhl_6"):
        out[ui + name] = diamond()
    out[ui + "ui_icon_xx"] = thanks()
    out[ui + "ui_icon_hl"] = medal()
    out[ui + "ui_icon_s"] = shards()
    out[ui + "ui_icon_libao"] = gift()
    out[ui + "ui_icon_dh_xj"] = phone()
    out[ui + "ui_icon_dh_bz"] = phone(("#FFD180", "#E65100"))
    out[ui + "ui_icon_dh_cdb"] = card(("#FF6A5A", "#C8202A"), "cart")
    out[ui + "ui_icon_dh_gz"] = card(("#FFE082", "#E09A17"), "cart")
    out[ui + "ui_icon_dh_xyy"] = card(("#4DD0C0", "#00796B"), "sim")
    out[ui + "ui_icon_dh_xfs"] = card(("#80CBC4", "#004D40"), "sim")
    out[ui + "ui_icon_dh_cz"] = aircon()
    out[ui + "ui_icon_yb"] = ingot()
    # The store-review substitutes of the cash pictures.
    out[ui + "ui_icon_zsd"] = diamond_bag()
    out[ui + "ui_icon_dh_lbs"] = gem_chips(("#82B1FF", "#1A3FB0"))
    out[ui + "ui_icon_dh_lbs2"] = gem_chips(("#82B1FF", "#1A3FB0"), True)
    out[ui + "ui_icon_dh_hbs"] = gem_chips(("#FF8A9A", "#B0102A"))
    out[ui + "ui_icon_dh_hbs2"] = gem_chips(("#FF8A9A", "#B0102A"), True)
    out[ui + "ui_icon_dh_zs"] = gem_chips(("#B3F0FF", "#1E88E5"))
    for k in range(1, 7):
        out[ui + "ui_icon_yj_%02d" % k] = skill_icon(k)
    for i in range(1, 16):
        out[ui + "icon_head_%d" % i] = avatar(i)

    green, orange, red, blue = ("#7BD88A", "#1E8E3E"), ("#FFC06A", "#E0701A"), ("#FF7A6A", "#C62828"), \
        ("#7AB0FF", "#2A5BC0")
    out[ui + "btn_green"] = button(green, 360, 110)
    out[ui + "btn_yellow"] = button(("#FFD36A", "#E0901A"), 240, 80)
    out[ui + "btn_blue"] = button(blue, 240, 80)
    out[ui + "ui_btn_ad"] = button(orange, 320, 90)
    out[ui + "ui_btn_double"] = button(red, 320, 90)
    out[ui + "ui_btn_get"] = button(green, 280, 90)
    out[ui + "ui_btn_buy"] = button(green, 260, 100)
    out[ui + "ui_btn_kscj"] = button(orange, 200, 72)
    out[ui + "ui_btn_lq_1"] = button(orange, 200, 72)
    out[ui + "ui_btn_lq_2"] = button(green, 200, 72)
    out[ui + "ui_icon_sell"] = button(red, 140, 100)
    out[ui + "btn_close"] = close_button()
    out[ui + "panel_bg"] = panel()
    out[ui + "tips_bg"] = pill(560, 70, "#FFF8E8", 0.96, "#C98B4A")
    out[ui + "input_bg"] = field_bg(480, 80, ("#FFFFFF", "#ECE6F0"), "#B8A8C8")
    out[ui + "ui_counter_bg"] = pill(150, 44, "#1E1226", 0.72, "#6A4A7A")
    out[ui + "ui_hub_topbar"] = topbar()
    out[ui + "ui_grid_bg"] = board()
    out[ui + "ui_grid_cell"] = cell()
    out[ui + "ui_cell_outline"] = outline()
    out[ui + "ui_level_badge"] = badge()
    out[ui + "ui_red_point"] = red_dot()
    out[ui + "ui_btn_head"] = head_frame()
    out[ui + "ui_btn_add"] = plus_button()
    out[ui + "ui_cloud"] = cloud(160, 60)
    out[ui + "ui_cloud_puff"] = cloud(80, 64)
    out[ui + "ui_guide_hand"] = hand()
    out[ui + "fx_ui_heti"] = merge_burst()
    out[ui + "ui_text_dj"] = slip(("#FFE680", "#F0A818"))
    out[ui + "ui_text_dx"] = slip(("#D0D0D8", "#7A7A88"))
    out[ui + "logo_bg"] = logo_plate()
    out[ui + "loading"] = spinner()
    out[ui + "icon_age"] = age_badge()
    out[ui + "bg_start"] = backdrop_start()
    out[ui + "bg_main"] = backdrop_main()

    side = {
        "ui_btn_sign": ("#EF5350", ico_calendar), "ui_btn_seven": ("#AB47BC", ico_star),
        "ui_btn_task": ("#5C6BC0", ico_clipboard), "ui_btn_roulette": ("#FFA726", ico_wheel),
        "ui_btn_winphone": ("#26A69A", ico_phone), "ui_btn_zhanbu": ("#8D6E63", ico_crystal),
        "ui_btn_withdraw": ("#E53935", ico_wallet), "ui_btn_withdrawvideo": ("#D81B60", ico_video_gift),
        "ui_btn_online": ("#FB8C00", ico_clock), "ui_btn_boss": ("#C62828", ico_boss_packet),
        "ui_btn_hcjl": ("#7CB342", ico_merge), "ui_btn_tree": ("#2E7D32", ico_tree),
        "ui_btn_boss_audit": ("#6D4C41", ico_boss_chest),
    }
    for name, (colour, icon) in side.items():
        out[ui + name] = tile(pair(colour), icon)
    bottom = {
        "ui_btn_bonus": ("#43A047", ico_apple), "ui_btn_tech": ("#1E88E5", ico_gear),
        "ui_btn_research": ("#3949AB", ico_flask), "ui_btn_upgrade": ("#F4511E", ico_sword_up),
        "ui_btn_shop": ("#F9A825", ico_bag), "ui_btn_lab": ("#00897B", ico_atom),
    }
    for name, (colour, icon) in bottom.items():
        b = button(pair(colour), 110, 60, icon)
        out[ui + name] = b

    cream, orange_card = ("#FFF8E8", "#FFE2B0"), ("#FFD27A", "#F59A1E")
    out[ui + "ui_list_row"] = card_bg(610, 130, cream, "#C98B4A")
    out[ui + "ui_sign_day"] = card_bg(140, 170, ("#FFF1D8", "#FFD9A0"), "#C98B4A")
    out[ui + "ui_sign_today"] = card_bg(140, 170, orange_card, "#B5641A", glow="#FFF59D")
    out[ui + "ui_tab_on"] = card_bg(196, 70, ("#FFCF5A", "#F0A020"), "#9A5A12")
    out[ui + "ui_tab_off"] = card_bg(196, 70, ("#D8CAB4", "#A8927A"), "#6E5A48")
    out[ui + "ui_day_on"] = card_bg(84, 84, ("#FFCF5A", "#F0A020"), "#9A5A12", 14)
    out[ui + "ui_day_off"] = card_bg(84, 84, ("#D8CAB4", "#A8927A"), "#6E5A48", 14)
    out[ui + "ui_winphone_cell"] = card_bg(150, 150, ("#FFFDF4", "#FFE9B8"), "#C98B4A", 22)
    out[ui + "ui_winphone_occlude"] = card_bg(150, 150, ("#FFE27A", "#E8A317"), "#9A5A12", 22, glow="#FFF59D")
    out[ui + "ui_winphone_item_bg"] = card_bg(140, 170, ("#FFFFFF", "#ECE6F0"), "#B8A8C8")
    out[ui + "ui_bar_bg"] = bar(560, 26, ("#4A3228", "#6D4C41"), "#2A1A12")
    out[ui + "ui_bar_fill"] = bar(560, 26, ("#FFE27A", "#FFB300"), "#B5641A")
    out[ui + "ui_roulette_slot_a"] = slot_disc(("#FFFBF2", "#FFE0B2"))
    out[ui + "ui_roulette_slot_b"] = slot_disc(("#FFE9C8", "#FFC680"))
    out[ui + "ui_zhanbu_slot"] = slot_disc(("#EFE6E2", "#BCAAA4"), 100, (1, 0, 1))
    out[ui + "ui_zhanbu_active"] = slot_disc(("#FFF3A0", "#FFB300"), 110, (1, 1, 0))
    out[ui + "ui_zhanbu_ji"] = seal(("#FF7A6A", "#C62828"))
    out[ui + "ui_zhanbu_xiong"] = seal(("#90A4AE", "#455A64"))
    out[ui + "ui_btn_mfcj"] = button(green, 200, 72)
    out[ui + "ui_text_lq"] = slip(("#FFE680", "#F0A818"))
    out[ui + "ui_gou"] = check_mark()
    out[ui + "ui_toggle_off"] = button(("#C9C4BC", "#8E877E"), 130, 60)
    out[ui + "ui_tag_done"] = card_bg(160, 64, ("#E8F5DC", "#B9DDA0"), "#5E8F4A", 18)
    out[ui + "ui_icon_tree"] = fruit_tree()
    out[ui + "ui_icon_water"] = water_drop()
    out[ui + "ui_bubble_empty"] = bubble(False)
    out[ui + "ui_bubble_water"] = bubble(True)
    out[ui + "ui_roulette_table"] = wheel_table()
    out[ui + "ui_roulette_hub"] = wheel_hub()
    out[ui + "ui_roulette_pointer"] = wheel_pointer()
    out[ui + "ui_icon_video"] = video_badge()

    for stage in (1, 2, 3):
        out[audit + "ui_bg_fh_%d" % stage] = tree_stage(stage)
    return out


# Names written on pictures: (caption, where) by sprite.
CAPTIONS = {
    "ui_btn_sign": ("签到", "bottom"), "ui_btn_seven": ("七日", "bottom"), "ui_btn_task": ("任务", "bottom"),
    "ui_btn_roulette": ("转盘", "bottom"), "ui_btn_winphone": ("抽手机", "bottom"),
    "ui_btn_zhanbu": ("占卜", "bottom"), "ui_btn_withdraw": ("提现", "bottom"),
    "ui_btn_withdrawvideo": ("福利", "bottom"), "ui_btn_online": ("在线", "bottom"),
    "ui_btn_boss": ("关卡红包", "bottom"), "ui_btn_boss_audit": ("关卡宝箱", "bottom"),
    "ui_btn_hcjl": ("合成奖励", "bottom"),
    "ui_btn_tree": ("分红树", "bottom"),
    "ui_btn_bonus": ("果园", "right"), "ui_btn_tech": ("科技", "right"), "ui_btn_research": ("研究", "right"),
    "ui_btn_upgrade": ("强化", "right"), "ui_btn_shop": ("商店", "right"), "ui_btn_lab": ("科研", "right"),
    "ui_icon_sell": ("出售", ""), "ui_btn_kscj": ("开始抽奖", ""), "ui_btn_lq_1": ("领取", ""),
    "ui_btn_lq_2": ("领取", ""), "ui_text_dj": ("大吉", ""), "ui_text_dx": ("大凶", ""),
    "ui_btn_mfcj": ("免费抽奖", ""), "ui_text_lq": ("可领取", ""), "ui_zhanbu_ji": ("吉", ""),
    "ui_zhanbu_xiong": ("凶", ""),
}


def link_catalogues(assets):
    """Names its picture (and caption) on every catalogue line that has a
    picture and no "svg" yet; every other line is left as it is."""
    import re
    line_re = re.compile(r'(\s*\{"name": "([^"]+)".*)\}(,?)$')
    for cat in ("UI", "Role", "Audit"):
        p = os.path.join(assets, "Atlas", cat + ".json")
        lines = open(p, encoding="utf-8").read().split("\n")
        for i, line in enumerate(lines):
            m = line_re.match(line)
            if not m or '"svg"' in line:
                continue
            name = m.group(2)
            if not os.path.exists(os.path.join(assets, "Art", cat, name + ".svg")):
                continue
            extra = ', "svg": "Art/%s/%s.svg"' % (cat, name)
            if name in CAPTIONS:
                caption, where = CAPTIONS[name]
                extra += ', "caption": "%s"' % caption + (', "captionAt": "%s"' % where if where else "")
            lines[i] = m.group(1) + extra + "}" + m.group(3)
        with open(p, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    assets = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "assets")
    root = os.path.join(assets, "Art")
    for name, picture in sorted(pictures().items()):
        path_ = os.path.join(root, name + ".svg")
        os.makedirs(os.path.dirname(path_), exist_ok=True)
        with open(path_, "w", encoding="utf-8") as f:
            f.write(picture.text())
    print("make_art: %d pictures in %s" % (len(pictures()), os.path.normpath(root)))
    if "--link" in sys.argv:
        link_catalogues(assets)
        print("make_art: catalogue lines with a picture name it")


if __name__ == "__main__":
    main()
