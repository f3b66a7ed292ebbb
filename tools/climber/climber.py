#!/usr/bin/env python3
"""Writes the climber's skeleton and clips into assets/resources/climber/ from the numbers below.

Run by hand after changing a number (python3 tools/climber/climber.py); its outputs are committed.
The controller file (climber.controller.json) is written by hand.

Frame: metres, y up, x right, z forward (the figure faces +z; its left is -x). Rotations are the
engine's Euler degrees [pitch x, yaw y, roll z], applied roll first and yaw last. Every bone's local
rotation at rest is identity except the upper arms: they hang with their local -x down the arm (a roll
of 90 degrees, less 10 for the small outward lean of the rest pose), so that an arm's bones and bodies
all have -x toward the hand and the forearm's grip point sits at (-0.35, 0, 0).
"""

import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "resources", "climber")

ARM_REST_ROLL = 80.0  # left arm; the right one mirrors it at 180 - 80

# name, parent, local position, rest rotation
BONES = [
    ("Hips", None, (0.0, 0.62, 0.0), (0, 0, 0)),
    ("Spine", "Hips", (0.0, 0.12, 0.0), (0, 0, 0)),
    ("Chest", "Spine", (0.0, 0.16, 0.0), (0, 0, 0)),
    ("Head", "Chest", (0.0, 0.22, 0.0), (0, 0, 0)),
    ("LUpperArm", "Chest", (-0.26, 0.14, 0.0), (0, 0, ARM_REST_ROLL)),
    ("LForearm", "LUpperArm", (-0.22, 0.0, 0.0), (0, 0, 0)),
    ("LHand", "LForearm", (-0.35, 0.0, 0.0), (0, 0, 0)),
    ("RUpperArm", "Chest", (0.26, 0.14, 0.0), (0, 0, 180.0 - ARM_REST_ROLL)),
    ("RForearm", "RUpperArm", (-0.22, 0.0, 0.0), (0, 0, 0)),
    ("RHand", "RForearm", (-0.35, 0.0, 0.0), (0, 0, 0)),
    ("LThigh", "Hips", (-0.10, -0.06, 0.0), (0, 0, 0)),
    ("LShin", "LThigh", (0.0, -0.26, 0.0), (0, 0, 0)),
    ("LFoot", "LShin", (0.0, -0.22, 0.0), (0, 0, 0)),
    ("RThigh", "Hips", (0.10, -0.06, 0.0), (0, 0, 0)),
    ("RShin", "RThigh", (0.0, -0.26, 0.0), (0, 0, 0)),
    ("RFoot", "RShin", (0.0, -0.22, 0.0), (0, 0, 0)),
]


def upper_arm(side, pitch, abduct, twist=0.0):
    """An upper arm raised forward by -pitch (negative is forward and up) and out by `abduct`."""
    if side == "L":
        return [pitch, twist, ARM_REST_ROLL - abduct]
    return [pitch, -twist, 180.0 - ARM_REST_ROLL + abduct]


def forearm(flex):
    """The elbow bent by `flex` degrees: the forearm swings forward from the upper arm."""
    return [0.0, flex, 0.0]


def leg(pitch, roll=0.0, side="L"):
    """A thigh (negative pitch: forward) or a knee (positive pitch: bent back)."""
    return [pitch, 0.0, roll if side == "L" else -roll]


def clip(length, loop, curves):
    return {"length": length, "loop": loop, "curves": curves}


def keys(*pairs):
    return [[round(t, 4), [round(v, 3) for v in rot]] for t, rot in pairs]


def idle():
    """Standing, breathing in over 1.5 s and out over 1.5 s: the chest rises, the arms drift out."""
    out, inn = 0.0, 1.5
    return clip(3.0, True, {
        "Spine": keys((out, [0.5, 0, 0]), (inn, [-1.5, 0, 0])),
        "Chest": keys((out, [1.5, 0, 0]), (inn, [-3.0, 0, 0])),
        "Head": keys((out, [1.5, 0, 0]), (inn, [-1.0, 0, 0])),
        "LUpperArm": keys((out, upper_arm("L", 3, 2)), (inn, upper_arm("L", 1, 6))),
        "RUpperArm": keys((out, upper_arm("R", 3, 2)), (inn, upper_arm("R", 1, 6))),
        "LForearm": keys((out, forearm(12)), (inn, forearm(16))),
        "RForearm": keys((out, forearm(12)), (inn, forearm(16))),
        "LThigh": keys((0, leg(-2, 0, "L"))),
        "RThigh": keys((0, leg(-2, 0, "R"))),
        "LShin": keys((0, leg(4))),
        "RShin": keys((0, leg(4))),
    })


