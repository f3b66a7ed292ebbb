"""What the routes of the loop levels share: a runner driven one command a line, and the moves a
player makes with the on-screen controls (walk toward a point as the camera sees it, jump a gap at
its edge, reach and pull up onto a ledge, grab a handle).

A route imports this module, starts `Runner(sys.argv)` and plays its level with fingers only once
the level is loaded; each leg ends in `expect_near` or `expect`, and a failed leg exits non-zero
naming it.
"""

import json
import math
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

MOVE = "view_input/move"
JUMP = "view_input/jumpA"
LEFT = "view_input/leftHand"
RIGHT = "view_input/rightHand"
ACTOR = "mainActor/actor"


class LegFailed(Exception):
    pass


class Runner:
    """The runner named by the first argument (build/playtest when none), with `--fps N` passed on."""

    def __init__(self, argv):
        args = list(argv[1:])
        self.exe = os.path.join(ROOT, "build", "playtest")
        if args and not args[0].startswith("--"):
            self.exe = args.pop(0)
        self.args = args
        self.fps = 60
        if "--fps" in args:
            self.fps = int(args[args.index("--fps") + 1])
        self.proc = None
        self.leg = "start"
        self.trace = os.environ.get("ROUTE_TRACE") == "1"

    def start_level(self, index):
        """Starts the game at its first screen, opens level `index` from the menu (as the menu's test
        button does, once the menu has faded in) and waits for the climber's drop onto the spawn
        island."""
        self.proc = subprocess.Popen([self.exe] + self.args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, bufsize=1)
        self.wait(1)
        self.send("tap _next")
        self.frames(1)
        self.send("until 5 menu UIPanel.fading == false")
        self.send(f"call @VoMenuPanel VoMenuPanel.testLoadScene {index}")
        self.send("until 10 @VoApp VoApp.gaming == true")
        self.send(f"until 10 @VoApp VoApp.curSceneIndex == {index}")
        self.send("until 10 @VoSceneRoot .active == true")
        self.wait(3)
        self.send(f"until 8 {ACTOR} VoActor.curStateName == \"idle\"")
        self.wait(1)
        self.send("stats")

    def finish(self):
        """The last leg: the exit has been taken."""
        self.leg = "the exit"
        self.send("until 5 @VoApp VoApp.inTransition == true")
        seconds = self.send("stats")["frames"] / self.fps
        print(f"the exit taken {seconds:.1f} s after the drop", file=sys.stderr)
        if seconds > 108:
            raise LegFailed(f"{seconds:.1f} s is more than 90 % of the level's 120 s")

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if not answer:
            raise LegFailed(f"the runner stopped at: {line}")
        reply = json.loads(answer)
        if self.trace:
            print(f"> {line}\n< {answer.strip()[:300]}", file=sys.stderr)
        if not reply.get("ok"):
            raise LegFailed(f"{line}: {reply.get('error')}")
        return reply.get("value")

    def close(self):
        if not self.proc:
            return
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        self.proc.wait()

    # --- looking ---

    def pos(self, obj=ACTOR):
        return self.send(f"get {obj} .position")

    def state(self):
        return self.send(f"get {ACTOR} VoActor.curStateName")

    def camera_yaw(self):
        """The main camera's heading (the camera that hears), in radians."""
        return math.radians(self.send("get @AudioListener .angles")[1])

    # --- fingers ---

    def frames(self, n):
        self.send(f"frames {max(1, int(n))}")

    def wait(self, seconds):
        self.send(f"wait {seconds}")

    def stick_toward(self, dx, dz, speed=1.0):
        """The move stick's vector that walks along the world direction (dx, dz) as the camera sees it."""
        yaw = self.camera_yaw()
        length = math.hypot(dx, dz) or 1.0
        dx, dz = dx / length, dz / length
        sx = dx * math.cos(yaw) - dz * math.sin(yaw)
        sy = dx * math.sin(yaw) + dz * math.cos(yaw)
        return sx * speed, sy * speed

    def ground_ahead(self, p, dx, dz, ahead):
        """Whether there is ground `ahead` metres before the climber's feet along (dx, dz)."""
        length = math.hypot(dx, dz) or 1.0
        x, z = p[0] + dx / length * ahead, p[2] + dz / length * ahead
        hit = self.send(f"ray {x:.3f} {p[1] + 1.0:.3f} {z:.3f} 0 -1 0 1.6")
        return hit is not None

    def walk_to(self, target, within=0.35, timeout=12.0, speed=1.0, jump_at=None, jump_edge=None):
        """Holds the move stick toward `target` (x, z) until the climber is within `within` metres of
        it; with `jump_at`, presses jump once the climber is that close to the target, and with
        `jump_edge`, once the ground ends that many metres ahead."""
        self.send(f"hold {MOVE}")
        self.frames(1)
        steps = int(timeout * self.fps / 2)
        jumped = False
        for step in range(steps):
            p = self.pos()
            dx, dz = target[0] - p[0], target[1] - p[2]
            d = math.hypot(dx, dz)
            if d < within:
                break
            edge = jump_edge is not None and jumped is False and not self.ground_ahead(p, dx, dz, jump_edge)
            if jumped is False and (edge or (jump_at is not None and d < jump_at)):
                self.send(f"hold {JUMP}")
                jumped = True
            # ease off near the target, as a player does: the climber runs on for a while
            # and set off gently, turning first: a sudden full stick sideways trips it
            ease = speed if jump_edge is not None or jump_at is not None else min(speed, max(0.3, d / 2.5))
            ease = min(ease, 0.25 + 1.2 * step * 2 / self.fps)
            sx, sy = self.stick_toward(dx, dz, ease)
            self.send(f"hold {MOVE} {sx:.4f} {sy:.4f}")
            self.frames(2)
            if jumped is True:
                self.send(f"release {JUMP}")
                jumped = None
        self.send(f"release {MOVE}")
        self.frames(1)
        return self.pos()

    def approach(self, target, face, within=0.06, timeout=4.0, back_off=False):
        """Walks slowly to `target` (x, z) and stops there facing `face` (x, z): where a climb
        starts, half a metre from a wall. With `back_off`, a climber already at the wall first walks
        a metre back from the target, so that it comes to it facing the wall."""
        length = math.hypot(face[0], face[1]) or 1.0
        fx, fz = face[0] / length, face[1] / length
        p = self.pos()
        if back_off and (p[0] - target[0]) * fx + (p[2] - target[1]) * fz > -0.6:
            self.walk_to((target[0] - fx * 1.0, target[1] - fz * 1.0), within=0.2, timeout=timeout, speed=0.4)
        self.walk_to(target, within=0.25, timeout=timeout, speed=0.35)
        self.walk_to(target, within=within, timeout=timeout, speed=0.15)
        self.send(f"hold {MOVE}")
        self.frames(1)
        sx, sy = self.stick_toward(fx, fz, 0.08)
        self.send(f"hold {MOVE} {sx:.4f} {sy:.4f}")
        self.frames(3)
        self.send(f"release {MOVE}")
        self.wait(0.6)
        if self.trace:
            print(f"at the foot {self.pos()}", file=sys.stderr)

    def climb(self, face, aim=0.0, reach=0.6, pull=1.6, push=0.8):
        """Both hands reach out and grab what is before them and pull down for `pull` seconds, over
        the ledge; then they let go and the move stick pushes along `face` (x, z) for `push`."""
        self.send(f"hold {LEFT} 0 {aim}")
        self.send(f"hold {RIGHT} 0 {aim}")
        self.wait(reach)
        held = (self.send(f"get {ACTOR}/leftHand VoHand.grabCollider"),
                self.send(f"get {ACTOR}/rightHand VoHand.grabCollider"))
        self.send(f"hold {LEFT} 0 -1")
        self.send(f"hold {RIGHT} 0 -1")
        self.wait(pull)
        self.send(f"release {LEFT}")
        self.send(f"release {RIGHT}")
        self.send(f"hold {MOVE}")
        self.frames(1)
        sx, sy = self.stick_toward(face[0], face[1], 1.0)
        self.send(f"hold {MOVE} {sx:.4f} {sy:.4f}")
        self.wait(push)
        self.send(f"release {MOVE}")
        self.wait(0.5)
        return held

    def climb_onto(self, start, face, top, what, pulls=(1.6, 1.2, 2.0, 1.4, 1.8, 1.6)):
        """Climbs the ledge whose foot is at `start` (x, z), facing `face`, onto its top at height
        `top`, and walks on to 2 m past the foot; while the climber slides back it walks to the foot
        again and pulls for a different time."""
        on = (start[0] + face[0] * 2.0, start[1] + face[1] * 2.0)
        for attempt, pull in enumerate(pulls):
            self.approach(start, face, back_off=attempt > 0)
            self.climb(face, pull=pull)
            self.recover()
            self.walk_to(on, within=0.3, timeout=2.5, speed=0.6)
            self.wait(1.0)
            p = self.pos()
            if self.trace:
                print(f"climbed with a pull of {pull} s to {p}", file=sys.stderr)
            if p[1] > top - 0.1 and math.hypot(p[0] - on[0], p[2] - on[1]) < 0.6:
                return p
            self.recover()
        raise LegFailed(f"{what}: still below the ledge's top {top} after {len(pulls)} climbs, at {self.pos()}")

    def wait_until_moved(self, obj, start, distance, what, timeout=4.0):
        """Waits until the object at `obj` is `distance` metres from `start` (a door sliding open)."""
        for _ in range(int(timeout / 0.25)):
            if math.dist(self.pos(obj), start) >= distance - 0.05:
                return
            self.wait(0.25)
        raise LegFailed(f"{what}: {obj} is at {self.pos(obj)}, not {distance} m from {start}")

    def settle(self, seconds=0.6, timeout=6.0):
        """Waits for the climber to stand (idle) again; the leg's `expect_near` then says whether it
        stands where it should."""
        self.recover(timeout)
        self.wait(seconds)

    def recover(self, timeout=8.0):
        """Gives a climber that fell over the time to get up again; no failure if it lies on."""
        for _ in range(int(timeout / 0.25)):
            if self.state() == "idle":
                return
            self.wait(0.25)

    def expect_near(self, target, tol, what):
        """Ends a leg: the climber within `tol` metres of `target` (x, y, z; y None for any height)."""
        p = self.pos()
        d = [p[0] - target[0], 0.0 if target[1] is None else p[1] - target[1], p[2] - target[2]]
        dist = math.sqrt(sum(v * v for v in d))
        if dist > tol:
            raise LegFailed(f"{what}: the climber is at {[round(v, 2) for v in p]}, not within {tol} m of {target}")
        self.send(f"expect {ACTOR} .active == true")
        return p


def run(route, argv):
    """Runs `route(runner)` and exits 0, or 1 naming the leg that failed."""
    runner = Runner(argv)
    try:
        route(runner)
    except LegFailed as failure:
        print(f"route failed in leg \"{runner.leg}\": {failure}", file=sys.stderr)
        runner.close()
        sys.exit(1)
    runner.close()


def start_scene(runner, scene):
    """Starts the runner booted straight into `scene` (a test ground that holds the application
    object, the climber and the in-game controls) and waits for the climber to stand."""
    runner.proc = subprocess.Popen([runner.exe, "--boot", scene] + runner.args, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, text=True, bufsize=1)
    runner.wait(1)
    runner.send(f"until 8 {ACTOR} VoActor.curStateName == \"idle\"")


def watch_states(runner, seconds, step=2):
    """The climber's states over the next `seconds`, looked at every `step` frames, without repeats."""
    seen = []
    for _ in range(max(1, int(seconds * runner.fps / step))):
        runner.frames(step)
        name = runner.state()
        if not seen or seen[-1] != name:
            seen.append(name)
    return seen
