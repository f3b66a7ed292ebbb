#!/usr/bin/env python3
# Route 09, the red canyon: 50 s at 60 frames a second. Onto the first launch pad in step with its
# cycle, steered up onto the terrace; onto the second pad, up the cliff's face with the hands reaching
# near the top to catch its edge and pull over; up the exit's shelf by the hands and into the beacon.
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "routes"))
import climbing as route  # noqa: E402

T_TOP = 3.0
H_TOP = 7.8
E_TOP = 8.5


def level_index(file_name):
    with open(os.path.join(route.ROOT, "assets", "project.json")) as f:
        return json.load(f)["scenes"].index("scenes/" + file_name)


def fly(r, aim, reach_above, timeout=2.0):
    """Holds the stick toward `aim` (x, z) through a launch; with `reach_above`, both hands reach up
    once the hips are that high, to catch an edge near the top of the flight, and when they hold,
    pull the climber over it and step on."""
    r.send(f"hold {route.MOVE}")
    r.frames(1)
    reaching = False
    for step in range(int(timeout * r.fps / 2)):
        p = r.pos()
        sx, sy = r.stick_toward(aim[0] - p[0], aim[1] - p[2], min(1.0, 0.25 + 1.2 * step * 2 / r.fps))
        r.send(f"hold {route.MOVE} {sx:.4f} {sy:.4f}")
        if reach_above is not None and not reaching and p[1] > reach_above:
            r.send(f"hold {route.LEFT} 0 1")
            r.send(f"hold {route.RIGHT} 0 1")
            reaching = True
        r.frames(2)
    r.send(f"release {route.MOVE}")
    if not reaching:
        return
    r.wait(0.8)
    held = [r.send(f"get {route.ACTOR}/{hand} VoHand.grabCollider") for hand in ("leftHand", "rightHand")]
    if r.trace:
        print(f"caught {held} at {r.pos()}", file=sys.stderr)
    r.send(f"hold {route.LEFT} 0 -1")
    r.send(f"hold {route.RIGHT} 0 -1")
    r.wait(1.6)
    r.send(f"release {route.LEFT}")
    r.send(f"release {route.RIGHT}")
    p = r.pos()
    r.send(f"hold {route.MOVE}")
    r.frames(1)
    sx, sy = r.stick_toward(aim[0] - p[0], aim[1] - p[2], 1.0)
    r.send(f"hold {route.MOVE} {sx:.4f} {sy:.4f}")
    r.wait(0.8)
    r.send(f"release {route.MOVE}")


def launched(r, pad, run_up, aim, land, top, what, reach_above=None, tries=4):
    """Waits at `run_up` (x, z) behind the pad until its zone switches off, then runs across it as it
    comes back on, the stick held toward `aim` through the flight (and the hands reaching, with
    `reach_above`); lands within 2.5 m of `land` at height `top`. A run that misses the live moment,
    or the edge, ends at the cliff's foot: walk back and try again."""
    for attempt in range(tries):
        r.walk_to(run_up, within=0.3, speed=0.6)
        r.approach(run_up, (pad[0] - run_up[0], pad[1] - run_up[1]))
        r.send(f"until 3 {what} BoxCollider.enabled == true")
        r.send(f"until 3 {what} BoxCollider.enabled == false")
        r.wait(0.6)
        if reach_above is None:
            r.walk_to(aim, within=0.6, timeout=3.5)
        else:
            fly(r, aim, reach_above)
        r.settle()
        p = r.pos()
        if math.hypot(p[0] - land[0], p[2] - land[1]) < 2.5 and abs(p[1] - top) < 0.6:
            return p
        if r.trace:
            print(f"launch {attempt + 1} ended at {p}", file=sys.stderr)
    raise route.LegFailed(f"{what}: not on the top at {top} after {tries} runs, at {r.pos()}")


def play(r):
    r.start_level(level_index("09_canyon.json"))
    r.leg = "the first pad"
    launched(r, (0.0, 4.0), (0.0, 1.6), (0.0, 12.5), (0.0, 12.5), T_TOP, "launch1")
    r.expect_near((0.0, T_TOP, 12.5), 2.5, r.leg)
    r.leg = "the second pad"
    launched(r, (1.5, 15.0), (-0.9, 15.0), (10.5, 15.0), (9.5, 15.0), H_TOP, "launch2", reach_above=H_TOP - 1.2)
    r.expect_near((9.5, H_TOP, 15.0), 2.5, r.leg)
    r.leg = "the shelf"
    r.walk_to((11.5, 17.0), within=0.4)
    r.climb_onto((11.5, 18.0), (0, 1), E_TOP, r.leg)
    r.expect_near((11.5, E_TOP, 20.0), 1.0, r.leg)
    r.leg = "the exit"
    r.walk_to((11.5, 26.8), within=0.3)
    r.finish()


route.run(play, sys.argv)
