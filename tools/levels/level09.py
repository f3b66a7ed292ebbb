"""Scene 9, the red canyon: launch pads, and catching a ledge in mid-air, at sundown.

The spawn island ends at a cliff 3 m high that no jump or grab reaches: a launch pad at its foot
throws the climber up, and steering while it flies sets it down on the terrace above. On the terrace
a second pad, turned toward a cliff 4.8 m high, throws it up the cliff's face to just below its top:
the hands, reaching as it flies, catch the edge, and a pull brings it onto the high island. There the
exit's shelf stands 0.7 m above the ground and only the hands get the climber onto it. Points lie on a rock beyond a wide gap
west of the terrace, and time on a rock over a gap south of the high island.
"""

from pieces import (block, checkpoint, cloud, exit_beacon, island, level_root, obj, pebble, placed, points,
                    render_settings, time_bonus, tree, tuft)

NAME = "09_canyon"

LOOK = {
    "name": "Canyon",
    "fog": [0.96, 0.7, 0.55, 1],
    "top": [0.42, 0.45, 0.78, 1],
    "ambientSky": [0.58, 0.52, 0.72, 1],
    "ambientEquator": [0.72, 0.54, 0.46, 1],
    "ambientGround": [0.36, 0.24, 0.2, 1],
    "fogStart": 30,
    "fogEnd": 150,
}
SUN = {"color": [1.0, 0.72, 0.5, 1], "intensity": 1.05, "rotation": [18, 250, 0]}
PAL = {"turf": [0.78, 0.64, 0.34, 1], "rock": [0.74, 0.4, 0.3, 1]}
STONE = [0.8, 0.5, 0.38, 1]
SAGE = [0.52, 0.62, 0.42, 1]
PINE = [0.34, 0.46, 0.32, 1]
GRASS = [0.7, 0.62, 0.34, 1]

# Walking heights of the spawn island, the terrace, the high island and the exit's shelf.
SPAWN = (0.0, 0.0, 0.0)
T_TOP, H_TOP, E_TOP = 3.0, 7.8, 8.5
PAD1 = (0.0, 4.0)
PAD2 = (1.5, 15.0)


def launch(name, at, top, yaw):
    return placed("launch", name, [at[0], top, at[1]], rotation=[0, yaw, 0])


def build():
    parts = []
    parts.append(island("spawnIsland", 0, 0.0, 0, 7.0, 31, PAL, decor=[
        tree((-5.0, -2.0), 3.0, 21, PINE), tree((4.6, -3.0), 2.4, 22, SAGE, "Round"), tuft((-2.6, 1.8), 21, GRASS),
        tuft((2.8, 2.2), 22, GRASS), tuft((3.4, -0.8), 23, GRASS), pebble((-1.8, -3.6), 21, STONE),
        pebble((1.4, -4.4), 22, STONE, 0.35)]))
    # the first pad, before a cliff no jump reaches
    parts.append(launch("launch1", PAD1, 0.0, 0))
    parts.append(block("cliff1", [0, (T_TOP - 0.6) / 2, 8.2], [7.0, T_TOP + 0.6, 2.0], STONE, cap=PAL["turf"]))
    parts.append(points("points1", [0.0, T_TOP + 1.6, 9.0]))
    parts.append(island("terrace", 0, T_TOP, 13.5, 5.5, 32, PAL, decor=[
        tree((-3.4, 2.6), 3.2, 23, PINE), tree((-3.8, -1.8), 2.6, 24, SAGE, "Round"), tuft((-1.6, 3.6), 24, GRASS),
        tuft((2.6, 3.2), 25, GRASS), pebble((-2.4, 0.4), 23, STONE)]))
    parts.append(checkpoint("checkpoint1", [-1.2, T_TOP, 12.0], yaw=0))
    # the second pad, turned toward the higher cliff to the east
    parts.append(launch("launch2", PAD2, T_TOP, 90))
    parts.append(block("cliff2", [6.3, (T_TOP + H_TOP - 0.6) / 2, 15.0], [2.0, H_TOP - T_TOP + 0.6, 6.0], STONE,
                       cap=PAL["turf"]))
    # a climber that misses the catch slides down the face onto this apron, not into the void
    parts.append(block("apron", [4.95, T_TOP - 0.3, 15.0], [1.5, 0.6, 6.0], STONE, cap=PAL["turf"]))
    parts.append(island("highIsland", 11.5, H_TOP, 15.0, 5.0, 33, PAL, decor=[
        tree((3.2, -2.2), 3.6, 25, PINE), tree((3.0, 2.0), 2.8, 26, SAGE, "Round"), tuft((-2.2, -2.8), 26, GRASS),
        tuft((1.0, -3.2), 27, GRASS)]))
    parts.append(checkpoint("checkpoint2", [10.0, H_TOP, 13.6], yaw=90))
    # the exit's shelf, 0.7 m up: only the hands get the climber onto it
    parts.append(block("shelf", [11.5, (E_TOP + H_TOP - 0.6) / 2, 21.0], [4.4, E_TOP - H_TOP + 0.6, 5.0], STONE,
                       cap=PAL["turf"]))
    parts.append(island("exitIsland", 11.5, E_TOP, 26.5, 3.8, 34, PAL, decor=[
        tree((-2.2, 1.4), 3.4, 27, PINE), tuft((1.6, 1.2), 28, GRASS)]))
    parts.append(exit_beacon("exit", [11.5, E_TOP, 26.8]))
    # side ways: points on a rock over a wide gap west of the terrace, time south of the high island
    parts.append(island("pointsRock", -9.5, T_TOP, 13.5, 1.4, 35, PAL))
    parts.append(points("points2", [-9.5, T_TOP, 13.5], 20))
    parts.append(island("timeRock", 11.5, H_TOP, 6.2, 1.4, 36, PAL))
    parts.append(time_bonus("time1", [11.5, H_TOP, 6.2], 10))
    # depth: mesas in the haze and cloud below
    parts.append(island("far1", -28, -4, 30, 7.0, 37, PAL, decor=[tree((1, 1), 4.0, 28, PINE)]))
    parts.append(island("far2", 36, 4, 40, 9.0, 38, PAL, decor=[tree((-2, 0), 4.5, 29, SAGE, "Round")]))
    parts.append(island("far3", 24, -10, -20, 6.0, 39, PAL))
    parts.append(island("far4", -14, 10, 64, 10.0, 40, PAL))
    for i, (p, s) in enumerate([((-12, -9, 6), 4.0), ((16, -11, 18), 5.0), ((-2, -13, 32), 5.5),
                                ((20, -10, -4), 4.0), ((-20, -12, -12), 4.5)]):
        parts.append(cloud(f"cloud{i + 1}", p, s, 60 + i, color=(1.0, 0.9, 0.86, 1.0)))
    root = level_root("level", list(SPAWN), -8.0, SUN, parts)
    return {"renderSettings": render_settings(LOOK), "objects": [root]}
