#!/usr/bin/env python3
"""Writes the match's small pop-ups into assets/Prefabs/Pops/: LeavePop (leaving a match is a choice),
NewMatchPop (a new match would end the saved one),
PausePop (Escape on the board), DicePop (how often each face came up) the summary of SettlementPop (the
places and what each seat did) and StatsPop (each person's record). They borrow the panel, header,
close button, switches and buttons of SettingPop.json and SettlementPop.json, so every pop-up looks alike.

Run from anywhere: python3 tools/pops/make_match_pops.py. The output is committed; rerun after edits.
"""
import copy
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
POPS = os.path.join(HERE, "..", "..", "assets", "Prefabs", "Pops")
INK = "#263238"
COLORS = ["Yellow", "Blue", "Red", "Green"]
MAIN = {"Yellow": "#C79100", "Blue": "#1E88E5", "Red": "#E53935", "Green": "#43A047"}


def load(name):
    with open(os.path.join(POPS, name + ".json"), encoding="utf-8") as f:
        return json.load(f)


SETTING = load("SettingPop")
RESULT = load("SettlementPop")


def part(template, name):
    for c in template["children"][0]["children"]:
        if c["name"] == name:
            return copy.deepcopy(c)
    raise KeyError(name)


def rect(w, h, at=(0, 0)):
    return {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "size": [w, h],
            "anchoredPosition": list(at)}


def text(name, words, at, w=420, h=56, size=40, color=INK, bold=False, align=None):
    t = {"type": "Text", "text": words, "color": color, "fontSize": size, "bold": bold}
    if align:
        t["align"] = align
    return {"name": name, "rect": rect(w, h, at), "components": [t]}


def moved(node, name, at, size=None):
    node["name"] = name
    node["rect"]["anchoredPosition"] = list(at)
    if size:
        node["rect"]["size"] = list(size)
    return node


def button(kind, name, label, at, w=340):
    b = moved(part(RESULT, kind), name, at, (w, 110))
    for c in b["children"]:
        for comp in c["components"]:
            if comp["type"] == "Text":
                comp["text"] = label
                comp["fontSize"] = 48  # the result pop-up's own buttons are drawn smaller
    return b


def panel(width, height, title, children):
    top = height / 2
    header = part(SETTING, "Header")
    header["rect"]["size"] = [width, 110]
    header["rect"]["anchoredPosition"] = [0, top - 55]
    for c in header.get("children", []):
        for comp in c["components"]:
            if comp["type"] == "Text":
                comp["text"] = title
        if c["name"] == "Square":
            c["rect"]["size"][0] = width
    shadow, body = part(SETTING, "Shadow"), part(SETTING, "Body")
    for n in (shadow, body):
        n["rect"]["size"] = [width, height]
    close = moved(part(SETTING, "CloseBtn"), "CloseBtn", (width / 2 - 70, top - 55))
    return {"name": "Panel", "rect": rect(width, height),
            "components": [{"type": "Image", "color": "#FAFAFA", "shape": "RoundRect", "radius": 28}],
            "children": [shadow, body, header, close] + children}


def pop(name, component, pan):
    return {"name": name, "rect": rect(1920, 1080),
            "components": [{"type": "GroupOpacity", "alpha": 1},
                           dict({"type": name}, **component,
                                **{"viewType": "Pop", "isBlocker": True, "isTouchClose": True,
                                   "isTransparent": False, "isAutoAlign": True, "isAnim": True,
                                   "Main": {"ref": "Panel"}})],
            "children": [pan]}


def leave_pop():
    children = [
        text("Question", "Leave this match?", (0, 90), w=820, h=70, size=48, bold=True),
        text("Note", "You can continue it later from home.", (0, 10), w=820, h=50, size=34, color="#546E7A"),
        button("AgainBtn", "StayBtn", "Stay", (-200, -130), w=360),
        button("BackBtn", "LeaveBtn", "Leave", (200, -130), w=360),
    ]
    refs = {"closeBtn": {"ref": "Panel/CloseBtn"}, "stayBtn": {"ref": "Panel/StayBtn"},
            "leaveBtn": {"ref": "Panel/LeaveBtn"}, "note": {"ref": "Panel/Note"}}
    return pop("LeavePop", refs, panel(960, 520, "Leave", children))


def new_match_pop():
    children = [
        text("Question", "Start a new match? The saved one will be lost.", (0, 60), w=1000, h=64, size=38,
             bold=True),
        button("BackBtn", "NewBtn", "New", (-200, -110), w=360),
        button("AgainBtn", "KeepBtn", "Keep", (200, -110), w=360),
    ]
    refs = {"closeBtn": {"ref": "Panel/CloseBtn"}, "newBtn": {"ref": "Panel/NewBtn"},
            "keepBtn": {"ref": "Panel/KeepBtn"}}
    return pop("NewMatchPop", refs, panel(1100, 460, "New match", children))