def walk():
    """A brisk trot, one stride of both legs in 0.5 s, arms swinging against the legs."""
    q = 0.125  # a quarter of the cycle
    # Left leg: forward contact, stance, push-off behind, swing.
    thigh = [-32, -6, 24, -12]
    knee = [6, 12, 22, 70]
    arm = [22, 4, -30, 4]  # against the leg on its side
    elbow = [18, 26, 46, 26]

    def cycle(values, shift):
        return [((i * q) % 0.5, values[(i - shift) % 4]) for i in range(4)]

    def sorted_keys(pairs, make):
        return keys(*sorted(((t, make(v)) for t, v in pairs), key=lambda p: p[0]))

    return clip(0.5, True, {
        "Hips": keys((0, [0, 6, 0]), (2 * q, [0, -6, 0])),
        "Spine": keys((0, [3, -4, 0]), (2 * q, [3, 4, 0])),
        "Chest": keys((0, [4, -5, 0]), (2 * q, [4, 5, 0])),
        "Head": keys((0, [-4, 8, 0]), (2 * q, [-4, -8, 0])),
        "LThigh": sorted_keys(cycle(thigh, 0), lambda v: leg(v)),
        "LShin": sorted_keys(cycle(knee, 0), lambda v: leg(v)),
        "RThigh": sorted_keys(cycle(thigh, 2), lambda v: leg(v)),
        "RShin": sorted_keys(cycle(knee, 2), lambda v: leg(v)),
        "LUpperArm": sorted_keys(cycle(arm, 0), lambda v: upper_arm("L", v, 6)),
        "RUpperArm": sorted_keys(cycle(arm, 2), lambda v: upper_arm("R", v, 6)),
        "LForearm": sorted_keys(cycle(elbow, 0), forearm),
        "RForearm": sorted_keys(cycle(elbow, 2), forearm),
    })


def jump():
    """Crouched for the push, tucked tight at the top, legs reaching down again to land."""
    crouch, tuck, hold, land = 0.0, 0.2, 0.45, 0.7
    return clip(land, False, {
        "Spine": keys((crouch, [8, 0, 0]), (tuck, [12, 0, 0]), (hold, [12, 0, 0]), (land, [4, 0, 0])),
        "Chest": keys((crouch, [6, 0, 0]), (tuck, [12, 0, 0]), (hold, [12, 0, 0]), (land, [2, 0, 0])),
        "Head": keys((crouch, [-6, 0, 0]), (tuck, [-14, 0, 0]), (hold, [-14, 0, 0]), (land, [-4, 0, 0])),
        "LThigh": keys((crouch, leg(-30)), (tuck, leg(-78)), (hold, leg(-78)), (land, leg(-22))),
        "RThigh": keys((crouch, leg(-30)), (tuck, leg(-78)), (hold, leg(-78)), (land, leg(-22))),
        "LShin": keys((crouch, leg(45)), (tuck, leg(105)), (hold, leg(105)), (land, leg(28))),
        "RShin": keys((crouch, leg(45)), (tuck, leg(105)), (hold, leg(105)), (land, leg(28))),
        "LUpperArm": keys((crouch, upper_arm("L", 20, 10)), (tuck, upper_arm("L", -105, 25)),
                          (hold, upper_arm("L", -105, 25)), (land, upper_arm("L", -30, 30))),
        "RUpperArm": keys((crouch, upper_arm("R", 20, 10)), (tuck, upper_arm("R", -105, 25)),
                          (hold, upper_arm("R", -105, 25)), (land, upper_arm("R", -30, 30))),
        "LForearm": keys((crouch, forearm(30)), (tuck, forearm(40)), (hold, forearm(40)), (land, forearm(25))),
        "RForearm": keys((crouch, forearm(30)), (tuck, forearm(40)), (hold, forearm(40)), (land, forearm(25))),
    })


def fall():
    """Spread out and loose: arms high and wide, legs apart, everything drifting slowly."""
    a, b = 0.0, 0.8
    return clip(1.6, True, {
        "Spine": keys((a, [-6, 0, 0]), (b, [-3, 0, 0])),
        "Chest": keys((a, [-6, 0, 0]), (b, [-2, 0, 0])),
        "Head": keys((a, [-12, 0, 0]), (b, [-6, 0, 0])),
        "LUpperArm": keys((a, upper_arm("L", -25, 110)), (b, upper_arm("L", -10, 85))),
        "RUpperArm": keys((a, upper_arm("R", -10, 85)), (b, upper_arm("R", -25, 110))),
        "LForearm": keys((a, forearm(25)), (b, forearm(45))),
        "RForearm": keys((a, forearm(45)), (b, forearm(25))),
        "LThigh": keys((a, leg(-25, -14, "L")), (b, leg(-8, -10, "L"))),
        "RThigh": keys((a, leg(-8, -10, "R")), (b, leg(-25, -14, "R"))),
        "LShin": keys((a, leg(35)), (b, leg(15))),
        "RShin": keys((a, leg(15)), (b, leg(35))),
    })


# The body: soft shapes on each bone (and, in the rig, on each body, which shares its bone's frame).
SUIT = [0.96, 0.42, 0.38, 1.0]      # warm coral: stands out on grass, rock, sky, snow and night
SHORTS = [0.78, 0.27, 0.33, 1.0]
SKIN = [1.0, 0.87, 0.73, 1.0]
SHOE = [0.22, 0.24, 0.38, 1.0]
EYE = [0.12, 0.10, 0.16, 1.0]
GLINT = [1.0, 1.0, 1.0, 1.0]
BLUSH = [1.0, 0.62, 0.6, 1.0]


def ball(name, pos, radii, color, rot=None, rings=10, sides=16):
    part = {"name": name, "position": list(pos),
            "components": [{"type": "engine.SoftBall",
                            "fields": {"radii": list(radii), "color": color, "rings": rings, "sides": sides}}]}
    if rot:
        part["rotation"] = list(rot)
    return part


def limb(name, pos, bottom, top, length, color, rot=None):
    """A tapering capsule along the part's y: `bottom` radius at -length/2, `top` at +length/2."""
    part = {"name": name, "position": list(pos),
            "components": [{"type": "engine.SoftCapsule",
                            "fields": {"radius": bottom, "topRadius": top, "length": length, "color": color}}]}
    if rot:
        part["rotation"] = list(rot)
    return part


