#!/usr/bin/env python3
"""Writes the table setup pop-up's template, assets/Prefabs/Pops/TablePop.json: the seat count, one row per
seat (colour, who plays, the computer's level, the name), the rule switches and the start button.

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


def button(name, w, h, at, label, face=NEUTRAL, edge=NEUTRAL_EDGE, size=34, active=True):
    """A rounded button with a darker strip along its bottom, so it looks pressable."""
    return node(name, w, h, at, [image(edge, radius=h / 2 if h < 90 else 30)], [
        node("Face", 0, -6, (0, 3), [image(face, radius=h / 2 if h < 90 else 30, hit=False)], stretch=True),
        node("Label", 0, -6, (0, 3), [text(label, size, INK, True)], stretch=True),
    ], active=active)


def switch(name, at):
    def look(look_name, color, label, label_x, knob_x, active):
        return node(look_name, 0, 0, (0, 0), [image(color, radius=28)], [
            node("Text", 80, 40, (label_x, 0), [text(label, 26, "#FFFFFF" if active else "#37474F", True)]),
            node("Knob", 46, 46, (knob_x, 0), [image("#FFFFFF", "Circle", hit=False)]),
        ], active=active, stretch=True)
    # A switch a little lower than the rows' spacing leaves a gap between neighbours.
    return node(name, 150, 56, at, children=[look("On", ON, "ON", -32, 40, True),
                                             look("Off", OFF, "OFF", 30, -40, False)])


def seat_row(i, y):
    return node(f"Seat{i + 1}", 1340, 84, (0, y), children=[
        node("ColorBtn", 250, 76, (-520, 0), [image(NEUTRAL_EDGE, radius=38)], [
            node("Face", 0, -6, (0, 3), [image(NEUTRAL, radius=38, hit=False)], stretch=True),
            node("Chip", 50, 50, (-85, 3), [image("#F9C21A", "Circle", hit=False)], [
                node("Ring", 22, 22, (0, 0), [image("#FFFFFF", "Ring", radius=3, hit=False)])]),
            node("Label", 150, 60, (25, 3), [text("Yellow", 32, INK, True, "Left")]),
        ]),
        button("WhoBtn", 270, 76, (-220, 0), "Person", size=32),
        button("LevelBtn", 230, 76, (50, 0), "Normal", size=32),
        button("NameBtn", 380, 76, (380, 0), "Player 1", face="#FFFFFF", size=32),
    ])


def rule_row(i, at):
    return node(f"Rule{i + 1}", 690, RULE_STEP, at, active=False, children=[
        switch("Switch", (-260, 0)),
        # A gap after the switch; the right edge stays where it was.
        node("Title", 526, 32, (92, 14), [text("Rule", 28, INK, True, "Left")]),
        node("Explain", 526, 30, (92, -16), [text("What it does", 26, SECONDARY, False, "Left")]),
    ])


def table_pop():
    top = H / 2
    children = [
        node("Shadow", W, H, (0, -10), [image("#00000040", radius=28, hit=False)]),
        node("Body", W, H, (0, 0), [image(PANEL, radius=28, hit=False)]),
        node("Header", W, 110, (0, top - 55), [image(HEADER, radius=28, hit=False)], [
            node("Square", W, 40, (0, -35), [image(HEADER, "Rect", hit=False)]),
            node("Title", 900, 80, (0, 0), [text("Table", 52, "#FFFFFF", True)]),
        ]),
        node("CloseBtn", 76, 76, (W / 2 - 80, top - 55), [image("#FFFFFF2E", "Circle")], [
            node("BarA", 40, 8, (0, 0), [image("#FFFFFF", radius=4, hit=False)], rotation=45),
            node("BarB", 40, 8, (0, 0), [image("#FFFFFF", radius=4, hit=False)], rotation=-45),
        ]),
        node("SeatsLabel", 240, 60, (-545, top - 160), [text("Seats", 40, INK, True, "Left")]),
    ]
    for k, n in enumerate((2, 3, 4)):
        children.append(button(f"Count{n}", 110, 76, (-330 + 130 * k, top - 160), str(n), size=40))
    # Who plays, then START at the end of the same line: the rule rows fill the panel's foot.
    children.append(node("Summary", 420, 60, (230, top - 160), [text("4 players", 28, SECONDARY, True, "Left")]))
    children.append(button("TableStartBtn", 260, 84, (590, top - 160), "START", face=GOLD, edge=GOLD_DARK, size=44))
    for i in range(SEATS):
        children.append(seat_row(i, top - 250 - 78 * i))
    children.append(node("Divider", 1340, 2, (0, top - 530), [image("#CFD8DC", "Rect", hit=False)]))
    for i in range(RULE_ROWS):
        # two columns, filled down the left first
        children.append(rule_row(i, (-355 + 710 * (i // RULES_PER_COLUMN),
                                     top - 566 - RULE_STEP * (i % RULES_PER_COLUMN))))
    # On an upright screen the panel is drawn smaller, centred.
    pose = {"type": "PortraitPose", "position": [0, 0], "scale": [0.7, 0.7]}
    panel = node("Panel", W, H, (0, -45), [pose, image(PANEL, radius=28)], children)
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