def pause_pop():
    rows = [("MusicLabel", "Music", "BgmBtn", 150), ("SoundLabel", "Sound effects", "SfxBtn", 50),
            ("SpeedLabel", "Animation speed", "SpeedBtn", -50)]
    children = []
    for label, words, switch, y in rows:
        children.append(text(label, words, (-220, y), size=40))
        children.append(moved(part(SETTING, switch), switch, (300 if switch != "SpeedBtn" else 265, y)))
    children += [button("AgainBtn", "ContinueBtn", "Continue", (-200, -200), w=360),
                 button("BackBtn", "LeaveBtn", "Leave", (200, -200), w=360)]
    refs = {"closeBtn": {"ref": "Panel/CloseBtn"}, "continueBtn": {"ref": "Panel/ContinueBtn"},
            "leaveBtn": {"ref": "Panel/LeaveBtn"}, "bgmBtn": {"ref": "Panel/BgmBtn"},
            "sfxBtn": {"ref": "Panel/SfxBtn"}, "speedBtn": {"ref": "Panel/SpeedBtn"}}
    return pop("PausePop", refs, panel(960, 640, "Paused", children))


def dice_pop():
    children = []
    faces_x = [-40 + 88 * k for k in range(6)]
    y = 220
    for block, title in (("Match", "This match"), ("AllTime", "All time")):
        children.append(text(block + "Title", title, (-330, y), w=300, h=44, size=32, bold=True, align="Left"))
        for k, x in enumerate(faces_x):
            children.append(text(block + "Head" + str(k + 1), str(k + 1), (x, y), w=90, h=44, size=32, bold=True))
        y -= 44
        for color in COLORS:
            children.append(text(block + color, color, (-330, y), w=300, h=42, size=30, color=MAIN[color],
                                 bold=True, align="Left"))
            for k, x in enumerate(faces_x):
                children.append(text(block + color + str(k + 1), "0", (x, y), w=90, h=42, size=30))
            y -= 42
        fair = text(block + "Fair", "", (0, y - 4), w=900, h=44, size=30, color="#37474F")
        # Clear, but it takes the tap that shows the figure behind the words.
        fair["components"].insert(0, {"type": "Image", "color": "#00000000", "shape": "Rect"})
        children.append(fair)
        y -= 70
    refs = {"closeBtn": {"ref": "Panel/CloseBtn"}}
    return pop("DicePop", refs, panel(1040, 720, "Dice", children))


STATS_COLUMNS = [("Matches", -190), ("Wins", -75), ("Easy", 25), ("Normal", 130), ("Hard", 235), ("Expert", 340),
                 ("Best", 460)]
STATS_ROWS = 6


def stats_pop():
    """Each person's record by name: matches, wins and the wins by the strongest computer beaten, the quickest
    win. Rows <Row><i> hold texts named by their column; Empty says there is nothing yet."""
    children = [text("HeadName", "Player", (-400, 170), w=320, h=44, size=28, color="#607D8B", bold=True,
                     align="Left")]
    children += [text("Head" + k, k, (x, 170), w=112, h=44, size=28, color="#607D8B", bold=True)
                 for k, x in STATS_COLUMNS]
    y = 118
    for i in range(STATS_ROWS):
        cells = [text("Name", "", (-400, 0), w=320, h=44, size=32, bold=True, align="Left")]
        cells += [text(k, "", (x, 0), w=112, h=44, size=32) for k, x in STATS_COLUMNS]
        children.append({"name": f"Row{i + 1}", "rect": rect(1140, 44, (0, y)), "children": cells})
        y -= 52
    children.append(text("Empty", "No match played to the end yet.", (0, 20), w=900, h=50, size=34,
                         color="#546E7A"))
    children.append(text("Note", "Wins by the strongest computer at the table; Best is the quickest win.",
                         (0, y - 4), w=1100, h=44, size=28, color="#607D8B"))
    refs = {"closeBtn": {"ref": "Panel/CloseBtn"}}
    return pop("StatsPop", refs, panel(1200, 640, "Players", children))