def body_parts():
    """Part objects per bone name, in that bone's frame."""
    arm_along = [0, 0, 90]  # a capsule's y along the arm bone's x (+y toward the shoulder)
    parts = {
        "Hips": [ball("pelvis", (0, 0.0, 0), (0.175, 0.125, 0.14), SHORTS)],
        "Spine": [ball("belly", (0, 0.06, 0.0), (0.18, 0.155, 0.145), SUIT)],
        "Chest": [ball("chest", (0, 0.09, 0), (0.2, 0.165, 0.15), SUIT),
                  ball("shoulderL", (-0.2, 0.125, 0), (0.085, 0.08, 0.085), SUIT),
                  ball("shoulderR", (0.2, 0.125, 0), (0.085, 0.08, 0.085), SUIT)],
        "Head": [ball("skull", (0, 0.2, 0), (0.205, 0.19, 0.19), SKIN, rings=14, sides=24),
                 ball("eyeL", (-0.072, 0.225, 0.172), (0.03, 0.042, 0.02), EYE, rot=(-8, -22, 0)),
                 ball("eyeR", (0.072, 0.225, 0.172), (0.03, 0.042, 0.02), EYE, rot=(-8, 22, 0)),
                 ball("glintL", (-0.062, 0.24, 0.19), (0.009, 0.011, 0.006), GLINT, rot=(-8, -20, 0), rings=6, sides=8),
                 ball("glintR", (0.082, 0.24, 0.187), (0.009, 0.011, 0.006), GLINT, rot=(-8, 24, 0), rings=6, sides=8),
                 ball("cheekL", (-0.125, 0.155, 0.145), (0.034, 0.022, 0.014), BLUSH, rot=(0, -40, 0)),
                 ball("cheekR", (0.125, 0.155, 0.145), (0.034, 0.022, 0.014), BLUSH, rot=(0, 40, 0)),
                 # A small smile: two short strokes that meet low in the middle.
                 limb("smileL", (-0.016, 0.143, 0.187), 0.009, 0.009, 0.028, EYE, rot=(0, -5, 68)),
                 limb("smileR", (0.016, 0.143, 0.187), 0.009, 0.009, 0.028, EYE, rot=(0, 5, -68))],
        "LThigh": [limb("thigh", (0, -0.125, 0), 0.086, 0.105, 0.23, SHORTS)],
        "RThigh": [limb("thigh", (0, -0.125, 0), 0.086, 0.105, 0.23, SHORTS)],
        "LShin": [limb("shin", (0, -0.105, 0), 0.074, 0.084, 0.19, SUIT)],
        "RShin": [limb("shin", (0, -0.105, 0), 0.074, 0.084, 0.19, SUIT)],
        "LFoot": [ball("shoe", (0, -0.012, 0.05), (0.088, 0.07, 0.14), SHOE)],
        "RFoot": [ball("shoe", (0, -0.012, 0.05), (0.088, 0.07, 0.14), SHOE)],
    }
    for side in "LR":
        parts[side + "UpperArm"] = [limb("upperArm", (-0.11, 0, 0), 0.07, 0.084, 0.19, SUIT, rot=arm_along)]
        parts[side + "Forearm"] = [
            limb("forearm", (-0.1, 0, 0), 0.064, 0.07, 0.17, SUIT, rot=arm_along),
            # A big mitten: long along the arm, flat across the palm (the bone's y), wide forward.
            ball("mitten", (-0.3, 0, 0.0), (0.13, 0.075, 0.115), SKIN),
            ball("thumb", (-0.245, 0, 0.105), (0.052, 0.045, 0.042), SKIN, rot=(0, 30, 0)),
        ]
    return parts


def body():
    """A template whose children are named like bones, each holding that bone's parts."""
    return {"object": {"name": "body", "children": [{"name": bone, "children": parts}
                                                     for bone, parts in body_parts().items()]}}


def skeleton():
    children = {}
    for name, parent, pos, rot in BONES:
        node = {"name": name, "position": list(pos)}
        if any(rot):
            node["rotation"] = list(rot)
        children.setdefault(parent, []).append(node)
    for name, _, _, _ in BONES:
        for siblings in children.values():
            for node in siblings:
                if node["name"] == name and name in children:
                    node["children"] = children[name]
    model = {
        "name": "model",
        "components": [{"type": "engine.Animator", "fields": {"controller": {"resource": "climber/climber"}}}],
        "children": children[None],
    }
    return {"object": model}


# The rig: one body a muscle, in muscle order, each sharing its bone's frame and name. Masses are
# near-equal (every parent and child within 0.8..1.2 of each other) and add up to 60 kg.
# muscle: (name, group, mass kg, colliders, joint, max torque N m)
def capsule(center, radius, height, direction):
    return {"type": "engine.CapsuleCollider",
            "fields": {"center": list(center), "radius": radius, "height": height, "direction": direction}}


def sphere(center, radius):
    return {"type": "engine.SphereCollider", "fields": {"center": list(center), "radius": radius}}


def box(center, size):
    return {"type": "engine.BoxCollider", "fields": {"center": list(center), "size": list(size)}}


def limit(low, high, y, z):
    return {"lowAngularXLimit": {"limit": low}, "highAngularXLimit": {"limit": high},
            "angularYLimit": {"limit": y}, "angularZLimit": {"limit": z}}


