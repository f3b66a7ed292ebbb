"""Scene 5, the gates: pressure plates and doors, late in the afternoon.

A plate before a door on the spawn island opens it for good, and a railed bridge leads on to a
second island; a waist-high ledge climbs to a third, where the twist waits: its door opens only
while both of two plates side by side are pressed at once (a climber standing on the seam between
them, or a crate pushed onto one). A second bridge, one more ledge for the hands, and the exit.
Points lie on the first bridge and out over a wide gap west of the second island; time on a rock
past a gap east of the third.
"""

from pieces import (both_plates_gateway, bridge, comp, gateway, obj, placed, block, checkpoint, cloud, exit_beacon,
                    island, level_root, pebble, points, render_settings, time_bonus, tree, tuft)

NAME = "05_gates"

LOOK = {
    "name": "Gates",
    "fog": [0.9, 0.74, 0.68, 1],
    "top": [0.36, 0.42, 0.72, 1],
    "ambientSky": [0.5, 0.5, 0.7, 1],
    "ambientEquator": [0.66, 0.54, 0.5, 1],
    "ambientGround": [0.34, 0.28, 0.26, 1],
    "fogStart": 22,
    "fogEnd": 120,
}
SUN = {"color": [1.0, 0.74, 0.52, 1], "intensity": 1.05, "rotation": [22, 62, 0]}
PAL = {"turf": [0.46, 0.66, 0.48, 1], "rock": [0.7, 0.48, 0.4, 1]}
STONE = [0.7, 0.66, 0.7, 1]
WOOD = [0.66, 0.46, 0.32, 1]
CYPRESS = [0.24, 0.46, 0.38, 1]
ROUND = [0.62, 0.66, 0.34, 1]
GRASS = [0.42, 0.6, 0.4, 1]

# Walking heights and the places the route and the tests name.
SPAWN = (0.0, 0.0, -2.0)
LOW, MID, HIGH = 0.0, 0.7, 1.4
GATE1 = (0.0, LOW, 4.3)
GATE2 = (10.5, MID, 19.0)
# the two plates of the second gate, local to it; their trigger boxes widened to the frames'
# edges, so that a climber on the seam between them presses both
TWIN_X, TWIN_Z = 0.95, -2.2


def plate(name, position, width=None):
    fields = {"size": [width, 0.5, 1.5]} if width else None
    return placed("plate", name, position,
                  overrides=[{"component": "BoxCollider", "fields": fields}] if fields else None)


