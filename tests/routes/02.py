#!/usr/bin/env python3
"""The tutorial, from the first screen to its exit, by fingers on the controls only: walk through the
meadow, look round for the bridge, cross it, jump the gap between the docks, grab the handle that
opens the gate, cross the second bridge, climb the wall and walk into the exit. Every target is read
from the world, so the legs follow the level when it is tuned.

    python3 tests/routes/02.py [build/playtest]
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "routes"))
from route import LegFailed, run  # noqa: E402


def plus(p, dx=0.0, dy=0.0, dz=0.0):
    return [p[0] + dx, p[1] + dy, p[2] + dz]


def hold_hands(r, x, y, frames):
    """Both hands on the one stick that steers them together."""
    r.hold("twoHand", x, y)
    r.frames(frames)


def release_hands(r):
    r.release("twoHand")


def tutorial(r):
    r.begin("first screen to the tutorial")
    r("wait 1.5")
    r("tap _next")
    r("wait 1.5")
    r("tap _playB")
    r("until 10 @VoApp VoApp.gaming == true")
    r("until 10 @VoSceneRoot VoSceneRoot.tutorial == true")

    r.begin("the drop onto the meadow")
    r("wait 4")
    r.settle(8)
    r.expect_near(r.position("_points/spawning"), 3.0, "landed by the spawn point")

    r.begin("walk through the walking and looking zones")
    r.walk_to(plus(r.position("walk"), dz=1.5))
    r.walk_to(r.position("look"))

    r.begin("look round for the bridge")
    r.hold("camera", 0.8, 0)
    r.frames(40)
    r.release("camera")
    bridge = r.position("bridge1")
    r.walk_to(plus(bridge, dx=-3.6), within=0.6)
    r.walk_to(plus(bridge, dx=3.6), within=0.6)

    r.begin("past the checkpoint to the dock's end")
    r.walk_to(r.position("checkpoint_1"), within=0.6)
    flag = r.position("checkpoint_1/point")
    r(f"until 1 _points/spawning .position == [{flag[0]}, {flag[1]}, {flag[2]}]")
    dock_a = r.position("dockA")
    r.walk_to(plus(dock_a, dx=-0.6), within=0.4)

    # From here on a slip can cost a fall and a drop back at the checkpoint: each turn looks where
    # the climber is and plays the leg that starts there.
    level = Summit(r)
    for turn in range(10):
        leg = level.next_leg()
        try:
            if leg():
                return
        except LegFailed as failed:
            print(f"  retrying after: {failed}", file=sys.stderr)
            r.hold("move", 0, 0)
            level.recover()
    raise LegFailed(f"{r.leg}: no way to the exit after ten legs (at {r.actor()})")


class Summit:
    """The second half of the tutorial: the gap, the gate, the bridge, the wall and the exit."""

    def __init__(self, r):
        self.r = r
        self.dock_a = r.position("dockA")
        self.dock_b = r.position("dockB")
        self.handle = r.position("gateGear/handle")
        self.gate_z = r.position("gateGear")[2]
        self.bridge = r.position("bridge2")
        wall = r.position("wall")
        self.wall = wall
        self.front = [wall[0], 0, wall[2] - 3.5]  # the wall is 7 m deep, centred on its position
        self.top = r(f"ray {wall[0]} 10 {wall[2]} 0 -1 0 20")["point"][1]

    def recover(self):
        """Hands off the controls until the climber stands again, wherever: back on the ground it
        slipped to, or dropped in at the checkpoint after a fall out of the level."""
        release_hands(self.r)
        for _ in range(30):
            self.r("wait 1")
            if self.r.state() == "idle":
                return

    def next_leg(self):
        x, y, z = self.r.actor()
        if y > self.top - 0.15 and z > self.front[2]:
            return self.exit
        if z > self.bridge[2]:
            return self.climb
        if z > self.gate_z + 0.4:
            return self.cross
        if x > self.dock_b[0] - 1.2:
            return self.gate
        return self.jump

    def jump(self):
        r = self.r
        r.begin("jump the gap")
        r.walk_to(plus(self.dock_a, dx=-0.6), within=0.4)
        far = plus(self.dock_b, dx=1.0)
        edge_x = self.dock_a[0] + 1.2  # the dock is 2.4 m long, centred on its position
        for _ in range(60):
            sx, sy, _ = r.stick_toward(far)
            r.hold("move", sx, sy)
            r.frames(2)
            if r.actor()[0] > edge_x - 0.55:
                break
        r.tap("jumpA")
        for _ in range(40):
            sx, sy, _ = r.stick_toward(far)
            r.hold("move", sx, sy)
            r.frames(3)
        r.hold("move", 0, 0)
        r.settle(6)
        here = r.actor()
        if here[0] < self.dock_b[0] - 1.0 or here[1] < -0.5:
            raise LegFailed(f"{r.leg}: the climber did not land on the far dock (at {here})")

    def gate(self):
        r = self.r
        r.begin("grab the handle: the gate opens")
        if r("get gateGear Quel.Gear.GearTrigger.values") != [1]:
            r.walk_to(plus(self.handle, dx=0.2, dz=-1.6), within=0.3)
            r.walk_to(plus(self.handle, dx=0.2, dz=-0.45), within=0.15)
            r.settle(3)
            r.hold("leftHand")
            r("until 3 actor/leftHand VoHand.grabCollider != null")
            r("until 3 gateGear Quel.Gear.GearTrigger.values == [1]")
            r.frames(30)
            r.release("leftHand")
            r("wait 1.5")
        r.walk_to(plus(self.bridge, dz=-2.4), within=0.4)

    def cross(self):
        r = self.r
        r.begin("over the second bridge")
        r.walk_to(plus(self.bridge, dz=-2.4), within=0.4)
        r.walk_to(plus(self.bridge, dz=3.4), within=0.5)

    def climb(self):
        r = self.r
        r.begin("climb the wall")
        r.walk_to(plus(self.front, dz=-1.5), within=0.3)
        r.walk_to(plus(self.front, dz=-0.4), within=0.1)
        r.settle(3)
        hold_hands(r, 0, 0, 40)
        hold_hands(r, 0, -1, 160)
        release_hands(r)
        r.frames(60)
        r.settle(6)

    def exit(self):
        r = self.r
        r.begin("into the exit")
        r.settle(6)
        if r.actor()[1] < self.top - 0.15:
            raise LegFailed(f"{r.leg}: slipped back off the wall (at {r.actor()})")
        # off the wall's edge slowly: the climber comes up on it with its heels over the drop
        r.walk_to(plus(self.front, dz=1.5), within=0.3, strength=0.35)
        r.walk_to(r.position("exit"), within=0.4)
        r("until 5 @VoApp VoApp.inTransition == true")
        r.release("move")
        return True


if __name__ == "__main__":
    run(tutorial, sys.argv)
