"""The pieces levels are built from, as scene-file objects: islands with colliders that match their
turf, stone blocks and ramps, decoration, and copies of the level kit's components (pick-ups,
checkpoint, exit, plates, doors, crates).

Every piece returns a plain dict in the scene file's own form (docs/levels.md). Positions are world
metres unless a comment says otherwise; an island's `top` is the height its turf is walked on.
"""

import math

# The level components themselves (pick-ups, checkpoint, exit, plates, doors, crates) are the level
# kit's templates, whose colours and shapes say what they are (docs/levels.md, "The level kit").

TURF = 0.25  # turf thickness above the rock's top


def obj(name, position=None, components=None, children=None, rotation=None, layer=None, active=None):
    o = {"name": name}
    if position is not None:
        o["position"] = [round(float(v), 4) for v in position]
    if rotation is not None:
        o["rotation"] = [round(float(v), 4) for v in rotation]
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    return {"type": type_name, "fields": fields} if fields else type_name


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def shade(color, k):
    return [min(1.0, color[0] * k), min(1.0, color[1] * k), min(1.0, color[2] * k), 1]


def prism(radius, sides, height):
    """A convex prism's vertices and triangles: the walkable top of an island at y = 0, `height` deep,
    inside the rock's jittered outline (which never comes closer than 0.84 of its radius)."""
    r = radius * 0.84
    verts = []
    for y in (0.0, -height):
        for k in range(sides):
            a = 2 * math.pi * k / sides
            verts.append([round(math.cos(a) * r, 4), y, round(math.sin(a) * r, 4)])
    tris = []
    for k in range(1, sides - 1):
        tris += [0, k + 1, k]
        tris += [sides, sides + k, sides + k + 1]
    for k in range(sides):
        a, b = k, (k + 1) % sides
        tris += [a, b, sides + b, a, sides + b, sides + a]
    return verts, tris


def island(name, x, top, z, radius, seed, palette, depth=None, sides=9, decor=()):
    """A rock island whose turf is walked on at `top`; `decor` are children placed on the turf (local x, z)."""
    depth = depth if depth is not None else radius * 1.3
    verts, tris = prism(radius, sides, 1.2)
    rock_y = top - TURF
    children = [
        obj("turf", [0, 0, 0], [comp("TurfLip", radius=radius, sides=sides, seed=seed, thickness=TURF,
                                     overhang=0.16, drip=0.35 + 0.05 * (seed % 3), color=palette["turf"])]),
        obj("ground", [0, TURF, 0], [comp("MeshCollider", convex=True, vertices=verts, triangles=tris)]),
    ]
    for d in decor:
        d = dict(d)
        lx, lz = d.pop("at")
        d["position"] = [lx, TURF + d.get("position", [0, 0, 0])[1], lz]
        children.append(d)
    return obj(name, [x, rock_y, z],
               [comp("Rock", radius=radius, depth=depth, sides=sides, seed=seed, rings=3,
                     color=palette["rock"], topColor=shade(palette["rock"], 0.85))],
               children)


def block(name, position, size, color, bevel=0.06, rotation=None, children=None, cap=None):
    """A bevelled stone block with its collider: steps, ledges, plinths; `cap` is the colour of a lip
    of turf over its top, flush with the top that is walked on."""
    children = list(children or [])
    if cap:
        children.append(obj("cap", [0, size[1] / 2 - 0.06, 0], [
            comp("BevelBox", size=[size[0] + 0.12, 0.14, size[2] + 0.12], bevel=0.05, color=cap)]))
    return obj(name, position, [comp("BevelBox", size=size, bevel=bevel, color=color),
                                comp("BoxCollider", size=size)], children, rotation=rotation)


def tree(at, height, seed, color, style="Pine"):
    return {"at": at, **obj("tree", [0, 0, 0], [comp("Tree", style=style, height=height, crownRadius=height * 0.3,
                                                       trunkRadius=height * 0.05, layers=3, seed=seed, color=color)],
                              rotation=[0, (seed * 53) % 360, 0])}