SWING = {"motion": ["Limited", "Limited", "Limited"]}
BALL = {"motion": ["Free", "Free", "Free"]}
HINGE = {"motion": ["Limited", "Locked", "Locked"]}

MUSCLES = [
    # name, group, parent, mass, own colliders, extra collider children, joint
    ("Hips", "Hips", None, 5.5, [capsule((0, 0, 0), 0.12, 0.36, 0)], [], None, 250),
    ("Spine", "Spine", "Hips", 5.5, [capsule((0, 0.06, 0), 0.13, 0.36, 0)], [],
     dict(SWING, axis=(1, 0, 0), secondary=(0, 1, 0), **limit(-20, 30, 25, 20)), 250),
    ("Chest", "Spine", "Spine", 5.5, [capsule((0, 0.09, 0), 0.15, 0.46, 0)], [],
     dict(SWING, axis=(1, 0, 0), secondary=(0, 1, 0), **limit(-20, 30, 25, 20)), 250),
    ("Head", "Head", "Chest", 5.0, [sphere((0, 0.2, 0), 0.19)], [],
     dict(SWING, axis=(1, 0, 0), secondary=(0, 1, 0), **limit(-40, 40, 60, 30)), 40),
]
for side in "LR":
    MUSCLES += [
        (side + "UpperArm", "Arm", "Chest", 4.8, [capsule((-0.11, 0, 0), 0.075, 0.31, 0)], [],
         dict(BALL, axis=(1, 0, 0), secondary=(0, 1, 0)), 120),
        # The forearm carries the hand: the elbow is a hinge about the bone's y.
        (side + "Forearm", "Hand", side + "UpperArm", 4.5, [capsule((-0.1, 0, 0), 0.065, 0.26, 0)],
         [("hand", [sphere((-0.3, 0, 0), 0.1)])],
         dict(HINGE, axis=(0, 1, 0), secondary=(1, 0, 0), **limit(-5, 145, 0, 0)), 80),
    ]
for side in "LR":
    MUSCLES += [
        (side + "Thigh", "Leg", "Hips", 5.2, [capsule((0, -0.125, 0), 0.095, 0.42, 1)], [],
         dict(SWING, axis=(1, 0, 0), secondary=(0, 1, 0), **limit(-110, 35, 35, 40)), 250),
        # The lower leg with its foot, its origin at the ankle so that the ground rays start low; the
        # knee, 0.22 above, is a hinge about x.
        (side + "Foot", "Foot", side + "Thigh", 4.8, [capsule((0, 0.11, 0), 0.08, 0.36, 1)],
         [("sole", [box((0, -0.025, 0.05), (0.17, 0.11, 0.27))])],
         dict(HINGE, anchor=(0, 0.22, 0), axis=(1, 0, 0), secondary=(0, 1, 0), **limit(-3, 145, 0, 0)), 200),
    ]

SOLVER_ITERATIONS = 20  # on every joint: they hold the body together


def world_pose():
    """Each bone's world position and rotation (euler) at rest, for placing the bodies."""
    import math

    def euler_q(e):
        x, y, z = (math.radians(a) * 0.5 for a in e)
        qx = (math.sin(x), 0, 0, math.cos(x))
        qy = (0, math.sin(y), 0, math.cos(y))
        qz = (0, 0, math.sin(z), math.cos(z))
        return qmul(qmul(qy, qx), qz)

    def qmul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)

    def rotate(q, v):
        x, y, z, w = q
        p = (v[0], v[1], v[2], 0.0)
        r = qmul(qmul(q, p), (-x, -y, -z, w))
        return r[:3]

    poses = {}
    for name, parent, pos, rot in BONES:
        q = euler_q(rot)
        if parent is None:
            poses[name] = (tuple(pos), q)
        else:
            pp, pq = poses[parent]
            off = rotate(pq, pos)
            poses[name] = (tuple(pp[i] + off[i] for i in range(3)), qmul(pq, q))
    return poses


# Bones with no body of their own: their parts ride on this body (the lower leg's body starts at
# the ankle).
PART_OWNER = {"LShin": "LFoot", "RShin": "RFoot"}


def rig_parts(poses):
    """The body parts of each rig body, in the body's frame."""
    import math

    def inverse(q):
        return (-q[0], -q[1], -q[2], q[3])

    def qmul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)

    def rotate(q, v):
        r = qmul(qmul(q, (v[0], v[1], v[2], 0.0)), inverse(q))
        return r[:3]

    out = {}
    for bone, parts in body_parts().items():
        owner = PART_OWNER.get(bone, bone)
        if owner == bone:
            out.setdefault(owner, []).extend(parts)
            continue
        (bp, bq), (op, oq) = poses[bone], poses[owner]
        offset = rotate(inverse(oq), tuple(bp[i] - op[i] for i in range(3)))
        turn = qmul(inverse(oq), bq)
        if any(abs(c) > 1e-6 for c in turn[:3]):
            raise ValueError("parts only move to a body with the same rest rotation")
        for part in parts:
            moved = dict(part)
            moved["position"] = [round(part["position"][i] + offset[i], 5) for i in range(3)]
            out.setdefault(owner, []).append(moved)
    return out


