#!/usr/bin/env python3
"""Writes the game view's template, assets/Prefabs/Views/GameView.json: the Ludo board, its anchors,
the die, the turn arrow and the sixteen tokens, all drawn with procedural shapes.

Run from anywhere: python3 tools/board/make_board.py [output]. The output is committed; rerun after edits.

Board frame: 15 x 15 cells of 41 units, origin at the centre, x right, y up. Cell (row, col) has row 0 at
the top. Travel is clockwise; seats in turn order Yellow (top left), Blue (top right), Red (bottom right),
Green (bottom left), so each start cell sits beside its own yard.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import template_writer  # noqa: E402

CELL = 41
COLORS = ["Yellow", "Blue", "Red", "Green"]
PALETTE = {  # light, main, dark
    "Yellow": ("#FFE082", "#F9C21A", "#C79100"),
    "Blue": ("#90CAF9", "#1E88E5", "#1259A8"),
    "Red": ("#EF9A9A", "#E53935", "#A82424"),
    "Green": ("#A5D6A7", "#43A047", "#2A7A2E"),
}
LINE = "#3E2C23"
WHITE = "#FFFFFF"
STAR = "#90A4AE"
INK = "#263238"

START_INDEX = [1, 14, 27, 40]
SAFE_INDEX = [9, 22, 35, 48]


def pos(row, col):
    return [(col - 7) * CELL, (7 - row) * CELL]


# The ring in travel order: cell index -> (row, col).
def ring_cells():
    cells = []
    cells += [(6, c) for c in range(0, 6)]          # 0..5   left arm, top row, going right
    cells += [(r, 6) for r in range(5, -1, -1)]     # 6..11  top arm, left column, going up
    cells += [(0, 7), (0, 8)]                       # 12, 13 top edge
    cells += [(r, 8) for r in range(1, 6)]          # 14..18 top arm, right column, going down
    cells += [(6, c) for c in range(9, 15)]         # 19..24 right arm, top row, going right
    cells += [(7, 14), (8, 14)]                     # 25, 26 right edge
    cells += [(8, c) for c in range(13, 8, -1)]     # 27..31 right arm, bottom row, going left
    cells += [(r, 8) for r in range(9, 15)]         # 32..37 bottom arm, right column, going down
    cells += [(14, 7), (14, 6)]                     # 38, 39 bottom edge
    cells += [(r, 6) for r in range(13, 8, -1)]     # 40..44 bottom arm, left column, going up
    cells += [(8, c) for c in range(5, -1, -1)]     # 45..50 left arm, bottom row, going left
    cells += [(7, 0)]                               # 51     left edge
    assert len(cells) == 52 and len(set(cells)) == 52
    return cells


# Home column (steps 52..56) and finish (57) of each colour.
HOME = {
    "Yellow": [(7, c) for c in range(1, 6)] + [(7, 6)],
    "Blue": [(r, 7) for r in range(1, 6)] + [(6, 7)],
    "Red": [(7, c) for c in range(13, 8, -1)] + [(7, 8)],
    "Green": [(r, 7) for r in range(13, 8, -1)] + [(8, 7)],
}
# Travel direction on each start cell, as a triangle direction (0 up, 1 right, 2 down, 3 left).
START_ARROW = {"Yellow": 1, "Blue": 2, "Red": 3, "Green": 0}
YARD_CENTRE = {"Yellow": (-184.5, 184.5), "Blue": (184.5, 184.5), "Red": (184.5, -184.5), "Green": (-184.5, -184.5)}
# Ring anchors kept; every other cell is extrapolated from the nearest lower one towards its next sibling.
RING_ANCHORS = [0, 6, 11, 14, 19, 24, 27, 32, 37, 40, 45, 50, 51]
# Home-column anchors besides "52" and "57"; the resting spots ("Rest") are always child 2.
HOME_ANCHORS = {"Yellow": [56], "Blue": [54], "Red": [53], "Green": [55]}
DIE_CORNER = {"Yellow": (-389, 246), "Blue": (389, 246), "Red": (389, -246), "Green": (-389, -246)}
PIPS = {
    1: [(0, 0)],
    2: [(-1, 1), (1, -1)],
    3: [(-1, 1), (0, 0), (1, -1)],
    4: [(-1, 1), (1, 1), (-1, -1), (1, -1)],
    5: [(-1, 1), (1, 1), (0, 0), (-1, -1), (1, -1)],
    6: [(-1, 1), (1, 1), (-1, 0), (1, 0), (-1, -1), (1, -1)],
}


def rect(w, h, at=(0, 0)):
    return {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "size": [w, h],
            "anchoredPosition": [at[0], at[1]]}


def node(name, at=(0, 0), children=None, components=None, size=None, active=True, scale=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["position"] = [round(at[0], 2), round(at[1], 2), 0]
    if scale is not None:
        n["scale"] = [scale, scale, 1]
    if size is not None:
        n["rect"] = rect(size[0], size[1], (round(at[0], 2), round(at[1], 2)))
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def image(color, shape="Rect", radius=None, points=None, hit=False):
    c = {"type": "Image", "color": color, "shape": shape, "raycastTarget": hit}
    if radius is not None:
        c["radius"] = radius
    if points is not None:
        c["points"] = points
    return c


def shape(name, color, w, h, at=(0, 0), **kw):
    return node(name, at, size=(w, h), components=[image(color, **kw)])


def static_board():
    parts = [
        shape("Shadow", "#00000040", 671, 671, (0, -8), shape="RoundRect", radius=30),
        shape("Border", LINE, 655, 655, shape="RoundRect", radius=28),
        shape("Frame", "#F4EBDD", 635, 635, shape="RoundRect", radius=22),
        # The cross of cells: its dark background shows as the cell lines between the cells.
        shape("CrossH", LINE, 619, 127),
        shape("CrossV", LINE, 127, 619),
    ]
    for color in COLORS:
        light, main, dark = PALETTE[color]
        cx, cy = YARD_CENTRE[color]
        spots = []
        for i, (dx, dy) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)]):
            spots.append(node(f"Spot{i}", (dx * CELL, dy * CELL), size=(42, 42), components=[image(light, "Circle")],
                              children=[shape("Edge", main, 42, 42, shape="Ring", radius=2.5)]))
        parts.append(node(f"Yard{color}", (cx, cy), size=(250, 250), components=[image(LINE)], children=[
            shape("Fill", main, 246, 246),
            shape("Inner", WHITE, 176, 176, shape="RoundRect", radius=18),
        ] + spots))
    ring = ring_cells()
    cells = []
    for i, (r, c) in enumerate(ring):
        fill = WHITE
        marks = []
        if i in START_INDEX:
            color = COLORS[START_INDEX.index(i)]
            fill = PALETTE[color][1]
            marks.append(shape("Arrow", WHITE, 20, 20, shape="Triangle", points=START_ARROW[color], radius=2))
        if i in SAFE_INDEX:
            marks.append(shape("Star", STAR, 33, 33, shape="Star", points=5, radius=0.45))
            marks.append(shape("StarInner", WHITE, 21, 21, (0, -0.6), shape="Star", points=5, radius=0.45))
        cells.append(node(f"Cell{i}", pos(r, c), size=(39, 39), components=[image(fill)], children=marks))
    for color in COLORS:
        for k, (r, c) in enumerate(HOME[color][:5]):
            cells.append(shape(f"Home{color}{k}", PALETTE[color][1], 39, 39, pos(r, c)))
    parts.append(node("Cells", children=cells))
    h = 1.5 * CELL
    centre = [
        shape("Yellow", PALETTE["Yellow"][1], h, 2 * h, (-h / 2, 0), shape="Triangle", points=1),
        shape("Blue", PALETTE["Blue"][1], 2 * h, h, (0, h / 2), shape="Triangle", points=2),
        shape("Red", PALETTE["Red"][1], h, 2 * h, (h / 2, 0), shape="Triangle", points=3),
        shape("Green", PALETTE["Green"][1], 2 * h, h, (0, -h / 2), shape="Triangle", points=0),
    ]
    parts.append(node("Centre", children=centre))
    return node("Static", components=[{"type": "StaticCache"}], children=parts)


def path_node():
    ring = ring_cells()
    return node("Path", children=[node(str(i), pos(*ring[i])) for i in RING_ANCHORS])


def end_path(color):
    cells = HOME[color]
    anchors = [node("52", pos(*cells[0]))]
    anchors += [node(str(i), pos(*cells[i - 52])) for i in HOME_ANCHORS[color]]
    assert len(anchors) == 2, "the resting spots must be child 2"
    fx, fy = pos(*cells[5])
    # Resting spots of finished pieces, inside the colour's centre triangle; the container sits on the
    # finish cell so that it also lies ahead of the last home-column anchor.
    ax, ay = (fx / CELL, fy / CELL)  # unit vector from the centre towards the home column
    along = [(-0.27, -11), (-0.27, 11), (0.22, -11), (0.22, 11)]
    spots = []
    for k, (t, side) in enumerate(along):
        # t > 0 moves towards the centre, side runs across the triangle
        px = -ax * t * CELL + (ay * side)
        py = -ay * t * CELL + (ax * side)
        spots.append(node(f"Spot{k}", (px, py)))
    rest = node("Rest", (fx, fy), children=spots)
    return node(f"End{color}", children=anchors + [rest, node("57", (fx, fy))])


def token(color):
    light, main, dark = PALETTE[color]
    return node("Token", children=[
        # A glow in the seat's colour with a dark edge and a white ring: plain on the white yard, on the seat's
        # own coloured cells and on the other seats' cells alike.
        node("Highlight", size=(56, 56), active=False, components=[image(main + "99", "Circle")],
             children=[shape("Edge", "#263238C0", 56, 56, shape="Ring", radius=2.5),
                       shape("Glow", "#FFFFFFF2", 47, 47, shape="Ring", radius=3.5)]),
        # The body never changes: drawn once into a texture, one copy a frame instead of five blended shapes.
        node("Body", components=[{"type": "StaticCache"}], children=[
            shape("Shadow", "#00000040", 32, 26, (0, -4), shape="Circle"),
            shape("Base", dark, 32, 32, shape="Circle"),
            shape("Top", main, 26, 26, (0, 1.5), shape="Circle"),
            shape("InnerRing", WHITE, 16, 16, (0, 1.5), shape="Ring", radius=2.5),
            shape("Shine", "#FFFFFF73", 7, 7, (-5, 7), shape="Circle"),
        ]),
    ])


def pieces():
    out = []
    for color in COLORS:
        cx, cy = YARD_CENTRE[color]
        for i, (dx, dy) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)]):
            out.append(node(f"{color}{i}", (cx + dx * CELL, cy + dy * CELL), size=(40, 40),
                            components=[image("#FFFFFF00", hit=True)], children=[token(color)]))
    return node("Pieces", children=out)


def dice():
    faces = []
    for k in range(1, 7):
        pips = [shape(f"Pip{j}", INK, 12, 12, (x * 17, y * 17 + 2), shape="Circle") for j, (x, y) in enumerate(PIPS[k])]
        faces.append(node(f"Face{k}", (0, 3), size=(64, 64), active=(k == 1),
                          components=[image("#D5DEE3", "RoundRect", radius=14)],
                          children=[shape("Top", WHITE, 64, 60, (0, 2), shape="RoundRect", radius=14)] + pips))
    arrow = node("Arrow", (0, 66), size=(40, 32), components=[image(INK, "Triangle", radius=5, points=2)],
                 children=[shape("Fill", WHITE, 30, 23, (0, 2), shape="Triangle", radius=3, points=2)])
    return node("Dice", DIE_CORNER["Yellow"], size=(64, 64), active=False,
                components=[image("#FFFFFF00", hit=True)],
                children=[node("Faces", (0, -3), size=(64, 64), components=[image("#00000040", "RoundRect", radius=14)],
                               children=faces), arrow])


def dice_pos():
    pads = []
    for color in COLORS:
        light, main, dark = PALETTE[color]
        pads.append(node(color, DIE_CORNER[color], size=(84, 84), components=[image(main, "RoundRect", radius=22)],
                         children=[shape("Inner", dark, 74, 74, shape="RoundRect", radius=18)]))
    return node("DicePos", children=pads)


def undo_button():
    """Takes back a person's move; the game view shows it only at a table with a person."""
    label = {"type": "Text", "text": "UNDO", "color": "#263238", "fontSize": 44, "bold": True}
    return node("UndoBtn", (800, 0), size=(220, 110), components=[image("#90A4AE", "RoundRect", radius=30, hit=True),
                                                                  {"type": "GroupOpacity", "alpha": 1}],
                children=[shape("Face", WHITE, 220, 104, (0, 3), shape="RoundRect", radius=30),
                          node("Label", (0, 3), size=(220, 104), components=[label])])


