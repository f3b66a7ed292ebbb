#!/usr/bin/env python3
# Route 05, the sluice garden: about 60 s. Onto the first plate and through its gate, a crate pushed
# onto the second plate and through that gate, two crates onto the two plates of the last gate,
# through it, up the exit's ledge and into the beacon.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "routes"))
import climbing as route  # noqa: E402

E_TOP = 1.0


def play(r):
    r.start_level(5)
    r.leg = "the first plate"
    shut = {g: r.pos(f"{g}/door/model") for g in ("gate1", "gate2", "gate3", "gate4")}
    r.walk_to((0.0, 2.8), within=0.3)
    r.wait_until_moved("gate1/door/model", shut["gate1"], 3.0, r.leg)
    r.leg = "the first gate"
    r.walk_to((0.0, 5.6), within=0.4, speed=0.7)
    r.walk_to((0.0, 13.2), within=0.5)
    r.expect_near((0.0, 0.0, 13.2), 1.0, r.leg)
    r.leg = "the crate on the second plate"
    r.push_to("crate1", (2.2, 18.0), r.leg, within=0.7, half=0.5)
    r.wait_until_moved("gate2/door/model", shut["gate2"], 3.0, r.leg)
    r.leg = "the second gate"
    r.walk_to((3.2, 16.4), within=0.4, speed=0.6)
    r.walk_to((5.4, 16.4), within=0.4, speed=0.7)
    r.walk_to((12.2, 16.4), within=0.5)
    r.expect_near((12.2, 0.0, 16.4), 1.0, r.leg)
    r.leg = "the two plates"
    r.push_to("crate2", (14.0, 18.6), r.leg, within=0.7, half=0.5)
    r.push_to("crate3", (18.0, 18.6), r.leg, within=0.7, half=0.5)
    r.walk_to((16.0, 17.4), within=0.4, speed=0.6)
    r.wait_until_moved("gate3/door/model", shut["gate3"], 3.0, r.leg)
    r.wait_until_moved("gate4/door/model", shut["gate4"], 3.0, r.leg)
    r.leg = "the last gate"
    r.walk_to((16.0, 19.6), within=0.4, speed=0.6)
    r.walk_to((16.0, 21.2), within=0.4, speed=0.7)
    r.walk_to((16.0, 25.6), within=0.5)
    r.expect_near((16.0, 0.0, 25.6), 1.0, r.leg)
    r.leg = "the exit's ledge"
    r.climb_onto((16.0, 27.05), (0, 1), E_TOP, r.leg)
    r.expect_near((16.0, E_TOP, 29.05), 1.0, r.leg)
    r.leg = "the exit"
    r.walk_to((16.0, 31.8), within=0.3)
    r.finish()


route.run(play, sys.argv)
