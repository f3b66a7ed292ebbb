#!/usr/bin/env python3
# Route 05, the gates: 35 s at 60 frames a second. Onto the plate that opens the first door, over
# the bridge, up the ledge, onto the seam of the two plates that open the second door together, over
# the second bridge, up the last ledge and into the beacon.
import json
import os
import sys

HERE = os.path.dirname(__file__)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "routes"))
import climbing as route  # noqa: E402

LOW = 0.0
MID = 0.7
HIGH = 1.4


def level_index(file_name):
    """The level's place in the game's list of scenes, which the lead may reorder."""
    with open(os.path.join(HERE, "..", "..", "assets", "project.json")) as f:
        return json.load(f)["scenes"].index(file_name)


def play(r):
    r.start_level(level_index("scenes/05_gates.json"))
    r.leg = "the first plate"
    shut = r.pos("gate1/door/model")
    r.walk_to((0.0, 2.3), within=0.3, speed=0.6)
    r.wait_until_moved("gate1/door/model", shut, 3.2, r.leg)
    r.leg = "the first bridge"
    r.walk_to((0.0, 5.2), within=0.4, speed=0.6)
    r.walk_to((0.0, 13.0), within=0.5, speed=0.8)
    r.expect_near((0.0, LOW, 13.0), 1.0, r.leg)
    r.leg = "the first ledge"
    r.walk_to((1.6, 15.5), within=0.4)
    r.climb_onto((2.45, 15.5), (1, 0), MID, r.leg)
    r.expect_near((4.45, MID, 15.5), 1.0, r.leg)
    r.leg = "both plates"
    shut = r.pos("gate2/door/model")
    r.walk_to((10.5, 15.6), within=0.4, speed=0.7)
    r.approach((10.5, 16.8), (0, 1))
    r.expect_near((10.5, MID, 16.8), 0.2, r.leg)
    r.wait_until_moved("gate2/door/model", shut, 3.2, r.leg)
    r.leg = "the second bridge"
    r.walk_to((10.5, 19.6), within=0.4, speed=0.6)
    r.walk_to((10.5, 28.0), within=0.5, speed=0.8)
    r.expect_near((10.5, MID, 28.0), 1.0, r.leg)
    r.leg = "the last ledge"
    r.walk_to((10.5, 30.8), within=0.3)
    r.climb_onto((10.5, 31.85), (0, 1), HIGH, r.leg)
    r.expect_near((10.5, HIGH, 33.85), 1.0, r.leg)
    r.leg = "the exit"
    r.walk_to((10.5, 37.6), within=0.3)
    r.finish()


route.run(play, sys.argv)