def tuft(at, seed, color):
    return {"at": at, **obj("tuft", [0, 0, 0], [comp("Tuft", seed=seed, height=0.32, radius=0.16, color=color)])}


def pebble(at, seed, color, r=0.25):
    return {"at": at, **obj("pebble", [0, r * 0.4, 0], [comp("FacetSphere", radius=r, subdivisions=0, seed=seed,
                                                             squash=[1.2, 0.7, 1.0], color=color)])}


def cloud(name, position, size, seed, color=(0.97, 0.97, 1.0, 1.0)):
    puffs = []
    offsets = [(0, 0, 0, 1.0), (1.1, -0.15, 0.3, 0.7), (-1.0, -0.2, -0.2, 0.7), (0.4, 0.25, -0.6, 0.7),
               (-0.5, 0.1, 0.7, 0.7)]
    for i, (ox, oy, oz, k) in enumerate(offsets):
        puffs.append(obj("puff", [ox * size, oy * size, oz * size], [
            comp("MeshRenderer", materials=[{"resource": "materials/cloud"}], castShadows=False, receiveShadows=False),
            comp("FacetSphere", radius=size * k, squash=[1.3, 0.55, 1.0], subdivisions=1, seed=seed * 10 + i,
                 color=list(color))]))
    return obj(name, position, children=puffs)


def placed(template, name, position, rotation=None, overrides=None):
    """A copy of one of the level kit's templates (assets/resources/level/)."""
    o = {"template": "level/" + template, "name": name, "position": [round(float(v), 4) for v in position]}
    if rotation is not None:
        o["rotation"] = rotation
    if overrides:
        o["overrides"] = overrides
    return o


def points(name, position, score=10):
    """A gold coin: `score` points when the climber walks through it."""
    return placed("score", name, position, overrides=[{"component": "VoScoreTrigger", "fields": {"score": score}}])


def time_bonus(name, position, seconds=10):
    """A clock: `seconds` more on the clock."""
    return placed("time", name, position, overrides=[{"component": "VoTimeTrigger", "fields": {"time": seconds}}])


def checkpoint(name, position, yaw=0):
    """A flag: walking past it moves the spawn point to its own "point"."""
    return placed("checkpoint", name, position, rotation=[0, yaw, 0])


def exit_beacon(name, position):
    """The exit: a violet beacon seen from afar; walking into its ring of stones ends the level."""
    return placed("exit", name, position)


def gateway(name, position, yaw, inputs, stone, toggle=False, stays_open=False, frame=True):
    """A gear hub with its `inputs` (placed kit copies: plates, handles) and a door of the kit that
    slides 3.2 m to the side while they say so; with `stays_open`, once opened it stays open. Behind
    the door, with `frame`, two pillars and a wall on each side, the right one the door's pocket."""
    door = placed("door", "door", [0, 1.3, 0],
                  overrides=[{"component": "Quel.Gear.MoveTo", "fields": {"toggle": False}}] if stays_open else None)
    parts = list(inputs) + [door]
    if frame:
        parts += [
            obj("pillarL", [-1.75, 1.5, 0.45], [comp("BevelBox", size=[0.5, 3.0, 0.5], bevel=0.06, color=stone),
                                                comp("BoxCollider", size=[0.5, 3.0, 0.5])]),
            obj("pillarR", [1.75, 1.5, 0.45], [comp("BevelBox", size=[0.5, 3.0, 0.5], bevel=0.06, color=stone),
                                               comp("BoxCollider", size=[0.5, 3.0, 0.5])]),
            obj("lintel", [0, 3.15, 0.45], [comp("BevelBox", size=[4.1, 0.34, 0.62], bevel=0.06, color=stone)]),
            obj("wallL", [-3.2, 1.1, 0.45], [comp("BevelBox", size=[2.4, 2.2, 0.45], bevel=0.06, color=stone),
                                             comp("BoxCollider", size=[2.4, 2.2, 0.45])]),
            obj("wallR", [3.2, 1.1, 0.45], [comp("BevelBox", size=[2.4, 2.2, 0.45], bevel=0.06, color=stone),
                                            comp("BoxCollider", size=[2.4, 2.2, 0.45])]),
        ]
    hub = comp("Quel.Gear.GearTrigger", toggle=True) if toggle else comp("Quel.Gear.GearTrigger")
    return obj(name, position, [hub], parts, rotation=[0, yaw, 0])


