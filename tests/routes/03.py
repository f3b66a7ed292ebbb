#!/usr/bin/env python3
# Route 03, the meadow: 64 s at 60 frames a second. Up the ramp, over the first ledge, across the
# stepping stones, up the second ledge, over a gap and up the last ledge, the handle that opens the
# bridge's gate, over the bridge to the exit's island and into the beacon.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "routes"))
import climbing as route  # noqa: E402

B_TOP = 0.6
C_TOP = 1.3
SLOW = 0.7
F_TOP = 2.0
H_TOP = 2.7


def play(r):
    r.start_level(3)
    r.leg = "the ramp"
    r.walk_to((0.0, 3.4), within=0.5)
    r.walk_to((0.0, 11.0), speed=SLOW)
    r.expect_near((0.0, B_TOP, 11.0), 0.8, r.leg)
    r.leg = "the first ledge"
    r.walk_to((1.6, 13.0), within=0.4)
    r.climb_onto((2.45, 13.0), (1, 0), C_TOP, r.leg)
    r.expect_near((4.45, C_TOP, 13.0), 1.0, r.leg)
    r.leg = "the first gap"
    r.walk_to((9.5, 14.0), within=0.5)
    r.walk_to((9.5, 21.5), jump_edge=0.45, within=0.6)
    r.settle()
    r.expect_near((9.5, C_TOP, 21.5), 2.9, r.leg)
    r.leg = "the second gap"
    r.walk_to((10.5, 20.8), within=0.4, speed=0.6)
    r.walk_to((3.6, 26.5), jump_edge=0.45, within=0.8)
    r.settle()
    r.expect_near((3.6, C_TOP, 26.5), 2.9, r.leg)
    r.leg = "the high ledge"
    r.walk_to((2.0, 26.5), within=0.3)
    r.climb_onto((1.25, 26.5), (-1, 0), F_TOP, r.leg)
    r.expect_near((-0.75, F_TOP, 26.5), 1.0, r.leg)
    r.leg = "the third gap"
    r.walk_to((-4.0, 25.5), within=0.4)
    r.walk_to((-5.0, 35.5), jump_edge=0.45, within=0.8)
    r.settle()
    r.expect_near((-5.0, F_TOP, 35.5), 2.9, r.leg)
    r.leg = "the last ledge"
    r.walk_to((-5.0, 36.8), within=0.3)
    r.climb_onto((-5.0, 37.85), (0, 1), H_TOP, r.leg)
    r.expect_near((-5.0, H_TOP, 39.85), 1.0, r.leg)
    r.leg = "the handle"
    shut = r.pos("exitGate/door/model")
    r.walk_to((-4.6, 45.2), within=0.3, speed=0.6)
    r.approach((-5.55, 45.2), (-1, 0))
    r.send(f"hold {route.LEFT} 0 0")
    r.send(f"until 3 {route.ACTOR}/leftHand VoHand.grabCollider != null")
    r.send("until 3 exitGate Quel.Gear.GearTrigger.values == [1]")
    r.frames(20)
    r.send(f"release {route.LEFT}")
    r.wait_until_moved("exitGate/door/model", shut, 3.2, r.leg)
    r.leg = "over the bridge"
    r.walk_to((-6.2, 43.2), within=0.4, speed=0.6)
    r.walk_to((-16.4, 43.2), within=0.5, speed=0.8)
    r.expect_near((-16.4, H_TOP, 43.2), 1.0, r.leg)
    r.leg = "the exit"
    r.walk_to((-18.6, 43.2), within=0.3)
    r.finish()


route.run(play, sys.argv)