def result_pop():
    """The result pop-up, taller than the seed's: below the banner a table of the places with each seat's
    captures, sixes and pieces home, and the match's length. Its banners and buttons stay as they are drawn."""
    res = copy.deepcopy(RESULT)
    height, top = 900, 450
    pan = res["children"][0]
    pan["rect"]["size"] = [960, height]
    keep = []
    for c in pan["children"]:
        at = {"Header": (0, top - 55), "CloseBtn": (410, top - 55), "Win": (0, 150), "Subtitle": (0, 40),
              "AgainBtn": (-300, -345), "BackBtn": (300, -345)}.get(c["name"])
        if c["name"] in ("Shadow", "Body"):
            c["rect"]["size"] = [960, height]
        if c["name"] in ("AgainBtn", "BackBtn"):
            shrink_button(c)
        if at:
            c["rect"]["anchoredPosition"] = list(at)
        if c["name"] == "Subtitle":
            # True of every rule set: a quick match's seat has fewer pieces to bring home, not four.
            c["components"][0]["text"] = "All their pieces are home."
        if c["name"] not in ("Summary", "ReviewBtn"):  # made again below
            keep.append(c)
    columns = {"Captures": 0, "Sixes": 125, "Home": 240, "Hints": 355}
    rows = []
    y = 110
    head = [text("Head" + k, k, (x, y), w=130, h=40, size=28, color="#607D8B", bold=True) for k, x in columns.items()]
    y -= 44
    for i in range(4):
        cells = [text("Place", "", (-400, 0), w=70, h=40, size=28, bold=True),
                 text("Name", "", (-210, 0), w=300, h=40, size=28, bold=True, align="Left")]
        cells += [text(k, "0", (x, 0), w=130, h=40, size=28) for k, x in columns.items()]
        rows.append({"name": f"Row{i + 1}", "rect": rect(880, 40, (0, y)), "children": cells})
        y -= 44
    length = text("Length", "", (0, y - 6), w=880, h=40, size=28, color="#607D8B")
    summary = {"name": "Summary", "rect": rect(880, 260, (0, -150)),
               "children": head + rows + [length]}
    keep.insert(keep.index(next(c for c in keep if c["name"] == "AgainBtn")), summary)
    # Between the two: the review of the match, drawn like the way home.
    review = copy.deepcopy(next(c for c in keep if c["name"] == "BackBtn"))
    review["name"] = "ReviewBtn"
    review["rect"]["anchoredPosition"] = [0, -345]
    for c in review["children"]:
        for comp in c["components"]:
            if comp["type"] == "Text":
                comp["text"] = "Review"
    keep.insert(keep.index(next(c for c in keep if c["name"] == "BackBtn")), review)
    pan["children"] = keep
    comp = next(c for c in res["components"] if c["type"] == "SettlementPop")
    comp["summary"] = {"ref": "Panel/Summary"}
    comp["reviewBtn"] = {"ref": "Panel/ReviewBtn"}
    return res


def upright_poses():
    """Where the pop-ups' nodes go on a screen held upright (PortraitPose), by pop-up and path under the pop-up:
    on a phone 412 CSS px wide every text at least 14 px and every button at least 44 by 44. Landscape keeps
    the layout above."""
    poses = {
        "LeavePop": {"Panel": {"scale": [1.1, 1.1]}, "Panel/CloseBtn": {"scale": [1.45, 1.45]}},
        "NewMatchPop": {"Panel": {"scale": [0.97, 0.97]}, "Panel/CloseBtn": {"scale": [1.6, 1.6]},
                        "Panel/NewBtn": {"scale": [1.1, 1.1], "position": [-215, -110]},
                        "Panel/KeepBtn": {"scale": [1.1, 1.1], "position": [215, -110]}},
        "PausePop": {"Panel": {"scale": [1.1, 1.1]}, "Panel/CloseBtn": {"scale": [1.45, 1.45]}},
    }
    for label, switch, x, y in (("MusicLabel", "BgmBtn", 300, 155), ("SoundLabel", "SfxBtn", 300, 40),
                                ("SpeedLabel", "SpeedBtn", 265, -75)):
        poses["PausePop"]["Panel/" + label] = {"position": [-220, y]}
        poses["PausePop"]["Panel/" + switch] = {"scale": [1.5, 1.5], "position": [x, y]}
    # Dice: a narrower grid drawn larger, each table's title on a row of its own, the fairness lines a finger high.
    dice = {"Panel": {"scale": [1.25, 1.25], "size": [848, 928]}, "Panel/Shadow": {"size": [848, 928]},
            "Panel/Body": {"size": [848, 928]}, "Panel/Header": {"size": [848, 110], "position": [0, 409]},
            "Panel/Header/Square": {"size": [848, 40]},
            "Panel/CloseBtn": {"scale": [1.25, 1.25], "position": [369, 409]}}
    columns = [-220 + 122 * k for k in range(6)]
    for block, top, fair in (("Match", 312, 13), ("AllTime", -87, -386)):
        dice["Panel/" + block + "Title"] = {"position": [-260, top]}
        for k, x in enumerate(columns):
            dice["Panel/%sHead%d" % (block, k + 1)] = {"position": [x, top - 44]}
        for i, color in enumerate(COLORS):
            y = top - 88 - 44 * i
            dice["Panel/" + block + color] = {"position": [-260, y]}
            for k, x in enumerate(columns):
                dice["Panel/%s%s%d" % (block, color, k + 1)] = {"position": [x, y]}
        dice["Panel/" + block + "Fair"] = {"size": [840, 96], "position": [0, fair]}
    poses["DicePop"] = dice
    # Players: each record on two lines, the note in two.
    line_a = {"Name": -220, "Matches": 40, "Wins": 180, "Best": 320}
    line_b = {"Easy": -200, "Normal": -40, "Hard": 120, "Expert": 280}
    stats = {"Panel": {"scale": [1.32, 1.32], "size": [788, 912]}, "Panel/Shadow": {"size": [788, 912]},
             "Panel/Body": {"size": [788, 912]}, "Panel/Header": {"size": [788, 110], "position": [0, 401]},
             "Panel/Header/Square": {"size": [788, 40]},
             "Panel/CloseBtn": {"scale": [1.2, 1.2], "position": [334, 401]}, "Panel/Note": {"shown": 0}}
    for k, x in line_a.items():
        stats["Panel/Head" + k] = {"position": [x, 306]}
    for k, x in line_b.items():
        stats["Panel/Head" + k] = {"position": [x, 266]}
    for i in range(STATS_ROWS):
        row = "Panel/Row%d" % (i + 1)
        stats[row] = {"position": [0, 210 - 96 * i]}
        for k, x in line_a.items():
            stats[row + "/" + k] = {"position": [x, 0]}
        for k, x in line_b.items():
            stats[row + "/" + k] = {"position": [x, -40]}
    poses["StatsPop"] = stats
    return poses


