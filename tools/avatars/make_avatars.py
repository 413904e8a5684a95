#!/usr/bin/env python3
"""Writes the players' avatars, assets/Prefabs/Entity/Avatars.json: eight animal faces drawn from the engine's
shapes (circles, rounded rectangles, triangles, rings, stars) on a round backdrop of their own colour, children
Avatar1 to Avatar8 of one template (one load for them all), each in a box of 100 x 100 that the game scales to
where it shows one.

Run from anywhere: python3 tools/avatars/make_avatars.py [output]. The output is committed; rerun after edits.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import template_writer  # noqa: E402

SIZE = 100
INK = "#263238"
WHITE = "#FFFFFF"


def shape(name, kind, color, w, h, at=(0, 0), radius=None, points=None, rotation=None, children=None):
    image = {"type": "Image", "color": color, "shape": kind, "raycastTarget": False}
    if radius is not None:
        image["radius"] = radius
    if points is not None:
        image["points"] = points
    n = {"name": name}
    if rotation is not None:
        n["rotation"] = rotation
    n["rect"] = {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "size": [w, h],
                 "anchoredPosition": [at[0], at[1]]}
    n["components"] = [image]
    if children:
        n["children"] = children
    return n


def circle(name, color, d, at=(0, 0)):
    return shape(name, "Circle", color, d, d, at)


def eyes(y, gap, d=10, color=INK, shine=True):
    out = []
    for side, x in (("Left", -gap), ("Right", gap)):
        out.append(circle(f"Eye{side}", color, d, (x, y)))
        if shine:
            out.append(circle(f"Shine{side}", WHITE, d * 0.35, (x + d * 0.18, y + d * 0.18)))
    return out


def fox():
    return "Fox", "#FFE0B2", [
        shape("EarLeft", "Triangle", "#E65100", 30, 34, (-24, 26), points=0, rotation=-14),
        shape("EarRight", "Triangle", "#E65100", 30, 34, (24, 26), points=0, rotation=14),
        circle("Head", "#F57C00", 64, (0, -2)),
        circle("Muzzle", WHITE, 36, (0, -16)),
        *eyes(4, 13),
        circle("Nose", INK, 10, (0, -10)),
    ]


def cat():
    return "Cat", "#E1F5FE", [
        shape("EarLeft", "Triangle", "#78909C", 28, 32, (-22, 26), points=0, rotation=-10),
        shape("EarRight", "Triangle", "#78909C", 28, 32, (22, 26), points=0, rotation=10),
        shape("InnerLeft", "Triangle", "#F8BBD0", 14, 16, (-22, 24), points=0, rotation=-10),
        shape("InnerRight", "Triangle", "#F8BBD0", 14, 16, (22, 24), points=0, rotation=10),
        circle("Head", "#90A4AE", 62, (0, -4)),
        *eyes(2, 12, 11, "#2E7D32"),
        shape("Nose", "Triangle", "#EC407A", 9, 7, (0, -10), points=2),
        shape("WhiskerA", "RoundRect", INK, 22, 2, (-20, -14), radius=1, rotation=8),
        shape("WhiskerB", "RoundRect", INK, 22, 2, (20, -14), radius=1, rotation=-8),
        shape("WhiskerC", "RoundRect", INK, 22, 2, (-20, -19), radius=1, rotation=-6),
        shape("WhiskerD", "RoundRect", INK, 22, 2, (20, -19), radius=1, rotation=6),
    ]


def bear():
    return "Bear", "#FFF3E0", [
        circle("EarLeft", "#6D4C41", 24, (-24, 24)),
        circle("EarRight", "#6D4C41", 24, (24, 24)),
        circle("InnerLeft", "#A1887F", 12, (-24, 24)),
        circle("InnerRight", "#A1887F", 12, (24, 24)),
        circle("Head", "#795548", 62, (0, -4)),
        shape("Muzzle", "RoundRect", "#D7CCC8", 30, 22, (0, -16), radius=11),
        *eyes(4, 12),
        shape("Nose", "RoundRect", INK, 12, 8, (0, -11), radius=4),
    ]


def frog():
    return "Frog", "#F1F8E9", [
        circle("BulbLeft", "#43A047", 26, (-18, 20)),
        circle("BulbRight", "#43A047", 26, (18, 20)),
        shape("Head", "RoundRect", "#66BB6A", 70, 46, (0, -8), radius=22),
        circle("WhiteLeft", WHITE, 18, (-18, 21)),
        circle("WhiteRight", WHITE, 18, (18, 21)),
        circle("PupilLeft", INK, 9, (-18, 20)),
        circle("PupilRight", INK, 9, (18, 20)),
        shape("Mouth", "RoundRect", "#1B5E20", 34, 4, (0, -16), radius=2),
        circle("CheekLeft", "#F48FB1", 8, (-24, -10)),
        circle("CheekRight", "#F48FB1", 8, (24, -10)),
    ]


def owl():
    return "Owl", "#EDE7F6", [
        shape("TuftLeft", "Triangle", "#5D4037", 18, 22, (-20, 30), points=0, rotation=-20),
        shape("TuftRight", "Triangle", "#5D4037", 18, 22, (20, 30), points=0, rotation=20),
        shape("Body", "RoundRect", "#8D6E63", 62, 70, (0, -4), radius=30),
        shape("Belly", "RoundRect", "#D7CCC8", 36, 30, (0, -22), radius=15),
        circle("RingLeft", WHITE, 26, (-14, 10)),
        circle("RingRight", WHITE, 26, (14, 10)),
        shape("RimLeft", "Ring", "#FFB300", 26, 26, (-14, 10), radius=3),
        shape("RimRight", "Ring", "#FFB300", 26, 26, (14, 10), radius=3),
        circle("PupilLeft", INK, 11, (-14, 10)),
        circle("PupilRight", INK, 11, (14, 10)),
        shape("Beak", "Triangle", "#FF8F00", 10, 10, (0, -4), points=2),
    ]


def robot():
    return "Robot", "#E0F7FA", [
        shape("Stalk", "Rect", "#78909C", 4, 14, (0, 34)),
        circle("Bulb", "#E53935", 10, (0, 41)),
        shape("EarLeft", "RoundRect", "#607D8B", 8, 20, (-34, 0), radius=3),
        shape("EarRight", "RoundRect", "#607D8B", 8, 20, (34, 0), radius=3),
        shape("Head", "RoundRect", "#B0BEC5", 62, 56, (0, 0), radius=12),
        shape("EyeLeft", "RoundRect", "#00ACC1", 14, 14, (-13, 8), radius=3),
        shape("EyeRight", "RoundRect", "#00ACC1", 14, 14, (13, 8), radius=3),
        shape("Mouth", "RoundRect", "#455A64", 34, 10, (0, -14), radius=3, children=[
            shape("ToothA", "Rect", "#CFD8DC", 3, 10, (-8, 0)),
            shape("ToothB", "Rect", "#CFD8DC", 3, 10, (0, 0)),
            shape("ToothC", "Rect", "#CFD8DC", 3, 10, (8, 0)),
        ]),
    ]


def penguin():
    return "Penguin", "#E3F2FD", [
        circle("Head", "#263238", 66, (0, -2)),
        circle("FaceLeft", WHITE, 30, (-10, -4)),
        circle("FaceRight", WHITE, 30, (10, -4)),
        shape("Chin", "RoundRect", WHITE, 36, 20, (0, -16), radius=10),
        *eyes(2, 10, 9),
        shape("Beak", "Triangle", "#FFA000", 14, 10, (0, -10), points=2),
    ]


def panda():
    return "Panda", "#FCE4EC", [
        circle("EarLeft", INK, 22, (-24, 24)),
        circle("EarRight", INK, 22, (24, 24)),
        circle("Head", WHITE, 64, (0, -4)),
        shape("PatchLeft", "RoundRect", INK, 18, 22, (-13, 2), radius=9, rotation=-25),
        shape("PatchRight", "RoundRect", INK, 18, 22, (13, 2), radius=9, rotation=25),
        circle("EyeLeft", WHITE, 7, (-12, 4)),
        circle("EyeRight", WHITE, 7, (12, 4)),
        shape("Nose", "RoundRect", INK, 12, 7, (0, -12), radius=3),
        shape("Star", "Star", "#FFC107", 14, 14, (22, -22), radius=0.45),
    ]


AVATARS = [fox, cat, bear, frog, owl, robot, penguin, panda]


def avatar(index):
    name, backdrop, parts = AVATARS[index]()
    disc = circle("Backdrop", backdrop, SIZE)
    edge = shape("Edge", "Ring", "#00000022", SIZE, SIZE, radius=3)
    node = {"name": f"Avatar{index + 1}",
            "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "size": [SIZE, SIZE],
                     "anchoredPosition": [0, 0]},
            "children": [disc, *parts, edge]}
    return name, node


def avatars():
    return {"name": "Avatars", "children": [avatar(i)[1] for i in range(len(AVATARS))]}


def main():
    template_writer.write(avatars, "Prefabs/Entity/Avatars.json", __doc__.splitlines()[0])


if __name__ == "__main__":
    main()