def bridge(name, z0, z1, seed, wood, rails=False):
    """A plank bridge along z from `z0` to `z1` (local), 2.4 m wide, its walking surface at y = 0;
    with `rails`, its rope rails stand 1.5 m high and cannot be jumped over."""
    boards = []
    n = int((z1 - z0) / 0.55)
    for i in range(n):
        boards.append(obj("plank", [0, 0.0, z0 + 0.275 + 0.55 * i], [
            comp("Plank", length=2.4, width=0.5, thickness=0.08, seed=seed + i, color=wood)]))
    length = z1 - z0
    height = 1.5 if rails else 0.9
    rail = [obj("rope", [x, height, z0], [comp("Rope", start=[0, 0, 0], end=[0, 0, length], radius=0.03,
                                                sag=0.2)]) for x in (-1.15, 1.15)]
    posts = [obj("post", [x, height / 2, z], [comp("FacetCylinder", radius=0.06, height=height, sides=8, color=wood)])
             for x in (-1.15, 1.15) for z in [z0 + 0.1 + (length - 0.2) * k / max(1, int(length / 2.5))
                                               for k in range(int(length / 2.5) + 1)]]
    parts = boards + rail + posts
    if rails:
        parts += [obj("railing", [x, 0.8, (z0 + z1) / 2], [comp("BoxCollider", size=[0.1, 1.6, length])])
                  for x in (-1.2, 1.2)]
    return obj(name, [0, 0, 0], [comp("BoxCollider", size=[2.4, 0.2, length], center=[0, -0.06, (z0 + z1) / 2])],
               parts)


def level_root(name, spawn, bottom, light, children):
    """The level's root: `VoSceneRoot`, the points, the editing camera and the key light's look."""
    return obj("level", [0, 0, 0], [comp("VoSceneRoot")], [
        obj("_points", children=[obj("spawning", spawn), obj("spawningBottom", [spawn[0], bottom, spawn[2]])]),
        obj("Main Camera", [spawn[0], spawn[1] + 4, spawn[2] - 8], [comp("Camera")], rotation=[18, 0, 0]),
        obj("Directional Light", [0, 20, 0], [comp("Light", color=light["color"], intensity=light["intensity"],
                                                   shadows="Soft", shadowStrength=0.8)],
            rotation=light["rotation"]),
        obj("rbs"),
    ] + children)


def render_settings(look):
    return {
        "fog": True, "fogMode": "Linear", "fogColor": look["fog"], "fogStart": look.get("fogStart", 20),
        "fogEnd": look.get("fogEnd", 130),
        "skybox": {"shader": "sky", "name": look["name"] + "Sky", "_TopColor": look["top"],
                   "_HorizonColor": look["fog"], "_GroundColor": shade(look["fog"], 0.85), "_Exponent": 0.55},
        "ambientSkyColor": look["ambientSky"], "ambientEquatorColor": look["ambientEquator"],
        "ambientGroundColor": look["ambientGround"], "sun": "level/Directional Light",
    }


def both_plates_gateway(name, position, yaw, plates, stone):
    """A gateway whose door opens only while every one of `plates` (placed kit plates, the hub's
    inputs) is pressed at once, and then stays open; otherwise as `gateway`."""
    import json
    import os
    g = gateway(name, position, yaw, plates, stone, stays_open=True)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "assets", "resources", "level", "door.json")) as f:
        door = json.load(f)["object"]
    components = []
    for c in door["components"]:
        if c["type"] == "Quel.Gear.IntReceiver":
            c = comp("Quel.Gear.BoolReceiver", compare="AND", values=[True] * len(plates))
        elif c["type"] == "Quel.Gear.MoveTo":
            c = {"type": c["type"], "fields": dict(c["fields"], toggle=False)}
        components.append(c)
    door["components"] = components
    door["position"] = [0, 1.3, 0]
    g["children"][len(plates)] = door
    return g
