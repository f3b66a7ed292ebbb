"""Scene 3, the meadow: ledges, steps and first gaps, in the morning.

A plank ramp from the spawn island up to a second one, then a ledge of 0.7 m to climb, then stepping
stones over gaps to the foot of a second ledge, one more gap to a third ledge, and the twist: the
exit's island lies beyond a gap wider than any jump, over a railed bridge whose gate opens only when
the hands grab its handle. Points lie out over a wide gap west of the second island, and time on a stone
east of the stepping stones.
"""

from pieces import (bridge, comp, gateway, obj, placed, block, checkpoint, cloud, exit_beacon, island, level_root, pebble, points,
                    render_settings, time_bonus, tree, tuft)

NAME = "03_meadow"

LOOK = {
    "name": "Meadow",
    "fog": [0.95, 0.86, 0.78, 1],
    "top": [0.45, 0.65, 0.92, 1],
    "ambientSky": [0.55, 0.62, 0.78, 1],
    "ambientEquator": [0.62, 0.58, 0.55, 1],
    "ambientGround": [0.38, 0.33, 0.28, 1],
    "fogStart": 25,
    "fogEnd": 140,
}
SUN = {"color": [1.0, 0.86, 0.68, 1], "intensity": 1.0, "rotation": [32, 118, 0]}
PAL = {"turf": [0.5, 0.76, 0.36, 1], "rock": [0.74, 0.6, 0.46, 1]}
STONE = [0.78, 0.72, 0.62, 1]
WOOD = [0.78, 0.58, 0.38, 1]
PINE = [0.26, 0.55, 0.4, 1]
ROUND = [0.56, 0.78, 0.34, 1]
GRASS = [0.44, 0.68, 0.32, 1]

# Walking heights of the islands, and the places the route and the tests name.
SPAWN = (0.0, 0.0, 0.0)
B_TOP, C_TOP, F_TOP, H_TOP = 0.6, 1.3, 2.0, 2.7


