#!/usr/bin/env python3
"""Writes the table setup pop-up's template, assets/Prefabs/Pops/TablePop.json: the seat count, one row per
seat (colour, who plays, the computer's level or the person's avatar, the name), the rule switches and the start
button. On an upright screen every part takes a pose of its own: one column with texts of at least 37 canvas units
and tappables of at least 115 (14 and 44 CSS px on a phone 412 px wide).

Run from anywhere: python3 tools/pops/make_table_pop.py [output]. The output is committed; rerun after edits.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import template_writer  # noqa: E402

INK = "#263238"
SECONDARY = "#546E7A"
HEADER = "#10394B"
PANEL = "#FAFAFA"
NEUTRAL = "#E3EAEE"
NEUTRAL_EDGE = "#B0BEC5"
GOLD, GOLD_DARK = "#FFC107", "#E08E00"
ON, OFF = "#43A047", "#B0BEC5"
W, H = 1500, 900
SEATS = 4
RULE_ROWS = 11  # the rule options, then whether undo is allowed and whether hints are offered
RULES_PER_COLUMN = (RULE_ROWS + 1) // 2
RULE_STEP = 60  # rows apart: six to a column fit above the panel's foot

# The upright layout, in canvas units of a canvas 1080 wide.
PW = 1040
P_HEADER, P_LINE, P_SEAT, P_RULE, P_GAP = 100, 124, 124, 116, 14
P_BAND = 140  # the top bar upright: the panel stands below it
PH = P_HEADER + P_GAP + P_LINE + SEATS * P_SEAT + P_GAP + RULE_ROWS * P_RULE + P_GAP + P_LINE + P_GAP
P_BUTTON = 1.25  # buttons drawn larger: their labels 40 units, their height 120
P_RULE_SCALE = 1.45  # rule rows: title 41, explanation 38
P_TOP = PH / 2


def pose(position=None, scale=None, size=None):
    c = {"type": "PortraitPose"}
    if position is not None:
        c["position"] = list(position)
    if scale is not None:
        c["scale"] = [scale, scale]
    if size is not None:
        c["size"] = list(size)
    return c


def posed(n, *args, **kwargs):
    """The node with an upright pose as its first component."""
    n.setdefault("components", []).insert(0, pose(*args, **kwargs))
    return n


def rect(w, h, at=(0, 0), stretch=False):
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "size": [w, h],
                "anchoredPosition": [at[0], at[1]]}
    return {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "size": [w, h],
            "anchoredPosition": [at[0], at[1]]}


def node(name, w, h, at=(0, 0), components=None, children=None, active=True, stretch=False, rotation=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    if rotation is not None:
        n["rotation"] = rotation
    n["rect"] = rect(w, h, at, stretch)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def image(color, shape="RoundRect", radius=None, hit=True):
    c = {"type": "Image", "color": color, "shape": shape}
    if radius is not None:
        c["radius"] = radius
    if not hit:
        c["raycastTarget"] = False
    return c


def text(value, size=34, color=INK, bold=False, align=None):
    c = {"type": "Text", "text": value, "color": color, "fontSize": size, "bold": bold}
    if align:
        c["align"] = align
    return c


def button(name, w, h, at, label, face=NEUTRAL, edge=NEUTRAL_EDGE, size=34, active=True, upright=None):
    """A rounded button with a darker strip along its bottom, so it looks pressable. `upright`: its centre and
    width on an upright screen, where it is drawn P_BUTTON times larger and 120 units high."""
    n = node(name, w, h, at, [image(edge, radius=h / 2 if h < 90 else 30)], [
        node("Face", 0, -6, (0, 3), [image(face, radius=h / 2 if h < 90 else 30, hit=False)], stretch=True),
        node("Label", 0, -6, (0, 3), [text(label, size, INK, True)], stretch=True),
    ], active=active)
    if upright:
        (x, y), width = upright
        posed(n, (x, y), P_BUTTON, (width / P_BUTTON, 120 / P_BUTTON))
    return n


def switch(name, at):
    def look(look_name, color, label, label_x, knob_x, active):
        return node(look_name, 0, 0, (0, 0), [image(color, radius=28)], [
            node("Text", 80, 40, (label_x, 0), [text(label, 26, "#FFFFFF" if active else "#37474F", True)]),
            node("Knob", 46, 46, (knob_x, 0), [image("#FFFFFF", "Circle", hit=False)]),
        ], active=active, stretch=True)
    # A switch a little lower than the rows' spacing leaves a gap between neighbours.
    return node(name, 150, 56, at, children=[look("On", ON, "ON", -32, 40, True),
                                             look("Off", OFF, "OFF", 30, -40, False)])


def seat_row(i, y, upright_y):
    # Upright, one line of four: the colour as its chip alone (the name field says the colour until a name is
    # typed), who plays, the level or the avatar's face, the name.
    color = node("ColorBtn", 250, 76, (-520, 0), [image(NEUTRAL_EDGE, radius=38)], [
        node("Face", 0, -6, (0, 3), [image(NEUTRAL, radius=38, hit=False)], stretch=True),
        posed(node("Chip", 50, 50, (-85, 3), [image("#F9C21A", "Circle", hit=False)], [
            node("Ring", 22, 22, (0, 0), [image("#FFFFFF", "Ring", radius=3, hit=False)])]), (0, 3)),
        node("Label", 150, 60, (25, 3), [text("Yellow", 32, INK, True, "Left")]),
    ])
    posed(color, (-440, 0), P_BUTTON, (120 / P_BUTTON, 120 / P_BUTTON))
    # A person's avatar sits where a computer's level does: a seat has one or the other.
    avatar = node("AvatarBtn", 230, 76, (50, 0), [image(NEUTRAL_EDGE, radius=38)], [
        node("Face", 0, -6, (0, 3), [image(NEUTRAL, radius=38, hit=False)], stretch=True),
        # Upright, the face alone: the button is too narrow for its name beside it.
        posed(node("Slot", 60, 60, (-72, 3)), (0, 3)),
        node("Label", 150, 60, (38, 3), [text("Fox", 28, INK, True, "Left")]),
    ], active=False)
    posed(avatar, (-15, 0), P_BUTTON, (210 / P_BUTTON, 120 / P_BUTTON))
    row = node(f"Seat{i + 1}", 1340, 84, (0, y), children=[
        color,
        button("WhoBtn", 270, 76, (-220, 0), "Person", size=32, upright=((-250, 0), 240)),
        button("LevelBtn", 230, 76, (50, 0), "Normal", size=32, upright=((-15, 0), 210)),
        avatar,
        button("NameBtn", 380, 76, (380, 0), "Player 1", face="#FFFFFF", size=32, upright=((300, 0), 400)),
    ])
    return posed(row, (0, upright_y), None, (PW, P_SEAT))


def rule_row(i, at, upright_y):
    # The whole row takes the tap, so its text toggles the switch too. Upright, the title and the switch share
    # the top line and the explanation has the row's whole width below them.
    uw = PW / P_RULE_SCALE - 10
    row = node(f"Rule{i + 1}", 690, RULE_STEP, at, [image("#00000000", "Rect")], active=False, children=[
        posed(switch("Switch", (-260, 0)), (uw / 2 - 80, 12)),
        # A gap after the switch; the right edge stays where it was.
        posed(node("Title", 526, 32, (92, 14), [text("Rule", 28, INK, True, "Left")]), (-uw / 2 + 5 + 263, 17)),
        posed(node("Explain", 526, 30, (92, -16), [text("What it does", 26, SECONDARY, False, "Left")]),
              (0, -19), None, (uw - 10, 30)),
    ])
    return posed(row, (0, upright_y), P_RULE_SCALE, (uw, P_RULE / P_RULE_SCALE))


def table_pop():
    top = H / 2
    line_a = P_TOP - P_HEADER - P_GAP - P_LINE / 2
    first_seat = line_a - P_LINE / 2 - P_SEAT / 2
    divider = first_seat - SEATS * P_SEAT + P_SEAT / 2 - P_GAP / 2
    first_rule = divider - P_GAP / 2 - P_RULE / 2
    foot = -P_TOP + P_GAP + P_LINE / 2
    children = [
        posed(node("Shadow", W, H, (0, -10), [image("#00000040", radius=28, hit=False)]), (0, -10), None, (PW, PH)),
        posed(node("Body", W, H, (0, 0), [image(PANEL, radius=28, hit=False)]), (0, 0), None, (PW, PH)),
        posed(node("Header", W, 110, (0, top - 55), [image(HEADER, radius=28, hit=False)], [
            posed(node("Square", W, 40, (0, -35), [image(HEADER, "Rect", hit=False)]), (0, 20 - P_HEADER / 2), None,
                  (PW, 40)),
            node("Title", 900, 80, (0, 0), [text("Table", 52, "#FFFFFF", True)]),
        ]), (0, P_TOP - P_HEADER / 2), None, (PW, P_HEADER)),
        posed(node("CloseBtn", 76, 76, (W / 2 - 80, top - 55), [image("#FFFFFF2E", "Circle")], [
            node("BarA", 40, 8, (0, 0), [image("#FFFFFF", radius=4, hit=False)], rotation=45),
            node("BarB", 40, 8, (0, 0), [image("#FFFFFF", radius=4, hit=False)], rotation=-45),
        ]), (PW / 2 - 70, P_TOP - P_HEADER / 2), 1.55),
        posed(node("SeatsLabel", 240, 60, (-545, top - 160), [text("Seats", 40, INK, True, "Left")]),
              (-PW / 2 + 30 + 120, line_a)),
    ]
    for k, n in enumerate((2, 3, 4)):
        children.append(button(f"Count{n}", 110, 76, (-330 + 130 * k, top - 160), str(n), size=40,
                               upright=((-170 + 140 * k, line_a), 120)))
    # Who plays, then START at the end of the same line: the rule rows fill the panel's foot. Upright, both
    # stand at the foot.
    children.append(posed(node("Summary", 420, 60, (230, top - 160), [text("4 players", 28, SECONDARY, True, "Left")]),
                          (-PW / 2 + 30 + 420 * P_RULE_SCALE / 2, foot), P_RULE_SCALE))
    children.append(button("TableStartBtn", 260, 84, (590, top - 160), "START", face=GOLD, edge=GOLD_DARK, size=44,
                           upright=((PW / 2 - 30 - 160, foot), 320)))
    for i in range(SEATS):
        children.append(seat_row(i, top - 250 - 78 * i, first_seat - P_SEAT * i))
    children.append(posed(node("Divider", 1340, 2, (0, top - 530), [image("#CFD8DC", "Rect", hit=False)]),
                          (0, divider), None, (PW - 60, 2)))
    for i in range(RULE_ROWS):
        # two columns, filled down the left first; upright, one column
        children.append(rule_row(i, (-355 + 710 * (i // RULES_PER_COLUMN),
                                     top - 566 - RULE_STEP * (i % RULES_PER_COLUMN)), first_rule - P_RULE * i))
    # Upright, the panel fills the width of the screen (TablePop draws it smaller on a screen too short for it).
    panel = node("Panel", W, H, (0, -45), [pose((0, -P_BAND / 2), 1.0, (PW, PH)), image(PANEL, radius=28)], children)
    manager = {
        "type": "TablePop", "closeBtn": {"ref": "Panel/CloseBtn"}, "startBtn": {"ref": "Panel/TableStartBtn"},
        "countBtns": [{"ref": f"Panel/Count{n}"} for n in (2, 3, 4)],
        "seatRows": [{"ref": f"Panel/Seat{i + 1}"} for i in range(SEATS)],
        "ruleRows": [{"ref": f"Panel/Rule{i + 1}"} for i in range(RULE_ROWS)],
        "summary": {"ref": "Panel/Summary"},
        "viewType": "Pop", "isBlocker": True, "isTouchClose": True, "isTransparent": False, "isAutoAlign": True,
        "isAnim": True, "Main": {"ref": "Panel"},
    }
    return {"name": "TablePop", "rect": rect(1920, 1080), "components": [{"type": "GroupOpacity", "alpha": 1}, manager],
            "children": [panel]}


def main():
    template_writer.write(table_pop, "Prefabs/Pops/TablePop.json", __doc__.splitlines()[0])


if __name__ == "__main__":
    main()
