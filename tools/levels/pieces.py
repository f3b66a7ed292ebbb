"""The pieces levels are built from, as scene-file objects: islands with colliders that match their
turf, stone blocks and steps, decoration, and the level components (pick-ups, checkpoint, exit).

Every piece returns a plain dict in the scene file's own form (docs/levels.md). Positions are world
metres unless a comment says otherwise; an island's `top` is the height its turf is walked on.
"""

import math

# What colours mean, in every level: one for what can be worked, one for hazards, one each for
# points, time, checkpoint and exit. The shapes say it too (a gem, a disc, a flag, a beacon).
WORKED = [0.96, 0.56, 0.16, 1]
HAZARD = [0.86, 0.18, 0.26, 1]
POINTS = [1.0, 0.8, 0.18, 1]
TIME = [0.3, 0.86, 0.96, 1]
CHECKPOINT = [0.42, 0.9, 0.42, 1]
EXIT = [0.78, 0.46, 1.0, 1]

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
    r = radius * 0.86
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


def _burst(name, color, clip, count=24):
    return obj(name, [0, 0, 0], [
        comp("ParticleSystem", playOnAwake=False, loop=False, duration=0.25, rateOverTime=count * 4,
             startLifetime=0.7, startSpeed=2.5, startSize=0.14, startColor=color, endColor=[color[0], color[1],
                                                                                         color[2], 0],
             coneAngle=80, maxParticles=count * 2),
        comp("AudioSource", clip={"resource": f"audio/{clip}"}, playOnAwake=False, loop=False, volume=0.7)])


def _glow(name, color):
    return obj(name, [0, 0, 0], [
        comp("ParticleSystem", playOnAwake=True, loop=True, duration=2.0, rateOverTime=6, startLifetime=1.2,
             startSpeed=0.35, startSize=0.1, startColor=color, endColor=[color[0], color[1], color[2], 0],
             coneAngle=30, radius=0.3, maxParticles=16)])


def points(name, position, score=10):
    """A gold gem: `score` points when the climber walks through it."""
    path = "level/" + name
    return obj(name, position, [
        comp("SphereCollider", radius=0.6),
        comp("VoScoreTrigger", score=score, icon=ref(path + "/icon", "VoIconFx"),
             enterFx=ref(path + "/burst", "ParticleSystem"), stopFx=ref(path + "/glow", "ParticleSystem"))], [
        obj("icon", [0, 0.2, 0], [comp("VoIconFx"), comp("FacetSphere", radius=0.3, subdivisions=0, seed=7,
                                                           squash=[0.75, 1.3, 0.75], color=POINTS)]),
        _burst("burst", POINTS, "chime_point"), _glow("glow", POINTS)], layer="trigger")


def time_bonus(name, position, seconds=10):
    """A blue clock disc: `seconds` more on the clock."""
    path = "level/" + name
    return obj(name, position, [
        comp("SphereCollider", radius=0.6),
        comp("VoTimeTrigger", time=seconds, icon=ref(path + "/icon", "VoIconFx"),
             enterFx=ref(path + "/burst", "ParticleSystem"), stopFx=ref(path + "/glow", "ParticleSystem"))], [
        obj("icon", [0, 0.2, 0], [comp("VoIconFx")], [
            obj("disc", [0, 0, 0], [comp("FacetCylinder", radius=0.32, height=0.1, sides=16, color=TIME)],
                rotation=[90, 0, 0]),
            obj("hand", [0, 0.06, -0.06], [comp("BevelBox", size=[0.05, 0.2, 0.04], bevel=0.01,
                                                color=[0.1, 0.2, 0.3, 1])])]),
        _burst("burst", TIME, "chime_time"), _glow("glow", TIME)], layer="trigger")


def checkpoint(name, position, yaw=0):
    """A green flag on a post: walking past it moves the spawn point to its own "point"."""
    path = "level/" + name
    return obj(name, position, [
        comp("BoxCollider", size=[2.4, 2.0, 2.4], center=[0, 1.0, 0]),
        comp("VoResetSpawningPoint", point=ref(path + "/point"), enterFx=ref(path + "/burst", "ParticleSystem"))], [
        obj("point", [0, 0, 0]),
        obj("post", [0.9, 0.8, 0], [comp("FacetCylinder", radius=0.07, height=1.6, sides=8,
                                          color=[0.9, 0.88, 0.8, 1])]),
        obj("flag", [0.9 + 0.4, 1.35, 0], [comp("BevelBox", size=[0.75, 0.5, 0.05], bevel=0.015,
                                                 color=CHECKPOINT)]),
        obj("foot", [0.9, 0.05, 0], [comp("FacetCylinder", radius=0.22, height=0.1, sides=10,
                                          color=CHECKPOINT)]),
        obj("burst", [0.9, 1.8, 0], _burst("b", CHECKPOINT, "chime_checkpoint")["components"])],
        rotation=[0, yaw, 0], layer="trigger")


def exit_beacon(name, position):
    """The exit: a violet beacon seen from afar; walking into its ring ends the level."""
    path = "level/" + name
    return obj(name, position, [
        comp("BoxCollider", size=[1.6, 2.0, 1.6], center=[0, 1.0, 0]),
        comp("VoToNextScene", time=0, enterFx=ref(path + "/burst", "ParticleSystem"),
             stopFx=ref(path + "/glow", "ParticleSystem"))], [
        obj("ring", [0, 0.06, 0], [comp("FacetCylinder", radius=0.9, height=0.1, sides=20, color=EXIT)]),
        obj("column", [0, 4.0, 0], [comp("MeshRenderer", castShadows=False),
                                    comp("FacetCylinder", radius=0.22, height=8.0, sides=12,
                                         color=[0.86, 0.66, 1.0, 1])]),
        obj("crown", [0, 8.2, 0], [comp("FacetSphere", radius=0.45, subdivisions=1, seed=3, color=EXIT)]),
        _burst("burst", EXIT, "chime_exit", 40),
        obj("glow", [0, 0.3, 0], _glow("g", EXIT)["components"])], layer="trigger")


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