def build():
    parts = []
    parts.append(island("spawnIsland", 0, 0.0, 0, 7.0, 3, PAL, decor=[
        tree((-5.2, 1.5), 3.4, 1, PINE), tree((-4.4, -3.4), 2.8, 2, PINE), tree((4.9, -2.6), 2.6, 3, ROUND, "Round"),
        tree((2.5, -5.2), 3.0, 4, PINE), tuft((-2.4, 2.8), 1, GRASS), tuft((2.2, 3.1), 2, GRASS),
        tuft((3.6, 0.6), 3, GRASS), tuft((-3.1, -1.2), 4, GRASS), pebble((1.6, -2.4), 5, STONE),
        pebble((-1.2, -4.1), 6, STONE, 0.35)]))
    # the way up to the second island: a ramp of planks (the climber trips on a flight of steps)
    boards = [obj("plank", [0, 0.13, -2.45 + 0.545 * i], [comp("Plank", length=2.7, width=0.5, thickness=0.07,
                                                               seed=i + 1, color=WOOD)]) for i in range(10)]
    parts.append(block("ramp", [0, 0.18, 7.0], [2.6, 0.2, 5.4], STONE, rotation=[-6.5, 0, 0], children=boards))
    parts.append(island("stepIsland", 0, B_TOP, 13, 4.5, 5, PAL, decor=[
        tree((-2.6, 2.4), 2.6, 5, ROUND, "Round"), tuft((-1.5, -1.0), 5, GRASS), tuft((1.2, 2.6), 6, GRASS),
        pebble((-2.0, 0.4), 7, STONE)]))
    # the first ledge, waist high, facing back to the ramp's island
    parts.append(block("ledge1", [4.6, (C_TOP - 0.6) / 2, 13], [3.2, C_TOP + 0.6, 4.0], STONE, cap=PAL["turf"]))
    parts.append(island("ledgeIsland", 9.5, C_TOP, 13, 4.5, 8, PAL, decor=[
        tree((2.6, -2.0), 3.2, 6, PINE), tree((2.8, 1.9), 2.4, 7, PINE), tuft((-1.2, 2.6), 7, GRASS),
        tuft((0.4, -2.5), 8, GRASS)]))
    parts.append(checkpoint("checkpoint1", [9.0, C_TOP, 12.6], yaw=-90))
    # stepping stones over the gaps
    parts.append(island("stone1", 9.5, C_TOP, 21.5, 3.4, 11, PAL, decor=[tuft((1.6, 0.9), 9, GRASS)]))
    parts.append(points("points1", [9.5, C_TOP + 0.3, 17.7]))
    parts.append(island("stone2", 3.6, C_TOP, 26.5, 3.4, 12, PAL, decor=[tuft((1.4, 1.2), 10, GRASS)]))
    parts.append(checkpoint("checkpoint2", [3.9, C_TOP, 26.3], yaw=-90))
    # the twist: the last gap lands at the foot of the exit's ledge
    parts.append(block("ledge2", [-0.55, (F_TOP - 0.6) / 2, 26.5], [2.5, F_TOP + 0.6, 4.4], STONE, cap=PAL["turf"]))
    parts.append(island("highIsland", -4.0, F_TOP, 27.5, 4.0, 14, PAL, decor=[
        tree((-2.2, 1.8), 3.6, 8, PINE), tree((-2.6, -1.4), 2.7, 9, ROUND, "Round"), tuft((0.6, 2.2), 11, GRASS),
        tuft((-0.8, -2.4), 12, GRASS)]))
    parts.append(checkpoint("checkpoint3", [-4.4, F_TOP, 27.2], yaw=0))
    # one more gap, and the exit on top of the tallest ledge
    parts.append(island("stone3", -5.0, F_TOP, 35.5, 3.4, 17, PAL, decor=[tuft((-1.6, 0.4), 13, GRASS),
                                                                          pebble((1.5, -1.2), 14, STONE)]))
    parts.append(points("points3", [-4.6, F_TOP + 0.3, 31.4]))
    parts.append(block("ledge3", [-5.0, (H_TOP - 0.6) / 2, 39.7], [4.4, H_TOP + 0.6, 2.6], STONE, cap=PAL["turf"]))
    parts.append(island("exitTop", -5.0, H_TOP, 43.2, 4.0, 18, PAL, decor=[
        tree((-2.6, 1.2), 3.8, 14, PINE), tuft((1.2, -1.0), 15, GRASS)]))
    parts.append(checkpoint("checkpoint4", [-3.4, H_TOP, 44.6], yaw=0))
    # the twist: the exit's island lies beyond a railed bridge whose gate only the hands open, with
    # the handle beside it
    parts.append(gateway("exitGate", [-7.2, H_TOP, 43.2], -90, [placed("handle", "handle", [2.0, 1.15, -1.2])],
                         STONE, toggle=True))
    parts.append(obj("exitBridge", [-7.2, H_TOP, 43.2], rotation=[0, -90, 0],
                     children=[bridge("planks", 0.5, 8.6, 60, WOOD, rails=True)]))
    parts.append(island("exitIsland", -18.38, H_TOP, 43.2, 3.6, 20, PAL, decor=[
        tree((-1.6, 2.0), 3.4, 16, PINE), tree((-1.2, -2.2), 2.6, 17, ROUND, "Round"), tuft((1.4, 1.6), 18, GRASS)]))
    parts.append(exit_beacon("exit", [-18.6, H_TOP, 43.2]))
    # side ways: points over a wide gap to the west, time on a stone to the east
    parts.append(island("pointsRock", -7.6, B_TOP, 14.0, 1.4, 15, PAL))
    parts.append(points("points2", [-7.6, B_TOP, 14.0], 20))
    parts.append(island("timeRock", 16.2, C_TOP, 21.5, 1.4, 16, PAL))
    parts.append(time_bonus("time1", [16.2, C_TOP, 21.5], 10))
    # depth: far islands in the fog and cloud below
    parts.append(island("far1", -30, -6, 40, 6.0, 21, PAL, decor=[tree((1, 1), 4.5, 11, PINE)]))
    parts.append(island("far2", 34, 3, 52, 8.0, 22, PAL, decor=[tree((-2, 0), 5.0, 12, PINE),
                                                                tree((2, 2), 4.0, 13, ROUND, "Round")]))
    parts.append(island("far3", 28, -12, -22, 5.0, 23, PAL))
    parts.append(island("far4", -22, 8, 70, 9.0, 24, PAL))
    for i, (p, s) in enumerate([((-14, -9, 8), 4.0), ((12, -11, 20), 5.0), ((-4, -13, 34), 5.5),
                                ((20, -10, -6), 4.0), ((-18, -12, -10), 4.5), ((4, -14, 50), 6.0)]):
        parts.append(cloud(f"cloud{i + 1}", p, s, 40 + i))
    root = level_root("level", list(SPAWN), -8.0, SUN, parts)
    return {"renderSettings": render_settings(LOOK), "objects": [root]}
