"""Scene 8, the quarry: handles and lifts, in an evening light.

The spawn island ends at a gap wider than any jump; a handle at its edge raises a long lift out of
the depths into the gap, and two short hops over it reach the second island. There a terrace 1.4 m
high stands too tall to climb; the second handle raises a lift out of the turf at its foot, a step
0.7 m high from which the terrace is one more climb. The exit stands on the terrace. Points lie on the
lift and on a rock past a wide gap west of the spawn, time on a rock past a wide gap east of the
second island.
"""

from pieces import (comp, obj, placed, block, checkpoint, cloud, exit_beacon, island, level_root, pebble, points,
                    render_settings, time_bonus, tree, tuft)

NAME = "08_quarry"

LOOK = {
    "name": "Quarry",
    "fog": [0.96, 0.76, 0.62, 1],
    "top": [0.38, 0.44, 0.72, 1],
    "ambientSky": [0.5, 0.52, 0.72, 1],
    "ambientEquator": [0.7, 0.56, 0.5, 1],
    "ambientGround": [0.36, 0.28, 0.24, 1],
    "fogStart": 22,
    "fogEnd": 120,
}
SUN = {"color": [1.0, 0.74, 0.52, 1], "intensity": 1.05, "rotation": [24, -38, 0]}
PAL = {"turf": [0.64, 0.68, 0.36, 1], "rock": [0.76, 0.52, 0.4, 1]}
STONE = [0.8, 0.66, 0.54, 1]
PINE = [0.3, 0.5, 0.36, 1]
ROUND = [0.7, 0.62, 0.3, 1]
GRASS = [0.58, 0.64, 0.3, 1]

# Walking heights and the places the route names.
SPAWN = (0.0, 0.0, 0.0)
GROUND, STEP, TERRACE = 0.0, 0.7, 1.4
BRIDGE_LIFT_Z = 8.6    # the long lift's middle, in the gap after the spawn island
LIFT_FRONT = 15.8      # the near edge of the step lift before the terrace
TERRACE_FACE = 18.0    # the terrace's wall
HANDLE1 = (2.4, 4.2)
HANDLE2 = (2.6, 14.2)
EXIT = (0.0, 25.0)
BOTTOM = -1.0          # below the turf: a climber down on a lowered lift starts again


def long_lift(name, position, length):
    """A kit lift whose platform is `length` long along z: a bridge when it is up."""
    size = [2.4, 0.3, length]
    return placed("lift", name, position, overrides=[
        {"path": "model", "component": "BevelBox", "fields": {"size": size}},
        {"path": "model", "component": "BoxCollider", "fields": {"size": size}},
        {"path": "model/band", "component": "BevelBox", "fields": {"size": [2.44, 0.1, length + 0.04]}}])


def lift_gear(name, handle, lift):
    """A hub whose handle raises its lift with one grab and lowers it with the next."""
    return obj(name, [0, 0, 0], [comp("Quel.Gear.GearTrigger", toggle=True)], [handle, lift])


def build():
    parts = []
    parts.append(island("spawnIsland", 0, GROUND, 0, 7.0, 3, PAL, decor=[
        tree((-5.0, 1.8), 3.4, 1, PINE), tree((-4.2, -3.6), 2.8, 2, ROUND, "Round"), tree((4.8, -2.8), 2.6, 3, PINE),
        tree((2.2, -5.2), 3.0, 4, PINE), tuft((-2.2, 2.6), 1, GRASS), tuft((3.8, 1.0), 2, GRASS),
        tuft((-3.0, -1.4), 3, GRASS), pebble((1.4, -2.6), 5, STONE), pebble((-1.4, -4.0), 6, STONE, 0.35)]))
    # the first machine: the handle at the gap's edge raises the long lift flush with the turf
    parts.append(lift_gear("bridgeGear", placed("handle", "handle", [HANDLE1[0], 1.15, HANDLE1[1]]),
                           long_lift("lift", [0, GROUND - 2.55, BRIDGE_LIFT_Z], 4.4)))
    parts.append(points("points1", [0, GROUND + 0.4, BRIDGE_LIFT_Z]))
    parts.append(island("liftIsland", 0, GROUND, 15.3, 4.5, 8, PAL, decor=[
        tree((-2.6, -1.6), 3.0, 5, PINE), tree((-2.9, 1.6), 2.4, 6, ROUND, "Round"), tuft((1.6, -2.4), 4, GRASS),
        tuft((-1.2, -2.9), 5, GRASS)]))
    parts.append(checkpoint("checkpoint1", [1.3, GROUND, 13.0], yaw=0))
    # the second machine: the step lift rises out of the turf at the terrace's foot
    parts.append(lift_gear("stepGear", placed("handle", "handle", [HANDLE2[0], 1.15, HANDLE2[1]]),
                           placed("lift", "lift", [0, STEP - 2.55, LIFT_FRONT + 1.1])))
    parts.append(block("terrace", [0, (TERRACE - 0.6) / 2, TERRACE_FACE + 1.25], [4.4, TERRACE + 0.6, 2.5], STONE,
                       cap=PAL["turf"]))
    parts.append(island("highIsland", 0, TERRACE, 23.8, 4.5, 14, PAL, decor=[
        tree((-2.6, 1.4), 3.8, 7, PINE), tree((2.8, 1.8), 2.8, 8, ROUND, "Round"), tuft((1.8, -1.6), 6, GRASS),
        tuft((-1.6, -2.4), 7, GRASS), pebble((2.4, -0.6), 9, STONE)]))
    parts.append(checkpoint("checkpoint2", [1.2, TERRACE, 21.4], yaw=0))
    parts.append(exit_beacon("exit", [EXIT[0], TERRACE, EXIT[1]]))
    # side ways: points past a wide gap west of the spawn, time past one east of the second island
    parts.append(island("pointsRock", -10.2, GROUND, 0.0, 1.6, 15, PAL))
    parts.append(points("points2", [-10.2, GROUND + 0.3, 0.0], 20))
    parts.append(island("timeRock", 8.4, GROUND, 15.3, 1.6, 16, PAL))
    parts.append(time_bonus("time1", [8.4, GROUND + 0.3, 15.3], 10))
    # depth: far islands in the haze and clouds below
    parts.append(island("far1", -28, -5, 30, 6.0, 21, PAL, decor=[tree((1, 1), 4.5, 11, PINE)]))
    parts.append(island("far2", 30, 4, 40, 8.0, 22, PAL, decor=[tree((-2, 0), 5.0, 12, PINE),
                                                                tree((2, 2), 4.0, 13, ROUND, "Round")]))
    parts.append(island("far3", 24, -10, -20, 5.0, 23, PAL))
    parts.append(island("far4", -20, 7, 58, 9.0, 24, PAL))
    for i, (p, s) in enumerate([((-12, -9, 8), 4.0), ((12, -11, 18), 5.0), ((-3, -13, 30), 5.5),
                                ((18, -10, -6), 4.0), ((-16, -12, -12), 4.5)]):
        parts.append(cloud(f"cloud{i + 1}", p, s, 60 + i, color=(1.0, 0.93, 0.88, 1.0)))
    root = level_root("level", list(SPAWN), BOTTOM, SUN, parts)
    return {"renderSettings": render_settings(LOOK), "objects": [root]}
