#!/usr/bin/env python3
# Route 08, the quarry: 44 s at 60 frames a second. The handle that raises the long lift into the
# gap, two hops over it, the handle that raises the step lift at the terrace's foot, onto the lift,
# up the terrace and into the beacon.
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "routes"))
import climbing as route  # noqa: E402

STEP = 0.7
TERRACE = 1.4


def level_index(name):
    """The level's place in the game's list of scenes."""
    with open(os.path.join(HERE, "..", "..", "assets", "project.json")) as f:
        return json.load(f)["scenes"].index(f"scenes/{name}.json")


def grab_handle(r, gear, approach, lift_moves=2.4):
    """Walks to the handle's bar, grabs it with the left hand and lets go once the gear has turned
    on; waits for its lift to rise."""
    model = f"{gear}/lift/model"
    down = r.pos(model)
    r.walk_to((approach[0], approach[1] - 1.0), within=0.4, speed=0.6)
    r.approach(approach, (0, 1))
    r.send(f"hold {route.LEFT} 0 0")
    r.send(f"until 3 {route.ACTOR}/leftHand VoHand.grabCollider != null")
    r.send(f"until 3 {gear} Quel.Gear.GearTrigger.values == [1]")
    r.frames(20)
    r.send(f"release {route.LEFT}")
    r.wait_until_moved(model, down, lift_moves, r.leg)


def play(r):
    r.start_level(level_index("08_quarry"))
    r.leg = "the first handle"
    grab_handle(r, "bridgeGear", (2.4, 3.75))
    r.leg = "onto the long lift"
    r.walk_to((0.0, 4.2), within=0.4, speed=0.6)
    r.walk_to((0.0, 8.6), jump_edge=0.45, within=0.6)
    r.settle()
    r.expect_near((0.0, 0.0, 8.6), 1.6, r.leg)
    r.leg = "off the long lift"
    r.walk_to((0.0, 9.0), within=0.4, speed=0.5)
    r.walk_to((0.0, 14.0), jump_edge=0.45, within=0.8)
    r.settle()
    r.expect_near((0.0, 0.0, 14.0), 1.8, r.leg)
    r.leg = "the second handle"
    grab_handle(r, "stepGear", (2.6, 13.75))
    r.leg = "onto the step lift"
    r.walk_to((0.0, 14.0), within=0.4, speed=0.6)
    r.climb_onto((0.0, 15.25), (0, 1), STEP, r.leg)
    r.expect_near((0.0, STEP, 17.25), 0.8, r.leg)
    r.leg = "up the terrace"
    r.climb_onto((0.0, 17.45), (0, 1), TERRACE, r.leg)
    r.expect_near((0.0, TERRACE, 19.45), 1.0, r.leg)
    r.leg = "the exit"
    r.walk_to((0.0, 25.0), within=0.3)
    r.finish()


route.run(play, sys.argv)