def pose(pop_node, path, spec):
    node = pop_node
    for name in path.split("/"):
        node = next(c for c in node["children"] if c["name"] == name)
    comps = [c for c in node.get("components", []) if c["type"] != "PortraitPose"]
    comps.insert(0, dict({"type": "PortraitPose"}, **spec))
    # The layout keeps a node's fields in order: components before children.
    rest = {k: v for k, v in node.items() if k not in ("components", "children")}
    children = node.get("children")
    node.clear()
    node.update(rest)
    node["components"] = comps
    if children is not None:
        node["children"] = children


def upright_line(name, words, y):
    """A shorter line shown only upright, where the wide one gives way."""
    n = text(name, words, (0, y), w=760, h=38, size=28, color="#607D8B")
    n = {"name": name, "active": False, "rect": n["rect"],
         "components": [{"type": "PortraitPose", "shown": 1}] + n["components"]}
    return n


def upright(name, made):
    for path, spec in upright_poses().get(name, {}).items():
        pose(made, path, spec)
    if name == "StatsPop":
        made["children"][0]["children"] += [upright_line("NoteTop", "Wins by the strongest computer at the table;", -359),
                                            upright_line("NoteBottom", "Best is the quickest win.", -397)]
    return made


def shrink_button(b):
    """Three buttons share the foot of the result pop-up: narrower, with smaller labels."""
    b["rect"]["size"] = [280, 110]
    for c in b["children"]:
        for comp in c["components"]:
            if comp["type"] == "Text":
                comp["fontSize"] = 40


def layout(n, ind=0):
    """The templates' own layout: one line per field, one line per component, children nested."""
    pad = " " * ind
    inline = lambda v: json.dumps(v, ensure_ascii=False)
    lines = []
    for k, v in n.items():
        if k == "components":
            lines.append(pad + '  "components": [\n' + ",\n".join(pad + "    " + inline(c) for c in v) + "\n" + pad + "  ]")
        elif k == "children":
            lines.append(pad + '  "children": [\n' + ",\n".join(layout(c, ind + 4) for c in v) + "\n" + pad + "  ]")
        else:
            lines.append(pad + "  " + inline(k) + ": " + inline(v))
    return pad + "{\n" + ",\n".join(lines) + "\n" + pad + "}"


def main():
    for name, make in (("LeavePop", leave_pop), ("NewMatchPop", new_match_pop), ("PausePop", pause_pop),
                       ("DicePop", dice_pop), ("SettlementPop", result_pop),
                       ("StatsPop", stats_pop)):
        with open(os.path.join(POPS, name + ".json"), "w", encoding="utf-8") as f:
            f.write(layout(upright(name, make())) + "\n")


if __name__ == "__main__":
    main()