def rig(prefix):
    """The rig object: its bodies as direct children, the ragdoll on it. `prefix` is the path of the
    rig's parent in the file that holds it, for the references."""
    poses = world_pose()
    parts = rig_parts(poses)
    bodies = []
    muscles = []
    for name, group, parent, mass, colliders, children, joint, torque in MUSCLES:
        pos, q = poses[name]
        components = [{"type": "engine.RigidBody", "fields": {"mass": mass, "sleepThreshold": 0}}] + colliders
        if joint:
            fields = {
                "connectedBody": {"ref": prefix + "/actorRagrig/" + parent},
                "anchor": list(joint.get("anchor", (0, 0, 0))),
                "axis": list(joint["axis"]), "secondaryAxis": list(joint["secondary"]),
                "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
                "angularXMotion": joint["motion"][0], "angularYMotion": joint["motion"][1],
                "angularZMotion": joint["motion"][2],
                "solverIterations": SOLVER_ITERATIONS,
            }
            for key in ("lowAngularXLimit", "highAngularXLimit", "angularYLimit", "angularZLimit"):
                if key in joint:
                    fields[key] = joint[key]
            components.append({"type": "engine.Joint", "fields": fields})
        kids = [{"name": child, "layer": "Ragrig", "components": cs} for child, cs in children]
        kids += parts.get(name, [])
        if name.endswith("Forearm"):
            kids.append({"name": "target", "position": [-0.35, 0, 0]})  # the grip point
        body = {"name": name, "layer": "Ragrig", "position": [round(v, 5) for v in pos],
                "rotation": [round(v, 7) for v in q], "components": components, "children": kids}
        bodies.append(body)
        muscle = {"body": {"ref": prefix + "/actorRagrig/" + name},
                  "target": {"ref": prefix + "/actor/model/" + bone_path(name)},
                  "group": group, "maxTorque": torque}
        if joint:
            muscle["joint"] = {"ref": prefix + "/actorRagrig/" + name, "component": "engine.Joint"}
        muscles.append(muscle)
    return {"name": "actorRagrig", "layer": "Ragrig",
            "components": [{"type": "engine.ActiveRagdoll",
                            "fields": {"targetRoot": {"ref": prefix + "/actor"}, "muscles": muscles}}],
            "children": bodies}


def bone_path(name):
    parents = {bone: parent for bone, parent, _, _ in BONES}
    path = [name]
    while parents[path[-1]]:
        path.append(parents[path[-1]])
    return "/".join(reversed(path))


# The actor's own collider, on "actorIAC" (which does not meet the rig's bodies): a capsule around
# the standing figure, kept 0.35 m off the ground so that it walks over a step and is stopped by a
# wall or a chest-high ledge. Its kinematic body is moved by the states each frame.
ACTOR_CAPSULE = capsule((0, 0.9, 0), 0.25, 1.1, 1)

# The arm pivots at the shoulders, and where a reaching hand goes with the stick centred: forward,
# a little above the shoulder (metres, in the pivot's frame).
HAND_PIVOT = {"L": (-0.2, 1.05, 0.05), "R": (0.2, 1.05, 0.05)}
HAND_REACH = (0.0, 0.1, 0.62)


def ragdoll_table(kind, pin, muscle, time=None):
    """A state's stiffness table: one entry per rig muscle, in rig order, named after its target."""
    fields = {"muscies": [{"name": name, "pinWeight": pin(name), "muscleWeight": muscle(name)}
                          for name, *_ in MUSCLES]}
    if time is not None:
        fields["time"] = time
    return {"type": kind, "fields": fields}


def states(root):
    """The movement states, one object per animator state, each with its stiffness table. Firm while
    standing and walking, a little softer in the air, slack (muscles only) while falling."""
    firm = ragdoll_table("RagState", lambda n: 1.0, lambda n: 1.0, 0.5)
    jump = ragdoll_table("RagJump", lambda n: 0.6, lambda n: 1.0)
    fall = ragdoll_table("RagFall", lambda n: 0.0, lambda n: 0.35)
    return {"name": "states", "children": [
        {"name": "idle", "components": [{"type": "VoIdle"}, firm]},
        {"name": "move", "components": [{"type": "VoMove"}, {"type": "VoMoveInputHandler"}, firm,
                                        {"type": "engine.AudioSource", "fields": {
                                            "clip": {"resource": "audio/footstep_1"}, "playOnAwake": False,
                                            "volume": 0.5}}]},
        {"name": "jump", "components": [{"type": "VoJump"}, jump]},
        {"name": "fall", "components": [{"type": "VoFall"}, fall]},
    ]}


def hand(root, side):
    name = "leftHand" if side == "L" else "rightHand"
    return {"name": name, "position": list(HAND_PIVOT[side]),
            "components": [{"type": "VoHand", "fields": {
                "handRB": {"ref": root + "/actorRagrig/" + side + "Forearm", "component": "engine.RigidBody"},
                "ikHand": "LeftHand" if side == "L" else "RightHand"}}],
            "children": [{"name": "target", "position": list(HAND_REACH)}]}


def actor(root):
    """The actor's root object: the character's script, its own collider and body, the skeleton, the
    states, the hands, the input objects and the impact effect."""
    hit_fx = {"name": "hitFx", "components": [
        {"type": "engine.AudioSource", "fields": {"clip": {"resource": "audio/thud_light"}, "playOnAwake": False}},
        {"type": "engine.ParticleSystem", "fields": {
            "playOnAwake": False, "loop": False, "rateOverTime": 0, "startLifetime": 0.35, "startSpeed": 1.5,
            "startSize": 0.12, "startColor": [1, 0.92, 0.6, 1], "maxParticles": 16}}]}
    return {"name": "actor", "layer": "actorIAC",
            "components": [{"type": "VoActor", "fields": {"teamId": "TeamA"}}, ACTOR_CAPSULE,
                           {"type": "engine.RigidBody", "fields": {"isKinematic": True, "useGravity": False,
                                                                   "sleepThreshold": 0}}],
            "children": [skeleton()["object"], states(root), hand(root, "L"), hand(root, "R"),
                         {"name": "twoHand", "components": [{"type": "VoTwoHandInput"}]},
                         {"name": "camera", "components": [{"type": "VoFPSCameraInputHandler"}]}, hit_fx]}


