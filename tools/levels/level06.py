"""Scene 6, the lagoon: islands that travel, rocks that bob over water, at dusk.

From the spawn island three rocks bobbing over a pond lead to the dock island; a side rock farther
out holds points. From the dock a small island travels across a gap wider than any jump, rising a
metre on the way, to the high island; the twist is that it is only there at the ends of its leg.
From the high island a ledge climbed with the hands leads up to the exit. Time lies on a rock past a
wide gap south of the high island. Falling into the pond drops the climber at the last checkpoint.
"""

from pieces import (comp, obj, placed, block, checkpoint, cloud, exit_beacon, island, level_root, pebble, points,
                    render_settings, time_bonus, tree, tuft)

NAME = "06_lagoon"

LOOK = {
    "name": "Lagoon",
    "fog": [0.94, 0.76, 0.70, 1],
    "top": [0.34, 0.44, 0.76, 1],
    "ambientSky": [0.52, 0.52, 0.74, 1],
    "ambientEquator": [0.7, 0.56, 0.54, 1],
    "ambientGround": [0.3, 0.28, 0.32, 1],
    "fogStart": 22,
    "fogEnd": 120,
}
SUN = {"color": [1.0, 0.72, 0.5, 1], "intensity": 1.05, "rotation": [20, 245, 0]}
PAL = {"turf": [0.4, 0.68, 0.5, 1], "rock": [0.62, 0.54, 0.6, 1]}
STONE = [0.7, 0.62, 0.66, 1]
WATER = [0.2, 0.52, 0.6, 1]
PALM = [0.3, 0.58, 0.42, 1]
ROUND = [0.52, 0.72, 0.38, 1]
GRASS = [0.38, 0.64, 0.44, 1]

# Walking heights, and the places the route and the tests name.
SPAWN = (0.0, 0.0, 0.0)
DOCK_TOP, HIGH_TOP, EXIT_TOP = 0.0, 1.0, 1.7
ROCKS = [(0.0, 8.9), (0.6, 12.1), (0.0, 15.3)]   # the bobbing rocks of the main way (x, z)
SIDE_ROCK = (-3.9, 12.1)
POND = (0.0, -0.5, 12.0)
DOCK = (0.0, 20.5)
FERRY_FROM = (6.5, DOCK_TOP, 20.5)
FERRY_TO = (17.0, HIGH_TOP, 20.5)
HIGH = (23.5, 20.5)
EXIT_ISLAND = (23.5, 29.5)


def bob_rock(name, x, z, seed, range_=0.2, speed=0.3):
    """A stone bobbing over the pond, its top walked on at y = 0 give or take `range_`."""
    return placed("bobRock", name, [x, 0.0, z], overrides=[
        {"component": "VoFLiftAndDownRock", "fields": {"range": range_, "speed": speed}},
        {"component": "BoxCollider", "fields": {"size": [3.0, 0.5, 3.0]}},
        {"path": "rock", "component": "Rock", "fields": {"radius": 1.75, "seed": seed, "color": PAL["rock"],
                                                        "topColor": STONE}}])


def pond(name, position, radius):
    """A pond whose floor lies far below its surface: what falls in sinks under the kill height."""
    return placed("water", name, position, overrides=[
        {"component": "BoxCollider", "fields": {"size": [radius * 2, 0.2, radius * 2], "center": [0, -6.0, 0]}},
        {"path": "surface", "component": "FacetCylinder", "fields": {"radius": radius, "color": WATER}}])


def ferry(name, path, seed, time=5.0):
    """A small island travelling for ever between the waypoints of `path`."""
    return placed("island", name, path["children"][0]["position"], overrides=[
        {"component": "VoFloatingIsland", "fields": {"pathRoot": {"ref": "level/" + path["name"]}, "time": time}},
        {"path": "rock", "component": "Rock", "fields": {"seed": seed, "color": PAL["rock"],
                                                         "topColor": STONE}},
        {"path": "turf", "component": "TurfLip", "fields": {"seed": seed, "color": PAL["turf"]}}])