def game_view():
    piece_refs = [{"ref": f"Board/Pieces/{c}{i}"} for c in COLORS for i in range(4)]
    manager = {
        "type": "GameManager",
        "pieceLayer": {"ref": "Board/Pieces"},
        "path": {"ref": "Board/Path"},
        "dice": {"ref": "Board/Dice"},
        "arrow": {"ref": "Board/Dice/Arrow"},
        "dicePos": {"ref": "Board/DicePos"},
        "endPath": [{"ref": f"Board/End{c}"} for c in COLORS],
        "pieceNodeArr": piece_refs,
    }
    board = node("Board", (0, -48), scale=1.42, components=[manager], children=[
        static_board(), path_node()] + [end_path(c) for c in COLORS] + [dice_pos(), pieces(), dice()])
    view = {
        "name": "GameView",
        "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "size": [1920, 1080],
                 "anchoredPosition": [0, 0]},
        "components": [
            {"type": "GroupOpacity", "alpha": 1},
            {"type": "GameView", "gameManager": {"ref": "Board"}, "undoBtn": {"ref": "UndoBtn"}, "viewType": "View",
             "isBlocker": False,
             "isTouchClose": False, "isTransparent": False, "isAutoAlign": False, "isAnim": True},
        ],
        "children": [
            {"name": "Table", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "size": [0, 0],
                                       "anchoredPosition": [0, 0]},
             "components": [image("#10394B")]},
            board,
            undo_button(),
        ],
    }
    return view


def main():
    template_writer.write(game_view, "Prefabs/Views/GameView.json", __doc__.splitlines()[0])


if __name__ == "__main__":
    main()