def climber(root="mainActor"):
    """The climber: "actor" with its animated skeleton "model", its states and hands, and the rig
    "actorRagrig" beside it. The boot scene holds a copy under the application object, so the actor
    is at "mainActor/actor"."""
    return {"name": root, "children": [actor(root), rig(root)]}


def camera_rig(root="cameraRig"):
    """The third-person camera rig: the root follows the head; "zoom" holds the camera 3.6 m behind
    and above (the root looks 18 degrees down); "zoomTarget" marks the zoom's resting place."""
    camera = {"name": "camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"fieldOfView": 50, "nearClipPlane": 0.1, "backgroundColor": [0.8, 0.88, 0.95, 1]}},
        {"type": "engine.AudioListener"}]}
    return {"name": root, "rotation": [18, 0, 0],
            "components": [{"type": "ThirdCamera2"}, {"type": "CameraSmoothMove"}, {"type": "VoCameraController"}],
            "children": [{"name": "zoom", "position": [0, 0.3, -3.6],
                          "children": [{"name": "shake", "children": [camera]}]},
                         {"name": "zoomTarget"}]}


def look_at(eye, target):
    """The engine's Euler degrees [pitch, yaw, 0] of a camera at `eye` looking at `target`."""
    import math
    f = [target[i] - eye[i] for i in range(3)]
    n = math.sqrt(sum(c * c for c in f))
    f = [c / n for c in f]
    return [round(math.degrees(-math.asin(f[1])), 3), round(math.degrees(math.atan2(f[0], f[2])), 3), 0]


def solid(name, pos, size, color, layer=None, body=None, extra=None, rot=None):
    """A box of level geometry: its look and its collider; `body` fields make it move."""
    o = {"name": name, "position": list(pos),
         "components": [{"type": "engine.BevelBox", "fields": {"size": list(size), "bevel": 0.03, "color": color}},
                        box((0, 0, 0), size)]}
    if rot:
        o["rotation"] = list(rot)
    if layer:
        o["layer"] = layer
    if body is not None:
        o["components"].append({"type": "engine.RigidBody", "fields": body})
    if extra:
        o["components"] += extra
    return o


def gate(pos, rise):
    """A slab that a gear's output slides up by `rise` metres while its slot is on."""
    return {"name": "gate", "position": list(pos),
            "components": [{"type": "Quel.Gear.IntReceiver", "fields": {"index": 0}},
                           {"type": "Quel.Gear.MoveTo", "fields": {"time": 0.6, "to": [0, rise, 0]}}],
            "children": [solid("model", (0, 0, 0), (1.2, 0.1, 1.2), [0.9, 0.75, 0.3, 1])]}


