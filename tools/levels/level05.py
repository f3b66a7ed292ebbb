"""Scene 5, the sluice garden: pressure plates and doors, in the early afternoon.

A plate before the first gate opens it for good. Past the bridge, the second gate stays open only
while its plate is pressed: a crate pushed onto it holds it down. The twist: two gates stand one
behind the other, each with its own plate, so two plates must be held at once, and there are two
crates to push. Behind it the exit stands on a ledge.
A crate lost over the edge comes back where it stood.
"""

from pieces import (block, bridge, gateway, checkpoint, cloud, comp, exit_beacon, island, level_root, obj, pebble, points,
                    placed, render_settings, time_bonus, tree, tuft)

NAME = "05_sluicegarden"

LOOK = {
    "name": "Sluicegarden",
    "fog": [0.78, 0.9, 0.9, 1],
    "top": [0.36, 0.6, 0.84, 1],
    "ambientSky": [0.5, 0.64, 0.74, 1],
    "ambientEquator": [0.52, 0.6, 0.6, 1],
    "ambientGround": [0.3, 0.34, 0.32, 1],
    "fogStart": 22,
    "fogEnd": 125,
}
SUN = {"color": [1.0, 0.95, 0.84, 1], "intensity": 1.0, "rotation": [58, 240, 0]}
PAL = {"turf": [0.4, 0.72, 0.5, 1], "rock": [0.6, 0.58, 0.56, 1]}
STONE = [0.72, 0.72, 0.7, 1]
GATE = [0.42, 0.46, 0.52, 1]
WOOD = [0.7, 0.52, 0.36, 1]
PINE = [0.22, 0.48, 0.44, 1]
ROUND = [0.4, 0.7, 0.46, 1]
GRASS = [0.34, 0.64, 0.44, 1]
CRATE = [0.82, 0.6, 0.36, 1]

E_TOP = 1.0
CRATE_SIZE = 0.8


def crate(name, x, z):
    """A crate of the kit (20 kg): heavy enough to hold a plate down, light enough to push."""
    return placed("crate", name, [x, 0.5, z])


def plate(name, at, index):
    return placed("plate", name, at, overrides=[{"component": "Quel.Gear.RigidbodyTrigger", "fields": {"index": index}}])


def build():
    parts = []
    # the spawn island, closed to the north by the first gateway; its plate opens the gate for good
    parts.append(island("spawnIsland", 0, 0.0, 0, 7.0, 51, PAL, decor=[
        tree((-4.6, -3.0), 3.0, 41, PINE), tree((4.4, -3.4), 2.6, 42, ROUND, "Round"), tree((-2.0, -5.4), 2.4, 43, PINE),
        tuft((-2.4, 1.0), 41, GRASS), tuft((2.8, 2.0), 42, GRASS), pebble((3.6, -0.6), 41, STONE)]))
    parts.append(gateway("gate1", [0, 0, 5.2], 0, [plate("plate1", [0, 0, -2.4], 0)], STONE, stays_open=True))
    parts.append(bridge("bridge1", 5.8, 11.8, 10, WOOD))
    parts.append(island("garden", 0, 0.0, 16.4, 5.6, 52, PAL, decor=[
        tree((-3.4, 2.8), 3.2, 44, PINE), tuft((2.6, 3.0), 43, GRASS), tuft((-1.2, -2.8), 44, GRASS)]))
    parts.append(checkpoint("checkpoint1", [0.8, 0.0, 14.6], yaw=180))
    # the second gateway, east: open while its plate is held down
    parts.append(gateway("gate2", [4.6, 0, 16.4], 90, [plate("plate2", [-1.6, 0, -2.4], 0)], STONE))
    parts.append(obj("bridge2Turn", [0, 0, 0], rotation=[0, 90, 0], children=[
        dict(bridge("bridge2", 5.2, 11.0, 30, WOOD), position=[-16.4, 0, 0])]))
    parts.append(island("court", 16.0, 0.0, 16.6, 6.6, 53, PAL, decor=[
        tree((4.0, -3.0), 3.4, 45, PINE), tree((4.2, 2.8), 2.6, 46, ROUND, "Round"), tuft((-2.2, -3.6), 45, GRASS)]))
    parts.append(checkpoint("checkpoint2", [15.2, 0.0, 15.4], yaw=90))
    # the twist: two gates one behind the other, each held open by its own plate
    parts.append(gateway("gate3", [16.0, 0, 21.2], 0, [plate("plate3a", [-2.0, 0, -2.6], 0)], STONE))
    parts.append(gateway("gate4", [16.0, 0, 20.7], 0, [plate("plate3b", [2.0, 0, -2.1], 0)], STONE, frame=False))
    parts.append(bridge("bridge3", 21.0, 23.4, 50, WOOD))
    parts.append(island("exitLawn", 16.0, 0.0, 26.6, 4.4, 54, PAL, decor=[tuft((-2.4, 0.6), 46, GRASS)]))
    parts.append(block("exitLedge", [16.0, (E_TOP - 0.6) / 2, 28.9], [4.0, E_TOP + 0.6, 2.6], STONE, cap=PAL["turf"]))
    parts.append(island("exitTop", 16.0, E_TOP, 31.6, 3.6, 55, PAL, decor=[
        tree((-2.0, 1.4), 3.4, 47, PINE), tree((2.0, 1.2), 2.6, 48, ROUND, "Round")]))
    parts.append(exit_beacon("exit", [16.0, E_TOP, 31.8]))
    # side ways: points on a rock west of the garden, time on one south of the court
    parts.append(island("pointsRock", -9.4, 0.0, 17.0, 1.5, 56, PAL))
    parts.append(points("points1", [-9.4, 0.0, 17.0], 20))
    parts.append(island("timeRock", 22.6, 0.0, 10.0, 1.4, 57, PAL))
    parts.append(time_bonus("time1", [22.6, 0.0, 10.0], 10))
    parts.append(points("points2", [16.0, 0.0, 25.2]))
    # depth
    parts.append(island("far1", -26, -2, 34, 7.0, 61, PAL, decor=[tree((0, 1), 5.0, 51, PINE)]))
    parts.append(island("far2", 40, 4, 30, 8.0, 62, PAL))
    parts.append(island("far3", 30, -10, -14, 5.0, 63, PAL))
    parts.append(island("far4", 4, 5, 78, 9.0, 64, PAL, decor=[tree((-2, 1), 5.5, 52, PINE)]))
    for i, (p, s) in enumerate([((-12, -9, 6), 4.0), ((10, -10, 6), 4.5), ((6, -12, 28), 6.0),
                                ((28, -11, 22), 5.0), ((-14, -11, 24), 4.5)]):
        parts.append(cloud(f"cloud{i + 1}", p, s, 80 + i))
    rbs = obj("rbs", children=[crate("crate1", -1.6, 14.2), crate("crate2", 14.0, 15.4),
                               crate("crate3", 18.0, 15.4)])
    root = level_root("level", [0.0, 0.0, -1.0], -8.0, SUN, parts)
    root["children"] = [c if c["name"] != "rbs" else rbs for c in root["children"]]
    return {"renderSettings": render_settings(LOOK), "objects": [root]}
