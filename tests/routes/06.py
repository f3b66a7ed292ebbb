#!/usr/bin/env python3
# Route 06, the lagoon: 34 s at 60 frames a second. Over the three bobbing rocks to the dock, onto
# the travelling island as it comes in, off it at the high island, up the ledge to the exit.
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "routes"))
import climbing as route  # noqa: E402

DOCK_TOP = 0.0
HIGH_TOP = 1.0
EXIT_TOP = 1.7
ROCKS = [(0.0, 8.9), (0.6, 12.1), (0.0, 15.3)]
FERRY_FROM = 6.5
FERRY_TO = 17.0


def level_index(name):
    with open(os.path.join(route.ROOT, "assets", "project.json")) as f:
        return json.load(f)["scenes"].index(f"scenes/{name}.json")


def wait_for_ferry(r, x, coming, timeout=14.0):
    """Waits until the travelling island is within a metre of `x`, moving toward it when `coming`."""
    last = r.pos("ferry")[0]
    for _ in range(int(timeout / 0.1)):
        r.wait(0.1)
        now = r.pos("ferry")[0]
        toward = (now - last) * (x - now) > 0
        if abs(now - x) < 1.0 and (toward or not coming):
            return
        last = now
    raise route.LegFailed(f"{r.leg}: the travelling island never came within a metre of x = {x}")


def play(r):
    r.start_level(level_index("06_lagoon"))
    r.leg = "the bobbing rocks"
    r.walk_to((0.0, 5.2), within=0.5)
    for x, z in ROCKS:
        r.walk_to((x, z), jump_edge=0.45, within=0.8, speed=0.5)
        r.settle()
        r.expect_near((x, None, z), 1.7, r.leg)
    r.walk_to((0.0, 18.6), jump_edge=0.45, within=0.6, speed=0.6)
    r.settle()
    r.expect_near((0.0, DOCK_TOP, 20.5), 3.0, r.leg)
    r.leg = "onto the travelling island"
    r.walk_to((2.6, 20.5), within=0.3, speed=0.6)
    wait_for_ferry(r, FERRY_FROM, coming=True)
    r.walk_to((FERRY_FROM + 0.2, 20.5), jump_edge=0.45, within=0.6, speed=0.7)
    r.settle()
    ferry = r.pos("ferry")
    r.expect_near((ferry[0], None, ferry[2]), 1.6, r.leg)
    r.leg = "the ride"
    wait_for_ferry(r, FERRY_TO, coming=False)
    ferry = r.pos("ferry")
    r.expect_near((ferry[0], None, ferry[2]), 1.6, r.leg)
    r.leg = "onto the high island"
    r.walk_to((22.4, 20.5), jump_edge=0.45, within=0.6, speed=0.7)
    r.settle()
    r.expect_near((22.4, HIGH_TOP, 20.5), 1.5, r.leg)
    r.leg = "the ledge"
    r.walk_to((23.5, 21.4), within=0.3)
    r.climb_onto((23.5, 22.45), (0, 1), EXIT_TOP, r.leg)
    r.expect_near((23.5, EXIT_TOP, 24.45), 1.0, r.leg)
    r.leg = "the exit"
    r.walk_to((23.5, 30.0), within=0.3)
    r.finish()


route.run(play, sys.argv)