def test_ground():
    """A scene: the climber on a flat floor under a warm sun, the camera rig following it, and one of
    each thing it meets: a step, a ledge at chest height and one above the head, a bar to hang from,
    a crate, a wall, a lever and a pressure plate (each opening a gate). The climber faces +z."""
    sun = {"name": "sun", "position": [0, 10, 0], "rotation": [45, 150, 0],
           "components": [{"type": "Light", "fields": {"color": [1, 0.9, 0.76, 1], "intensity": 0.95,
                                                       "shadows": "Soft", "shadowStrength": 0.85}}]}
    config = {"name": "config", "components": [{"type": "Quel.QuelConfig"}]}
    stone = [0.62, 0.58, 0.55, 1]
    ground = solid("floor", (0, -0.5, 0), (30, 1, 30), [0.44, 0.7, 0.34, 1])
    step = solid("step", (0, 0.1, 3), (1.6, 0.2, 1.2), stone)
    chest_ledge = solid("chestLedge", (-3, 0.5, 3), (2, 1.0, 1), stone)
    high_ledge = solid("highLedge", (3, 0.95, 3), (2, 1.9, 1), stone)
    # The bar hangs just beyond the edge of a knee-high plinth: caught from a standing jump on the
    # plinth, it holds the climber with the feet over the floor, 0.9 m down.
    bar = {"name": "barFrame", "position": [0, 0, -2.15], "children": [
        solid("plinth", (0, 0.3, -0.85), (2.0, 0.6, 1.0), stone),
        solid("postL", (-1.1, 1.15, 0), (0.12, 2.3, 0.12), stone),
        solid("postR", (1.1, 1.15, 0), (0.12, 2.3, 0.12), stone),
        solid("bar", (0, 2.25, 0), (2.3, 0.07, 0.07), [0.5, 0.5, 0.55, 1])]}
    crate = solid("crate", (2, 0.25, -0.8), (0.5, 0.5, 0.5), [0.72, 0.52, 0.3, 1], layer="sceneObject",
                  body={"mass": 2})
    wall = solid("wall", (-5, 1.5, -1), (0.3, 3, 5), stone)
    lever = {"name": "lever", "position": [-2.5, 0, -3.5], "components": [{"type": "Quel.Gear.GearTrigger"}],
             "children": [
                 {"name": "handle", "position": [0, 0.5, 0], "layer": "sceneObject",
                  "components": [{"type": "Quel.Gear.AxisTrigger", "fields": {"minAngleX": 20, "maxAngleX": 80}},
                                 {"type": "engine.BevelBox", "fields": {"size": [0.08, 1, 0.08], "bevel": 0.02,
                                                                        "color": [0.8, 0.2, 0.15, 1]}},
                                 box((0, 0, 0), (0.08, 1, 0.08)),
                                 {"type": "engine.RigidBody", "fields": {"mass": 1}},
                                 {"type": "engine.HingeJoint", "fields": {
                                     "anchor": [0, -0.5, 0], "axis": [1, 0, 0], "angularXMotion": "Limited",
                                     "lowAngularXLimit": {"limit": -80}, "highAngularXLimit": {"limit": 80}}}]},
                 gate((1.5, 0.05, 0), 0.8)]}
    plate = {"name": "plate", "position": [3.5, 0, -3.5], "components": [{"type": "Quel.Gear.GearTrigger"}],
             "children": [
                 {"name": "pad", "position": [0, 0.02, 0], "layer": "trigger", "components": [
                     {"type": "Quel.Gear.RigidbodyTrigger"},
                     {"type": "engine.BevelBox", "fields": {"size": [1, 0.04, 1], "bevel": 0.01,
                                                            "color": [0.3, 0.45, 0.8, 1]}},
                     {"type": "engine.BoxCollider", "fields": {"size": [1, 0.5, 1], "center": [0, 0.25, 0],
                                                               "isTrigger": True}}]},
                 gate((-1.5, 0.05, 0), 0.8)]}
    settings = {"fog": True, "fogMode": "Linear", "fogColor": [0.8, 0.88, 0.95, 1], "fogStart": 18, "fogEnd": 140,
                "skybox": {"shader": "sky", "name": "TestGroundSky", "_TopColor": [0.32, 0.56, 0.9, 1],
                           "_HorizonColor": [0.8, 0.88, 0.95, 1], "_GroundColor": [0.7, 0.78, 0.88, 1],
                           "_Exponent": 0.55},
                "ambientSkyColor": [0.5, 0.6, 0.78, 1], "ambientEquatorColor": [0.52, 0.55, 0.6, 1],
                "ambientGroundColor": [0.36, 0.32, 0.3, 1], "sun": "sun"}
    level = {"name": "level", "children": [ground, step, chest_ledge, high_ledge, bar, crate, wall, lever, plate]}
    # The camera rig and the climber are placed from their templates, as the boot scene places them.
    rig_copy = {"template": "camera/rig", "name": "cameraRig"}
    climber_copy = {"template": "climber/climber", "name": "mainActor"}
    return {"renderSettings": settings, "objects": [sun, config, rig_copy, level, climber_copy]}


def controls_ground(test_ground_doc):
    """The test ground's level inside the routes' start scene: the application object with the
    climber, the camera rig, the UI root and the in-game controls, so that fingers drive it."""
    start_path = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "routes", "scenes", "start.json")
    with open(start_path) as f:
        start = json.load(f)
    level = [o for o in test_ground_doc["objects"] if o.get("name") == "level"]
    settings = dict(test_ground_doc["renderSettings"])
    settings["sun"] = start["renderSettings"]["sun"]
    return {"renderSettings": settings, "objects": start["objects"] + level}


