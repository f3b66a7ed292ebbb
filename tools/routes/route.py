"""What the routes share: a runner driven one command a line, and legs that decide what the fingers
do from where things are. A route never moves the climber itself: it only holds, moves and lifts
fingers on the on-screen controls, and looks at the world to choose how."""

import json
import math
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class LegFailed(Exception):
    pass


class Runner:
    def __init__(self, argv):
        playtest = argv[1] if len(argv) > 1 else os.path.join(ROOT, "build", "playtest")
        self.proc = subprocess.Popen([playtest] + argv[2:], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, bufsize=1)
        self.leg = "start"
        self.held = set()

    def __call__(self, line):
        """One command; its value, or LegFailed naming the leg."""
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if not answer:
            raise LegFailed(f"{self.leg}: the runner ended at: {line}")
        reply = json.loads(answer)
        if not reply.get("ok"):
            raise LegFailed(f"{self.leg}: {line}: {reply.get('error')}")
        return reply.get("value")

    def close(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
            self.proc.wait()

    # --- fingers ---

    def hold(self, control, x=0.0, y=0.0):
        """A finger on the control (a joystick deflected to the stick vector x, y), until released."""
        self(f"hold view_input/{control} {x:.3f} {y:.3f}")
        self.held.add(control)

    def release(self, control):
        """Lifts the finger, if one is down there."""
        if control in self.held:
            self.held.discard(control)
            self(f"release view_input/{control}")
            self.frames(1)

    def tap(self, control):
        self(f"tap view_input/{control}")

    def frames(self, n):
        """n sixtieths of a second, whatever the runner's frame rate, so legs play alike at any."""
        self(f"wait {n / 60:.6f}")

    # --- looking ---

    def position(self, obj):
        return self(f"get {obj} .position")

    def actor(self):
        return self.position("mainActor/actor")

    def camera_yaw(self):
        """Degrees: the main camera's heading, wherever it is (on its rig or lent to a showcase zone).
        The main camera is the one that hears."""
        return self("get @AudioListener .angles")[1]

    # Of the move stick's travel: the jump button sits on the stick's background just beyond its top,
    # and a thumb that slides onto it jumps.
    MOVE_REACH = 0.8

    def stick_toward(self, target, strength=MOVE_REACH):
        """The move stick's vector that walks the climber toward `target`, as the camera sees it."""
        here = self.actor()
        dx, dz = target[0] - here[0], target[2] - here[2]
        d = math.hypot(dx, dz)
        if d < 1e-6:
            return 0.0, 0.0, 0.0
        dx, dz = dx / d, dz / d
        yaw = math.radians(self.camera_yaw())
        fx, fz = math.sin(yaw), math.cos(yaw)
        rx, rz = math.cos(yaw), -math.sin(yaw)
        return (dx * rx + dz * rz) * strength, (dx * fx + dz * fz) * strength, d

    # --- legs ---

    def begin(self, name):
        """A new leg; with ROUTE_SHOTS=DIR set, a shot of where it starts goes there."""
        self.leg = name
        self.legs = getattr(self, "legs", 0) + 1
        print(f"leg: {name}", file=sys.stderr)
        if os.environ.get("ROUTE_SHOTS"):
            self(f"shot {os.environ['ROUTE_SHOTS']}/leg{self.legs:02d}.png")

    def walk_to(self, target, within=0.5, seconds=20.0, step=4, strength=MOVE_REACH):
        """Walk until the climber is within `within` metres (on the ground plane) of `target`, the
        stick deflected `strength` at most."""
        frames = 0
        while frames < seconds * 60:
            sx, sy, d = self.stick_toward(target, 1.0)
            if d <= within:
                break
            # ease off near the target: the climber runs about 4.5 m/s at full stick
            slow = min(strength, max(0.3, d / 1.5))
            if os.environ.get("ROUTE_TRACE"):
                print(f"  {self.leg}: at {[round(v, 2) for v in self.actor()]} {self.state()} "
                      f"stick {sx * slow:.2f} {sy * slow:.2f}", file=sys.stderr)
            self.hold("move", sx * slow, sy * slow)
            self.frames(step if d > 1.5 else 2)
            frames += step
        # The finger stays down with the stick at rest: a fresh press on the floating move stick can
        # land on the jump button it carries.
        self.hold("move", 0.0, 0.0)
        if frames >= seconds * 60:
            if os.environ.get("ROUTE_SHOTS"):
                self(f"shot {os.environ['ROUTE_SHOTS']}/leg{self.legs:02d}_stuck.png")
            raise LegFailed(f"{self.leg}: did not reach {target} in {seconds} s (at {self.actor()})")

    def state(self):
        return self("get mainActor/actor VoActor.curStateName")

    def settle(self, seconds=5.0):
        """Until the climber stands again."""
        self(f'until {seconds} mainActor/actor VoActor.curStateName == "idle"')

    def expect_near(self, target, within, what):
        here = self.actor()
        d = math.dist([here[0], here[2]], [target[0], target[2]])
        if d > within:
            raise LegFailed(f"{self.leg}: {what}: the climber is at {here}, {d:.2f} m from {target}")


def run(route, argv):
    """Runs route(runner); exits non-zero naming the leg that failed."""
    runner = Runner(argv)
    try:
        route(runner)
    except LegFailed as failed:
        print(f"route failed: {failed}", file=sys.stderr)
        runner.close()
        sys.exit(1)
    runner.close()
    print("route done", file=sys.stderr)
