#!/usr/bin/env python3
"""Writes the level scenes (assets/scenes/NN_name.json) from their descriptions in this folder.

Run by hand after changing a level (python3 tools/levels/levels.py); its outputs are committed.
`--dev N OUT` also writes OUT: level N inside the routes' start scene, for looking at it with
`build/playtest --boot OUT` without loading it through the game.
"""

import copy
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

import level03  # noqa: E402
import level05  # noqa: E402
import level08  # noqa: E402

LEVELS = {3: level03, 5: level05, 8: level08}


def write(path, data):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    os.replace(tmp, path)


def write_dev(index, path):
    """Level `index` inside the routes' start scene, with the level's look."""
    level = LEVELS[index].build()
    with open(os.path.join(ROOT, "tests", "routes", "scenes", "start.json")) as f:
        start = json.load(f)
    start["renderSettings"] = copy.deepcopy(level["renderSettings"])
    start["objects"] += level["objects"]
    write(path, start)


def main(argv):
    for index, module in LEVELS.items():
        write(os.path.join(ROOT, "assets", "scenes", module.NAME + ".json"), module.build())
    if len(argv) == 4 and argv[1] == "--dev":
        write_dev(int(argv[2]), argv[3])


if __name__ == "__main__":
    main(sys.argv)
