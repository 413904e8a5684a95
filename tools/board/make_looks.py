#!/usr/bin/env python3
"""Writes assets/Looks/Looks.json: the board themes and dice designs a player can buy with gold.

Run from anywhere: python3 tools/board/make_looks.py [output]. The output is committed; rerun after edits.

Each look is a set of drawing parameters that the game lays over the board and the die drawn by make_board.py.
The first of each kind is the look make_board.py draws, so it costs nothing and changes nothing on screen.
The seat colours stay as they are in every look: on the board they always mean a seat.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_board  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

# table: behind the board; frame/border: the board's edge; lines: between the cells; cell: a plain ring cell;
# cellShape/cellRadius: how a cell is drawn; star: the safe cells' mark; yard: the inner square of each yard.
BOARDS = [
    {"id": "classic", "name": "Classic", "price": 0, "table": "#10394B", "frame": "#F4EBDD",
     "border": make_board.LINE, "lines": make_board.LINE, "cell": make_board.WHITE, "cellShape": "Rect",
     "cellRadius": 0, "star": make_board.STAR, "yard": make_board.WHITE},
    {"id": "slate", "name": "Slate", "price": 1500, "table": "#0B1A22", "frame": "#546E7A",
     "border": "#101820", "lines": "#263238", "cell": "#ECEFF1", "cellShape": "RoundRect",
     "cellRadius": 7, "star": "#78909C", "yard": "#ECEFF1"},
    {"id": "walnut", "name": "Walnut", "price": 3000, "table": "#2B1D16", "frame": "#D7B98E",
     "border": "#4E342E", "lines": "#6D4C41", "cell": "#FFF8E7", "cellShape": "Circle",
     "cellRadius": 0, "star": "#A1887F", "yard": "#FFF8E7"},
]

# face/edge: the die's top and its rim; pip/pipShape/pipSize/pipRadius: how a pip is drawn.
DICE = [
    {"id": "classic", "name": "Classic", "price": 0, "face": make_board.WHITE, "edge": "#D5DEE3",
     "pip": make_board.INK, "pipShape": "Circle", "pipSize": 12, "pipRadius": 0},
    {"id": "onyx", "name": "Onyx", "price": 800, "face": "#37474F", "edge": "#11181C",
     "pip": "#FFFFFF", "pipShape": "RoundRect", "pipSize": 12, "pipRadius": 3},
    {"id": "gilded", "name": "Gilded", "price": 2000, "face": "#FFC107", "edge": "#E08E00",
     "pip": "#5D4037", "pipShape": "Star", "pipSize": 16, "pipRadius": 0.45},
]


def looks():
    return {"boards": BOARDS, "dice": DICE}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", nargs="?", help="where to write the looks (default: the one in assets/)")
    out = parser.parse_args().out or os.path.join(ROOT, "assets", "Looks", "Looks.json")
    with open(out, "w", encoding="utf-8") as f:
        f.write(json.dumps(looks(), indent=2) + "\n")


if __name__ == "__main__":
    main()