def build():
    parts = []
    parts.append(island("spawnIsland", 0, 0.0, 0, 7.0, 3, PAL, decor=[
        tree((-5.0, 1.8), 3.6, 21, PALM), tree((-4.2, -3.6), 2.8, 22, PALM), tree((5.0, -2.4), 2.6, 23, ROUND, "Round"),
        tree((2.2, -5.0), 3.2, 24, PALM), tuft((-2.2, 2.9), 1, GRASS), tuft((2.4, 3.2), 2, GRASS),
        tuft((3.4, 0.4), 3, GRASS), tuft((-3.0, -1.4), 4, GRASS), pebble((1.4, -2.6), 5, STONE),
        pebble((-1.4, -4.0), 6, STONE, 0.35)]))
    # the pond and its bobbing rocks, one more out to the west with points
    parts.append(pond("pond", POND, 5.0))
    for i, (x, z) in enumerate(ROCKS):
        parts.append(bob_rock(f"rock{i + 1}", x, z, 31 + i))
    parts.append(points("points1", [0.3, 0.6, 13.7]))
    parts.append(bob_rock("sideRock", SIDE_ROCK[0], SIDE_ROCK[1], 35, range_=0.3, speed=0.4))
    parts.append(points("points2", [SIDE_ROCK[0], 0.4, SIDE_ROCK[1]], 20))
    parts.append(island("dockIsland", DOCK[0], DOCK_TOP, DOCK[1], 4.0, 8, PAL, decor=[
        tree((-2.4, 1.6), 3.4, 25, PALM), tree((-1.8, -2.2), 2.4, 26, ROUND, "Round"), tuft((1.2, 2.4), 7, GRASS),
        tuft((0.6, -2.6), 8, GRASS)]))
    parts.append(checkpoint("checkpoint1", [-0.6, DOCK_TOP, 19.6], yaw=90))
    # the ferry: across a gap wider than any jump, rising a metre on the way
    path = obj("ferryPath", children=[obj("a", FERRY_FROM), obj("b", FERRY_TO)])
    parts.append(path)
    parts.append(ferry("ferry", path, 12))
    parts.append(island("highIsland", HIGH[0], HIGH_TOP, HIGH[1], 4.0, 14, PAL, decor=[
        tree((2.4, -1.6), 3.6, 27, PALM), tree((2.6, 1.8), 2.7, 28, ROUND, "Round"), tuft((-0.6, -2.4), 11, GRASS),
        pebble((1.2, 0.4), 9, STONE)]))
    parts.append(checkpoint("checkpoint2", [24.2, HIGH_TOP, 19.8], yaw=0))
    # the last ledge, climbed with the hands, and the exit on the island above it
    parts.append(block("ledge", [HIGH[0], (EXIT_TOP + 0.4) / 2, 25.0], [3.2, EXIT_TOP - 0.4, 4.0], STONE,
                       cap=PAL["turf"]))
    parts.append(island("exitIsland", EXIT_ISLAND[0], EXIT_TOP, EXIT_ISLAND[1], 4.0, 18, PAL, decor=[
        tree((-2.4, 1.4), 3.8, 29, PALM), tree((2.4, 1.8), 2.6, 30, ROUND, "Round"), tuft((1.2, -1.0), 15, GRASS)]))
    parts.append(exit_beacon("exit", [EXIT_ISLAND[0], EXIT_TOP, 30.0]))
    # side way: time on a rock past a wide gap south of the high island
    parts.append(island("timeRock", HIGH[0], HIGH_TOP, 13.5, 1.4, 16, PAL))
    parts.append(time_bonus("time1", [HIGH[0], HIGH_TOP, 13.5], 10))
    # depth: a far island travelling slowly in the fog, far islands and clouds below
    far_path = obj("farPath", children=[obj("a", [-22, 4, 30]), obj("b", [-22, 6.5, 46])])
    parts.append(far_path)
    parts.append(ferry("farFerry", far_path, 19, time=9.0))
    parts.append(island("far1", -30, -6, 12, 6.0, 21, PAL, decor=[tree((1, 1), 4.5, 31, PALM)]))
    parts.append(island("far2", 40, 3, 36, 8.0, 22, PAL, decor=[tree((-2, 0), 5.0, 32, PALM),
                                                                tree((2, 2), 4.0, 33, ROUND, "Round")]))
    parts.append(island("far3", 26, -12, -20, 5.0, 23, PAL))
    parts.append(island("far4", -12, 9, 62, 9.0, 24, PAL))
    for i, (p, s) in enumerate([((-14, -9, 6), 4.0), ((14, -11, 8), 5.0), ((8, -13, 32), 5.5),
                                ((30, -10, 12), 4.0), ((-16, -12, -10), 4.5), ((20, -14, 44), 6.0)]):
        parts.append(cloud(f"cloud{i + 1}", p, s, 60 + i, color=(1.0, 0.93, 0.92, 1.0)))
    root = level_root("level", list(SPAWN), -2.5, SUN, parts)
    return {"renderSettings": render_settings(LOOK), "objects": [root]}
