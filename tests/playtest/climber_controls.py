#!/usr/bin/env python3
# The climber on its test ground, driven by fingers on the on-screen controls only: it stands, walks,
# turns, jumps, falls, lands and recovers, reaches with each hand, grabs the chest-high ledge, hangs
# from it, climbs over it and lets go. Each move ends with a check; a failed one exits non-zero
# naming it. Usage: climber_controls.py [PLAYTEST] [--fps N]
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "routes"))
import climbing as route  # noqa: E402

SCENE = os.path.join(HERE, "scenes", "climber_controls.json")
LEDGE_TOP = 1.0  # the chest-high ledge, its near face at z = 2.5


def leg(r, name):
    """Ends the leg before with a shot of it when ROUTE_SHOTS=DIR is set, and starts `name`."""
    if os.environ.get("ROUTE_SHOTS") and r.leg != "start":
        r.legs = getattr(r, "legs", 0) + 1
        r.send(f"shot {os.environ['ROUTE_SHOTS']}/move{r.legs:02d}.png")
    r.leg = name
    print(f"leg: {name}", file=sys.stderr)


def expect(r, query, op, value):
    r.send(f"expect {query} {op} {value}")


def facing(r):
    return r.send(f"get {route.ACTOR} .angles")[1]


def climb_ledge(r, pull):
    """Both hands reach the ledge before the climber and hold it; pulled down, they lift it off its
    feet (hanging) and over the edge; then they let go and the move stick pushes on."""
    r.send(f"hold {route.LEFT} 0 0")
    r.send(f"hold {route.RIGHT} 0 0")
    r.wait(0.6)
    for side in ("leftHand", "rightHand"):
        expect(r, f"{route.ACTOR}/{side} VoHand.grabCollider", "==", '"level/chestLedge"')
    r.send(f"hold {route.LEFT} 0 -1")
    r.send(f"hold {route.RIGHT} 0 -1")
    r.wait(0.5)
    expect(r, f"{route.ACTOR}/leftHand VoHand.climbUp", "==", "true")
    expect(r, f"{route.ACTOR} VoActor.curStateName", "==", '"fall"')
    expect(r, f"{route.ACTOR} VoActor.groundCollider", "==", "null")
    r.wait(pull - 0.5)
    r.send(f"release {route.LEFT}")
    r.send(f"release {route.RIGHT}")
    r.frames(1)
    for side in ("leftHand", "rightHand"):
        expect(r, f"{route.ACTOR}/{side} VoHand.grabCollider", "==", "null")
    r.send(f"hold {route.MOVE}")
    r.frames(1)
    # a short push: the ledge is only a metre deep
    sx, sy = r.stick_toward(0, 1, 0.6)
    r.send(f"hold {route.MOVE} {sx:.4f} {sy:.4f}")
    r.wait(0.3)
    r.send(f"release {route.MOVE}")
    r.wait(0.5)


def play(r):
    route.start_scene(r, SCENE)
    leg(r, "stands")
    r.wait(2)
    expect(r, f"{route.ACTOR} VoActor.curStateName", "==", '"idle"')
    r.expect_near((0.0, 0.0, 0.0), 0.3, r.leg)

    leg(r, "walks")
    r.walk_to((-1.5, 0.0), within=0.3)
    r.settle()
    r.expect_near((-1.5, 0.0, 0.0), 0.6, r.leg)

    leg(r, "turns")
    before = facing(r)
    r.walk_to((-1.5, -1.5), within=0.3, speed=0.5)
    r.settle()
    turned = abs((facing(r) - before + 180) % 360 - 180)
    if turned < 45:
        raise route.LegFailed(f"turned by {turned:.0f} degrees only")
    r.expect_near((-1.5, 0.0, -1.5), 0.6, r.leg)

    leg(r, "jumps")
    r.send(f"hold {route.JUMP}")
    r.frames(3)
    r.send(f"release {route.JUMP}")
    seen = route.watch_states(r, 3.0)
    print(f"  states: {seen}", file=sys.stderr)
    if "jump" not in seen or seen[-1] != "idle":
        raise route.LegFailed(f"the states were {seen}")

    leg(r, "reaches with the left hand")
    r.send(f"hold {route.LEFT} 0 0.5")
    r.wait(0.5)
    expect(r, f"{route.ACTOR}/leftHand VoHand.weight", ">", 0.9)
    r.send(f"release {route.LEFT}")
    leg(r, "reaches with the right hand")
    r.send(f"hold {route.RIGHT} 0 0.5")
    r.wait(0.5)
    expect(r, f"{route.ACTOR}/rightHand VoHand.weight", ">", 0.9)
    r.send(f"release {route.RIGHT}")
    r.wait(1)

    leg(r, "grabs the ledge, hangs, climbs over it and lets go")
    r.walk_to((-3.0, 1.2), within=0.3)
    for attempt, pull in enumerate((1.6, 1.2, 2.0)):
        r.approach((-3.0, 1.95), (0, 1), back_off=attempt > 0)
        climb_ledge(r, pull)
        r.recover()
        r.walk_to((-3.0, 3.0), within=0.3, timeout=2.5, speed=0.6)
        r.wait(1.0)
        if r.pos()[1] > LEDGE_TOP - 0.1:
            break
        r.recover()
    r.expect_near((-3.0, LEDGE_TOP, 3.0), 0.7, r.leg)
    expect(r, f"{route.ACTOR} VoActor.groundCollider", "==", '"level/chestLedge"')

    leg(r, "falls off the ledge, lands and recovers")
    r.send(f"hold {route.MOVE}")
    r.frames(1)
    sx, sy = r.stick_toward(0, 1, 0.8)
    r.send(f"hold {route.MOVE} {sx:.4f} {sy:.4f}")
    seen = route.watch_states(r, 1.0)
    r.send(f"release {route.MOVE}")
    seen += route.watch_states(r, 3.0)
    r.recover()
    print(f"  states: {seen}", file=sys.stderr)
    if "fall" not in seen:
        raise route.LegFailed(f"the states were {seen}")
    expect(r, f"{route.ACTOR} VoActor.curStateName", "==", '"idle"')
    expect(r, f"{route.ACTOR} VoActor.groundCollider", "==", '"level/floor"')
    leg(r, "done")


route.run(play, sys.argv)
