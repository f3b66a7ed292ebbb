#!/usr/bin/env python3
"""Films the tutorial's showcase videos: the climber on its test ground walks, looks around, jumps,
grabs and climbs, driven through its handlers frame by frame as the on-screen controls drive them;
the runner shoots every few frames and make_gif.py turns each row of shots into a looping GIF under
assets/resources/level/video/ (NAME.gif.bytes, a raw resource that GIF playback reads).

    python3 tools/pictures/make_videos.py [--playtest build/playtest] [--only NAME]
"""

import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
GROUND = os.path.join(ROOT, "tests", "playtest", "scenes", "climber.json")
OUT = os.path.join(ROOT, "assets", "resources", "level", "video")
EVERY = 4  # frames between two shots: 15 pictures a second at 60 frames a second


class Film:
    def __init__(self, shots):
        self.lines = ["call mainActor/actor VoActor.initThirdCamera"]
        self.shots = shots
        self.count = 0
        self.frame = 0

    def cmd(self, line):
        self.lines.append(line)

    def frames(self, n, each=(), shoot=True):
        """n frames; the calls in `each` before every one of them, a shot every EVERY frames."""
        for _ in range(n):
            for line in each:
                self.cmd(line)
            self.cmd("frames 1")
            self.frame += 1
            if shoot and self.frame % EVERY == 0:
                self.cmd(f"shot {os.path.join(self.shots, f'{self.count:03d}.png')}")
                self.count += 1

    def place(self, x, y, z, face=(0, 0, 1)):
        self.cmd(f"call mainActor/actor VoActor.teleport [{x}, {y}, {z}]")
        self.cmd(f"call states/move Quel.Actor.Move.setFaceDirection [{face[0]}, {face[1]}, {face[2]}]")
        self.frames(120, shoot=False)


MOVE = "call states/move VoMoveInputHandler.onDirection [{}, {}]"
LOOK = "call actor/camera VoFPSCameraInputHandler.onDirection [{}, {}]"
LEFT = "call leftHand VoHand.onDirection [{}, {}]"
RIGHT = "call rightHand VoHand.onDirection [{}, {}]"


def walk(f):
    f.place(8, 0, -9)
    f.cmd("call states/move VoMoveInputHandler.onBegin")
    f.frames(50, [MOVE.format(0, 1)])
    f.frames(30, [MOVE.format(0.8, 0.6)])
    f.cmd("call states/move VoMoveInputHandler.onEnd [0, 0]")
    f.frames(16)


def look(f):
    f.place(8, 0, -6)
    f.frames(8)
    f.cmd("call actor/camera VoFPSCameraInputHandler.onBegin")
    f.frames(40, [LOOK.format(1, 0)])
    f.frames(40, [LOOK.format(-1, 0.3)])
    f.cmd("call actor/camera VoFPSCameraInputHandler.onEnd [0, 0]")
    f.frames(8)


def jump(f):
    f.place(8, 0, -9)
    f.cmd("call states/move VoMoveInputHandler.onBegin")
    f.frames(24, [MOVE.format(0, 1)])
    f.cmd("call states/jump VoJump.onDown [0, 0]")
    f.frames(3, [MOVE.format(0, 1)])
    f.cmd("call states/jump VoJump.onUp [0, 0]")
    f.frames(50, [MOVE.format(0, 1)])
    f.cmd("call states/move VoMoveInputHandler.onEnd [0, 0]")
    f.frames(20)


def grab(f):
    f.place(-3, 0, 1.95)
    f.frames(8)
    f.cmd("call leftHand VoHand.onBegin")
    f.frames(40, [LEFT.format(0, 0)])
    f.cmd("call rightHand VoHand.onBegin")
    f.frames(40, [LEFT.format(0, 0), RIGHT.format(0, 0)])
    f.cmd("call leftHand VoHand.onEnd [0, 0]")
    f.cmd("call rightHand VoHand.onEnd [0, 0]")
    f.frames(20)


def climb(f):
    f.place(-3, 0, 1.95)
    f.cmd("call leftHand VoHand.onBegin")
    f.cmd("call rightHand VoHand.onBegin")
    f.frames(36, [LEFT.format(0, 0), RIGHT.format(0, 0)])
    f.frames(100, [LEFT.format(0, -1), RIGHT.format(0, -1)])
    f.cmd("call leftHand VoHand.onEnd [0, 0]")
    f.cmd("call rightHand VoHand.onEnd [0, 0]")
    f.frames(40)


FILMS = {"walk": walk, "look": look, "jump": jump, "grab": grab, "climb": climb}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--playtest", default=os.path.join(ROOT, "build", "playtest"))
    parser.add_argument("--only")
    args = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)
    for name, film in FILMS.items():
        if args.only and name != args.only:
            continue
        with tempfile.TemporaryDirectory() as shots:
            f = Film(shots)
            film(f)
            script = os.path.join(shots, "film.play")
            with open(script, "w") as out:
                out.write("\n".join(f.lines) + "\n")
            subprocess.run([args.playtest, "--size", "384x216", "--boot", GROUND, script], check=True,
                           stdout=subprocess.DEVNULL)
            pictures = sorted(p for p in os.listdir(shots) if p.endswith(".png"))
            subprocess.run([sys.executable, os.path.join(HERE, "make_gif.py"), "--out",
                            os.path.join(OUT, f"{name}.gif.bytes"), "--width", "192", "--delay", str(EVERY * 100 // 60)]
                           + [os.path.join(shots, p) for p in pictures], check=True)


if __name__ == "__main__":
    main()
