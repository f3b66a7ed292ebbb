#!/usr/bin/env python3
"""Measures what the climber can just manage, for the table in docs/levels.md ("What the climber can
do").

    python3 tools/climber/measure.py [--playtest build/playtest] [--fps 30,60,144] [--only NAME,...]
    python3 tools/climber/measure.py --check docs/levels.md     (what ctest runs)

Each ability is tried on a small probe scene of its own (written to a temporary folder: a floor, one
obstacle, the climber and the camera rig placed from their templates) by driving the climber's stick
and button handlers once a frame in the runner, as the on-screen controls do. A size is searched for
each ability (largest gap, highest ledge...) and the largest that works at every frame rate is what
the table gives. Re-run it after any change of tuning and update the table with what it prints;
`--check` tries each figure of the table once at each rate and fails when one no longer holds.

Python 3 with its standard library only.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache folder beside the tools
sys.path.insert(0, os.path.dirname(__file__))
from climber import solid  # noqa: E402

VERBOSE = "--verbose" in sys.argv
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
STONE = [0.62, 0.58, 0.55, 1]


class Failure(Exception):
    pass


class Runner:
    """One runner process on a probe scene: a command a line, one answer a line."""

    def __init__(self, playtest, scene, fps, home):
        self.fps = fps
        self.proc = subprocess.Popen([playtest, "--fps", str(fps), "--boot", scene, "--home", home],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def __call__(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if not answer:
            raise Failure("the runner stopped at: " + line)
        answer = json.loads(answer)
        if not answer["ok"]:
            raise Failure(line + ": " + answer["error"])
        return answer.get("value")

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()

    # The climber's controls, as the on-screen sticks and buttons call them.
    def frames_with(self, seconds, calls):
        """`calls` every frame for that long, then one frame."""
        for _ in range(max(1, round(seconds * self.fps))):
            for c in calls:
                self(c)
            self("frames 1")

    def state(self):
        return self("get mainActor/actor VoActor.curStateName")

    def ground(self):
        return self("get mainActor/actor VoActor.groundCollider")

    def held(self):
        return [self("get leftHand VoHand.grabCollider"), self("get rightHand VoHand.grabCollider")]

    def position(self, path="mainActor/actor"):
        return self("get %s .position" % path)

    def holds_top(self, name, height):
        """Whether a hand holds `name` within a grab radius of its top (a wall is held anywhere)."""
        for hand, point in (("leftHand", GRIP_L), ("rightHand", GRIP_R)):
            if self("get %s VoHand.grabCollider" % hand) == name and self.position(point)[1] > height - 0.2:
                return True
        return False


def move(x, y):
    return "call states/move VoMoveInputHandler.onDirection [%s, %s]" % (x, y)


def hands(x, y):
    return ["call leftHand VoHand.onDirection [%s, %s]" % (x, y),
            "call rightHand VoHand.onDirection [%s, %s]" % (x, y)]


BEGIN_HANDS = ["call leftHand VoHand.onBegin", "call rightHand VoHand.onBegin"]
END_HANDS = ["call leftHand VoHand.onEnd [0, 0]", "call rightHand VoHand.onEnd [0, 0]"]


def probe_scene(parts):
    """The climber at the origin facing +z on a wide floor, with `parts` beside it."""
    config = {"name": "config", "components": [{"type": "Quel.QuelConfig"}]}
    level = {"name": "level", "children": parts}
    return {"objects": [config, {"template": "camera/rig", "name": "cameraRig"}, level,
                        {"template": "climber/climber", "name": "mainActor"}]}


HIPS = "mainActor/actorRagrig/Hips"
GRIP_L, GRIP_R = "mainActor/actorRagrig/LForearm/target", "mainActor/actorRagrig/RForearm/target"
FLOOR = solid("floor", (0, -0.5, 0), (60, 1, 60), [0.44, 0.7, 0.34, 1])


def ledge(height, face, depth=1.0):
    """A block 2 m wide and `depth` deep whose top is at `height` and whose near face is at z = `face`."""
    return solid("ledge", (0, height / 2, face + depth / 2), (2, height, depth), STONE)


class Probe:
    def __init__(self, args, workdir):
        self.args = args
        self.workdir = workdir
        self.count = 0

    def run(self, parts, fps, body):
        """Writes the scene, starts a runner on it, settles the climber and runs `body(runner)`."""
        self.count += 1
        scene = os.path.join(self.workdir, "probe%d.json" % self.count)
        with open(scene, "w") as f:
            json.dump(probe_scene(parts), f)
        home = os.path.join(self.workdir, "home%d" % self.count)
        os.makedirs(home)
        r = Runner(self.args.playtest, scene, fps, home)
        try:
            r("call mainActor/actor VoActor.initThirdCamera")
            r("wait 2")
            return body(r)
        except Failure as e:
            if self.args.verbose:
                print("  failed: %s" % e, file=sys.stderr)
            return None
        finally:
            r.close()


# ---- the abilities ---------------------------------------------------------------------------------

def walking_speed(p, fps):
    """Metres a second over ground, at full stick, from the second second to the fifth."""
    def body(r):
        r("call states/move VoMoveInputHandler.onBegin")
        r.frames_with(1.0, [move(0, 1)])
        a = r.position(HIPS)
        r.frames_with(4.0, [move(0, 1)])
        b = r.position(HIPS)
        return ((b[0] - a[0]) ** 2 + (b[2] - a[2]) ** 2) ** 0.5 / 4.0
    return p.run([FLOOR], fps, body)


def grabs_standing(p, fps, height):
    """Standing at the foot of a wall, both hands reach up and forward: does one hold its top?"""
    for face, aim in ((0.45, 1.0), (0.45, 0.5), (0.6, 1.0), (0.6, 0.5), (0.55, 0.0)):
        def body(r):
            for c in BEGIN_HANDS:
                r(c)
            r.frames_with(1.2, hands(0, aim))
            return r.holds_top("level/ledge", height)
        if p.run([FLOOR, ledge(height, face)], fps, body):
            return True
    return False


def grabs_jumping(p, fps, height):
    """A standing jump at the foot of a wall, both hands reaching up from the jump or a little after
    it (a hand in the air holds the first thing it touches): does one catch its top?"""
    for face, aim, delay in ((0.45, 1.0, 0.0), (0.45, 1.0, 0.2), (0.6, 1.0, 0.2), (0.45, 0.5, 0.1),
                             (0.6, 0.5, 0.3)):
        def body(r):
            r("call states/jump VoJump.onDown [0, 0]")
            r("frames 3")
            r("call states/jump VoJump.onUp [0, 0]")
            if delay:
                r("wait %s" % delay)
            for c in BEGIN_HANDS:
                r(c)
            r.frames_with(1.2, hands(0, aim))
            return r.holds_top("level/ledge", height)
        if p.run([FLOOR, ledge(height, face)], fps, body):
            return True
    return False


def climbs_onto(p, fps, height):
    """Both hands on the top of a wall, pulled down to climb, let go, and a step forward: does the
    climber end standing on top?"""
    for face, aim in ((0.55, 0.0), (0.45, 0.5), (0.45, 1.0), (0.6, 1.0)):
        def body(r):
            r("call states/move Quel.Actor.Move.setFaceDirection [0, 0, 1]")
            for c in BEGIN_HANDS:
                r(c)
            r.frames_with(1.0, hands(0, aim))
            if r.held() != ["level/ledge", "level/ledge"]:
                return False
            r.frames_with(1.5, hands(0, -1))
            for c in END_HANDS:
                r(c)
            r("wait 2")
            # a body left lying over the edge walks on to stand up on the top
            r("call states/move VoMoveInputHandler.onBegin")
            r.frames_with(0.6, [move(0, 1)])
            r("call states/move VoMoveInputHandler.onEnd [0, 0]")
            r("wait 1.5")
            if VERBOSE:
                print("  climb %.2f at %d fps: ground %s, root %.2f, hips %.2f" % (
                    height, r.fps, r.ground(), r.position()[1], r.position(HIPS)[1]), file=sys.stderr)
            return r.ground() == "level/ledge" and r.position(HIPS)[1] > height + 0.45
        if p.run([FLOOR, ledge(height, face, depth=4.0)], fps, body):
            return True
    return False


def jumps_gap(p, fps, width):
    """A running jump from the edge of one platform: does the climber land on the far one, `width`
    metres away across a 3 m deep pit?"""
    near = solid("near", (0, -1.5, -10), (4, 3, 20), STONE)
    far = solid("far", (0, -1.5, width + 10), (4, 3, 20), STONE)
    pit = solid("pit", (0, -3.5, 0), (30, 1, 60), [0.3, 0.3, 0.3, 1])
    for takeoff in (0.25, 0.45, 0.65):
        def body(r):
            r("call mainActor/actor VoActor.teleport [0, 0, -6]")
            r("wait 1.5")
            r("call states/move VoMoveInputHandler.onBegin")
            for _ in range(round(6 * r.fps)):
                r(move(0, 1))
                r("frames 1")
                if r.position()[2] >= -takeoff:
                    break
            else:
                return False
            r(move(0, 1))
            r("call states/jump VoJump.onDown [0, 0]")
            r.frames_with(3 / r.fps, [move(0, 1)])
            r("call states/jump VoJump.onUp [0, 0]")
            # the stick stays forward until the first ground after the jump, and the landing counts
            for _ in range(round(2.5 * r.fps)):
                r(move(0, 1))
                r("frames 1")
                if r.ground() is not None:
                    break
            r("call states/move VoMoveInputHandler.onEnd [0, 0]")
            return r.ground() == "level/far"
        if p.run([near, far, pit], fps, body):
            return True
    return False


def swing_reach(p, fps):
    """From a standing jump off a knee-high plinth the climber catches a bar with both hands, steps
    off, pumps the swing with the move stick (pushed the way the hips move) and lets go as the hips
    swing forward under the bar: the farthest landing beyond the bar along the way, in metres (the
    pumping time and the moment of letting go are searched)."""
    bar_z, bar_y = 0.0, 2.25
    parts = [FLOOR, solid("plinth", (0, 0.3, bar_z - 0.85), (2, 0.6, 1), STONE),
             solid("postL", (-1.1, 1.15, bar_z), (0.12, 2.3, 0.12), STONE),
             solid("postR", (1.1, 1.15, bar_z), (0.12, 2.3, 0.12), STONE),
             solid("bar", (0, bar_y, bar_z), (2.3, 0.07, 0.07), [0.5, 0.5, 0.55, 1])]
    best = None
    for pump in (0.0, 1.5, 3.0):
        for late in (0.0, 0.15, 0.3):
            def body(r):
                r("call mainActor/actor VoActor.teleport [0, 0.6, %s]" % (bar_z - 0.55))
                r("wait 2")
                r("call states/jump VoJump.onDown [0, 0]")
                r("frames 3")
                r("call states/jump VoJump.onUp [0, 0]")
                for c in BEGIN_HANDS:
                    r(c)
                for _ in range(round(0.5 * r.fps)):
                    for c in hands(0, 0):
                        r(c)
                    r("frames 1")
                    if "level/bar" in r.held():
                        break
                else:
                    return None
                # step off the plinth and swing out on the bar
                r("call states/move VoMoveInputHandler.onBegin")
                r.frames_with(0.5, hands(0, 0) + [move(0, 1)])
                for _ in range(round(pump * r.fps)):
                    vz = r("get %s engine.RigidBody.velocity" % HIPS)[2]
                    for c in hands(0, 0) + [move(0, 1 if vz >= 0 else -1)]:
                        r(c)
                    r("frames 1")
                r("call states/move VoMoveInputHandler.onEnd [0, 0]")
                # wait for the hips to pass under the bar going forward, then a little longer
                for _ in range(round(3 * r.fps)):
                    for c in hands(0, 0):
                        r(c)
                    r("frames 1")
                    hz = r.position(HIPS)[2]
                    if hz > bar_z and r("get %s engine.RigidBody.velocity" % HIPS)[2] > 0:
                        break
                else:
                    return None
                r.frames_with(late, hands(0, 0))
                if "level/bar" not in r.held():
                    return None
                for c in END_HANDS:
                    r(c)
                for _ in range(round(3 * r.fps)):
                    r("frames 1")
                    if r.ground() == "level/floor":
                        return r.position()[2] - bar_z
                return None
            d = p.run(parts, fps, body)
            if d is not None and (best is None or d > best):
                best = d
    return best


def highest(p, fps, test, low, high, step):
    """The largest size from `low` in steps of `step` up to `high` for which `test` holds, with every
    smaller one holding too; None when even `low` fails."""
    best = None
    size = low
    while size <= high + 1e-9:
        if not test(p, fps, round(size, 3)):
            break
        best = round(size, 3)
        size += step
    return best


# key, the table's label, the measure, and the check that a table figure still holds at one rate
ABILITIES = [
    ("walk", "Walking speed (m/s)", lambda p, fps: walking_speed(p, fps),
     lambda p, fps, v: (walking_speed(p, fps) or 0.0) >= 0.95 * v),
    ("gap", "Widest gap jumped, running, level to level (m)",
     lambda p, fps: highest(p, fps, jumps_gap, 1.0, 8.0, 0.25), jumps_gap),
    ("standing", "Highest ledge grabbed from standing (top above the feet, m)",
     lambda p, fps: highest(p, fps, grabs_standing, 1.2, 3.0, 0.1), grabs_standing),
    ("jumping", "Highest ledge grabbed from a standing jump (m)",
     lambda p, fps: highest(p, fps, grabs_jumping, 1.2, 3.5, 0.1), grabs_jumping),
    ("climb", "Highest ledge climbed onto with both hands (m)",
     lambda p, fps: highest(p, fps, climbs_onto, 0.8, 2.5, 0.1), climbs_onto),
    ("swing", "Swing from a bar: landing beyond the bar (m)", lambda p, fps: swing_reach(p, fps),
     lambda p, fps, v: (swing_reach(p, fps) or -1.0) >= v - 0.05),
]


def table_figures(path):
    """The "All rates" figure of each row of the table in the level guide, by label."""
    figures = {}
    labels = {label for _, label, _, _ in ABILITIES}
    with open(path) as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) > 2 and cells[0] in labels and cells[-1] not in ("-", ""):
                figures[cells[0]] = float(cells[-1])
    return figures


def check(p, rates, only, path):
    """Whether every figure of the table still holds at every rate; prints each that does not."""
    figures = table_figures(path)
    failed = 0
    for key, label, _, holds in ABILITIES:
        if (only and key not in only) or label not in figures:
            continue
        for fps in rates:
            if not holds(p, fps, figures[label]):
                print("no longer holds at %d fps: %s %.2f" % (fps, label, figures[label]), flush=True)
                failed += 1
    print("%d figures of %s checked, %d no longer hold" % (len(figures), os.path.basename(path), failed))
    return failed == 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--playtest", default=os.path.join(ROOT, "build", "playtest"))
    ap.add_argument("--fps", default="30,60,144")
    ap.add_argument("--only", default="")
    ap.add_argument("--check", metavar="LEVELS_MD",
                    help="instead of measuring, check that the table's figures still hold")
    ap.add_argument("--verbose", action="store_true")
    args = ap.parse_args()
    rates = [int(f) for f in args.fps.split(",")]
    only = set(filter(None, args.only.split(",")))
    with tempfile.TemporaryDirectory(prefix="climber-measure-") as workdir:
        p = Probe(args, workdir)
        if args.check:
            sys.exit(0 if check(p, rates, only, args.check) else 1)
        print("| Ability | " + " | ".join("%d fps" % f for f in rates) + " | All rates |")
        print("|---|" + "---|" * (len(rates) + 1))
        for key, label, measure, _ in ABILITIES:
            if only and key not in only:
                continue
            values = [measure(p, fps) for fps in rates]
            known = [v for v in values if v is not None]
            common = min(known) if len(known) == len(values) else None
            cell = lambda v: "-" if v is None else "%.2f" % v
            print("| %s | %s | %s |" % (label, " | ".join(cell(v) for v in values), cell(common)), flush=True)


if __name__ == "__main__":
    main()