def build():
    parts = []
    parts.append(island("spawnIsland", 0, LOW, 0, 7.5, 31, PAL, decor=[
        tree((-5.4, 1.2), 4.0, 21, CYPRESS), tree((-4.6, -3.6), 3.2, 22, CYPRESS), tree((5.2, -2.4), 2.6, 23, ROUND, "Round"),
        tree((2.8, -5.6), 3.4, 24, CYPRESS), tuft((-2.6, 2.2), 21, GRASS), tuft((2.6, 1.8), 22, GRASS),
        tuft((3.8, -0.4), 23, GRASS), tuft((-3.2, -1.6), 24, GRASS), pebble((1.8, -3.4), 25, STONE),
        pebble((-1.6, -4.6), 26, STONE, 0.35)]))
    # one plate: stepping on it opens the door for good
    parts.append(gateway("gate1", list(GATE1), 0, [plate("plate", [0, 0, -2.0])], STONE, stays_open=True))
    parts.append(obj("bridge1", list(GATE1), children=[bridge("planks", 0.5, 8.0, 70, WOOD, rails=True)]))
    parts.append(points("points1", [0, LOW + 0.3, 8.6]))
    parts.append(island("plazaIsland", 0, LOW, 15.5, 4.5, 32, PAL, decor=[
        tree((-2.6, 2.2), 3.0, 25, ROUND, "Round"), tuft((-1.6, -1.2), 25, GRASS), tuft((1.0, 2.6), 26, GRASS),
        pebble((-2.2, 0.2), 27, STONE)]))
    parts.append(checkpoint("checkpoint1", [0.5, LOW, 14.2], yaw=90))
    # a waist-high ledge up to the third island
    parts.append(block("ledge1", [4.6, (MID - 0.6) / 2, 15.5], [3.2, MID + 0.6, 4.0], STONE, cap=PAL["turf"]))
    parts.append(island("twinIsland", 10.5, MID, 15.5, 5.5, 33, PAL, decor=[
        tree((3.4, -2.4), 3.6, 26, CYPRESS), tree((3.6, 1.4), 2.8, 27, CYPRESS), tuft((-1.8, -3.0), 27, GRASS),
        tuft((1.4, -3.4), 28, GRASS), pebble((-3.0, 1.6), 28, STONE)]))
    parts.append(checkpoint("checkpoint2", [8.4, MID, 16.0], yaw=0))
    # the twist: two plates at once, side by side before the second door
    parts.append(both_plates_gateway("gate2", list(GATE2), 0, [plate("plateL", [-TWIN_X, 0, TWIN_Z], 1.8),
                                                               plate("plateR", [TWIN_X, 0, TWIN_Z], 1.8)], STONE))
    parts.append(obj("bridge2", list(GATE2), children=[bridge("planks", 0.5, 8.0, 90, WOOD, rails=True)]))
    parts.append(island("footIsland", 10.5, MID, 29.5, 3.4, 34, PAL, decor=[tuft((-1.6, 0.4), 29, GRASS),
                                                                          pebble((1.5, -1.0), 29, STONE)]))
    parts.append(checkpoint("checkpoint3", [9.6, MID, 29.2], yaw=0))
    # the last ledge, for the hands, and the exit on its island
    parts.append(block("ledge2", [10.5, (HIGH - 0.6) / 2, 33.7], [4.4, HIGH + 0.6, 2.6], STONE, cap=PAL["turf"]))
    parts.append(island("exitIsland", 10.5, HIGH, 37.2, 4.0, 35, PAL, decor=[
        tree((-2.6, 1.4), 3.8, 28, CYPRESS), tree((2.4, 1.8), 2.6, 29, ROUND, "Round"), tuft((1.2, -1.2), 30, GRASS)]))
    parts.append(exit_beacon("exit", [10.5, HIGH, 37.6]))
    # side ways: points over a wide gap to the west, time over a gap to the east
    parts.append(island("pointsRock", -7.5, LOW, 15.5, 1.4, 36, PAL))
    parts.append(points("points2", [-7.5, LOW, 15.5], 20))
    parts.append(island("timeRock", 19.0, MID, 15.5, 1.4, 37, PAL))
    parts.append(time_bonus("time1", [19.0, MID, 15.5], 10))
    # depth: far islands in the fog and clouds below
    parts.append(island("far1", -28, -5, 30, 6.0, 41, PAL, decor=[tree((1, 1), 4.5, 31, CYPRESS)]))
    parts.append(island("far2", 32, 4, 44, 8.0, 42, PAL, decor=[tree((-2, 0), 5.0, 32, CYPRESS),
                                                                tree((2, 2), 4.0, 33, ROUND, "Round")]))
    parts.append(island("far3", 26, -11, -18, 5.0, 43, PAL))
    parts.append(island("far4", -18, 7, 60, 9.0, 44, PAL))
    for i, (p, s) in enumerate([((-14, -9, 6), 4.0), ((14, -11, 24), 5.0), ((-4, -13, 32), 5.5),
                                ((22, -10, -4), 4.0), ((-18, -12, -12), 4.5), ((6, -14, 48), 6.0)]):
        parts.append(cloud(f"cloud{i + 1}", p, s, 60 + i))
    root = level_root("level", list(SPAWN), -8.0, SUN, parts)
    rbs = next(c for c in root["children"] if c["name"] == "rbs")
    rbs["children"] = [placed("crate", "crate1", [13.6, MID + 0.5, 13.4], rotation=[0, 20, 0])]
    return {"renderSettings": render_settings(LOOK), "objects": [root]}