def moves_script(fps=60):
    """The runner script that puts the climber on its test ground through everything it does, by
    calling its stick and button handlers once a frame as the on-screen controls do."""
    lines = ["# Written by tools/climber/climber.py: the climber on its test ground stands, walks, turns, jumps,",
             "# falls, lands, recovers, reaches with each hand, grabs a ledge, climbs over it, catches a bar,",
             "# hangs and lets go, driven through its handlers once a frame as the on-screen controls drive them.",
             "# the application object points the camera rig at the head; the test ground has none",
             "call mainActor/actor VoActor.initThirdCamera",
             "wait 2", 'expect mainActor/actor VoActor.curStateName == "idle"',
             'expect cameraRig ThirdCamera2.target == "mainActor/actorRagrig/Head"']

    def hold(calls, seconds):
        for _ in range(round(seconds * fps)):
            lines.extend(calls)
            lines.append("frames 1")

    def stick(obj, cls, x, y):
        return "call %s %s.onDirection [%s, %s]" % (obj, cls, x, y)

    move = lambda x, y: stick("states/move", "VoMoveInputHandler", x, y)
    left = lambda x, y: stick("leftHand", "VoHand", x, y)
    right = lambda x, y: stick("rightHand", "VoHand", x, y)

    lines += ["# walk forward", "call states/move VoMoveInputHandler.onBegin"]
    hold([move(0, 1)], 0.5)
    lines += ['expect mainActor/actor VoActor.curStateName == "move"', "call states/move VoMoveInputHandler.onEnd [0, 0]",
              "wait 1", 'expect mainActor/actor VoActor.curStateName == "idle"',
              "# turn to the right", "call states/move VoMoveInputHandler.onBegin"]
    hold([move(1, 0)], 0.25)
    lines += ["call states/move VoMoveInputHandler.onEnd [0, 0]", "wait 1",
              "# jump on the spot", "call states/jump VoJump.onDown [0, 0]", "frames 3",
              'expect mainActor/actor VoActor.curStateName == "jump"', "call states/jump VoJump.onUp [0, 0]",
              'until 3 mainActor/actor VoActor.curStateName == "idle"',
              "# fall from two metres, land, recover", "call mainActor/actor VoActor.teleport [0, 2, 0]",
              "frames 2", "until 3 mainActor/actor VoActor.groundCollider != null",
              'until 3 mainActor/actor VoActor.curStateName == "idle"', "wait 2",
              'expect mainActor/actor VoActor.groundCollider == "level/floor"',
              "# reach with each hand", "call leftHand VoHand.onBegin"]
    hold([left(0, 0.5)], 0.5)
    lines += ["expect leftHand VoHand.weight > 0.9", "call leftHand VoHand.onEnd [0, 0]", "call rightHand VoHand.onBegin"]
    hold([right(0, 0.5)], 0.5)
    lines += ["expect rightHand VoHand.weight > 0.9", "call rightHand VoHand.onEnd [0, 0]", "wait 1",
              "# grab the chest-high ledge with both hands and climb over it",
              "call mainActor/actor VoActor.teleport [-3, 0, 1.95]",
              "call states/move Quel.Actor.Move.setFaceDirection [0, 0, 1]", "wait 2",
              "call leftHand VoHand.onBegin", "call rightHand VoHand.onBegin"]
    hold([left(0, 0), right(0, 0)], 0.6)
    lines += ["expect leftHand VoHand.grabCollider == \"level/chestLedge\"",
              "expect rightHand VoHand.grabCollider == \"level/chestLedge\""]
    hold([left(0, -1), right(0, -1)], 0.5)
    lines += ["expect leftHand VoHand.climbUp == true", "expect rightHand VoHand.climbUp == true",
              'expect mainActor/actor VoActor.curStateName == "fall"']
    hold([left(0, -1), right(0, -1)], 1.0)
    # Whether the body then tips over the edge or slides back is still a matter of the frame rate
    # (see docs/architecture.md, "The climber"); the script only lets go and waits for the landing.
    lines += ["call leftHand VoHand.onEnd [0, 0]", "call rightHand VoHand.onEnd [0, 0]",
              'until 5 mainActor/actor VoActor.curStateName == "idle"',
              "# catch the bar from a jump, hang, let go",
              "call mainActor/actor VoActor.teleport [0, 0.6, -2.7]", "wait 2",
              "call states/jump VoJump.onDown [0, 0]", "frames 3", "call states/jump VoJump.onUp [0, 0]",
              "call leftHand VoHand.onBegin"]
    hold([left(0, 0)], 0.5)
    lines += ['expect leftHand VoHand.grabCollider == "level/barFrame/bar"',
              "# step off the plinth under the bar and hang", "call states/move VoMoveInputHandler.onBegin"]
    hold([left(0, 0), move(0, 1)], 0.5)
    lines += ["call states/move VoMoveInputHandler.onEnd [0, 0]"]
    hold([left(0, 0)], 2.0)
    lines += ['expect mainActor/actor VoActor.curStateName == "fall"',
              "expect mainActor/actor VoActor.groundCollider == null",
              "call leftHand VoHand.onEnd [0, 0]", "frames 1", "expect leftHand VoHand.grabCollider == null",
              # it lands on the floor or, swinging back, on the plinth
              'until 3 mainActor/actor VoActor.curStateName == "idle"',
              "expect mainActor/actor VoActor.groundCollider != null",
              "# the climb's lift clamps one body's spin once at this frame rate; more would be instability",
              "expect actorRagrig ActiveRagdoll.clampCount < 2"]
    return "\n".join(lines) + "\n"


def write(name, doc, compact_keys=False, folder=OUT):
    text = json.dumps(doc, indent=2)
    if compact_keys:
        # One key a line: [time, [x, y, z]].
        import re
        text = re.sub(r"\[\s+([-\d.]+),\s+\[\s+([-\d.]+),\s+([-\d.]+),\s+([-\d.]+)\s+\]\s+\]",
                      r"[\1, [\2, \3, \4]]", text)
    else:
        import re
        text = re.sub(r"\[\s+([-\d.]+),\s+([-\d.]+),\s+([-\d.]+),\s+([-\d.]+)\s+\]", r"[\1, \2, \3, \4]", text)
        text = re.sub(r"\[\s+([-\d.]+),\s+([-\d.]+),\s+([-\d.]+)\s+\]", r"[\1, \2, \3]", text)
    with open(os.path.join(folder, name), "w") as f:
        f.write(text + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    write("skeleton.json", skeleton())
    write("body.json", body())
    write("climber.json", {"object": climber()})
    os.makedirs(os.path.join(OUT, "..", "camera"), exist_ok=True)
    write("rig.json", {"object": camera_rig()}, folder=os.path.join(OUT, "..", "camera"))
    write("climber.json", test_ground(),
          folder=os.path.join(os.path.dirname(__file__), "..", "..", "tests", "playtest", "scenes"))
    write("climber_controls.json", controls_ground(test_ground()),
          folder=os.path.join(os.path.dirname(__file__), "..", "..", "tests", "playtest", "scenes"))
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "tests", "playtest", "climber_moves.play"), "w") as f:
        f.write(moves_script())
    write("idle.anim.json", idle(), True)
    write("move.anim.json", walk(), True)
    write("jump.anim.json", jump(), True)
    write("fall.anim.json", fall(), True)


if __name__ == "__main__":
    main()
