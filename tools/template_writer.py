"""What the template generators share: the layout of the written JSON and their command line."""
import argparse
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def dump(n, depth=0):
    """One node per line block: its own keys compact, its children indented below it."""
    pad = "  " * depth
    keys = [f"{json.dumps(k)}: {json.dumps(v, separators=(', ', ': '))}" for k, v in n.items() if k != "children"]
    if "children" not in n:
        return pad + "{" + ", ".join(keys) + "}"
    inner = ",\n".join(dump(c, depth + 1) for c in n["children"])
    return pad + "{" + ", ".join(keys) + ', "children": [\n' + inner + "\n" + pad + "]}"


def write(make, default, description=None):
    """Writes make()'s tree to the path given on the command line, or to `default` under assets/."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("out", nargs="?", help="where to write the template (default: the one in assets/)")
    out = parser.parse_args().out or os.path.join(ROOT, "assets", default)
    with open(out, "w", encoding="utf-8") as f:
        f.write(dump(make()) + "\n")
