# The physics benchmark's scene in Godot 3, whose 3D physics is Bullet too. bench_physics writes the
# scene as JSON and runs:  godot3-server --no-window --fixed-fps 100 -s ragdolls.gd -- scene.json
# Godot steps its physics once a frame, so it runs at the rate of our substeps (two 10 ms steps for
# each of our 20 ms steps). It times the physics step alone (its own physics-process time, summed;
# the finiteness check runs outside it), prints "peer ms per step" per 20 ms, and "peer finite" or
# "peer not finite at step N": a figure of bodies gone to NaN measures nothing, so bench_physics
# shows it only when finite.
# Damping is off and sleeping follows ours (loose boxes only, the ragdolls never sleep).
extends SceneTree

var scene = {}
var bodies = []
var iteration = 0
var physics_seconds = 0.0
var finite = true
var bad_step = -1

func _init():
	var args = OS.get_cmdline_args()
	var file = File.new()
	if file.open(args[args.size() - 1], File.READ) != OK:
		print("peer cannot read the scene")
		quit()
		return
	scene = JSON.parse(file.get_as_text()).result
	file.close()
	Engine.iterations_per_second = int(round(scene["substeps"] / scene["fixedStep"]))
	ProjectSettings.set_setting("physics/3d/default_linear_damp", 0.0)
	ProjectSettings.set_setting("physics/3d/default_angular_damp", 0.0)
	var material = PhysicsMaterial.new()
	material.friction = scene["friction"]
	add_floor(material)
	for b in scene["bodies"]:
		bodies.append(add_body(b, material))
	for j in scene["joints"]:
		add_joint(j)

func vec(a):
	return Vector3(a[0], a[1], a[2])

func add_floor(material):
	var faces = PoolVector3Array()
	var vertices = scene["floorVertices"]
	for i in scene["floorTriangles"]:
		faces.append(vec(vertices[i]))
	var shape = ConcavePolygonShape.new()
	shape.set_faces(faces)
	var holder = CollisionShape.new()
	holder.shape = shape
	var floor_body = StaticBody.new()
	floor_body.physics_material_override = material
	floor_body.add_child(holder)
	get_root().add_child(floor_body)

func add_body(b, material):
	var holder = CollisionShape.new()
	var size = vec(b["size"])
	if b["shape"] == "box":
		holder.shape = BoxShape.new()
		holder.shape.extents = size * 0.5
	elif b["shape"] == "sphere":
		holder.shape = SphereShape.new()
		holder.shape.radius = size.x
	else:
		# Godot's capsule lies along z and its height leaves the caps out.
		holder.shape = CapsuleShape.new()
		holder.shape.radius = size.x
		holder.shape.height = max(size.y - 2.0 * size.x, 0.0)
		holder.rotation_degrees = Vector3(0, 90, 0) if b["axis"] == 0 else Vector3(90, 0, 0)
	var body = RigidBody.new()
	body.mass = b["mass"]
	body.translation = vec(b["position"])
	body.physics_material_override = material
	body.can_sleep = not b["ragdoll"]
	body.linear_damp = 0.0
	body.angular_damp = 0.0
	body.add_child(holder)
	get_root().add_child(body)
	return body

func add_joint(j):
	var joint = Generic6DOFJoint.new()
	joint.translation = vec(j["anchor"])
	get_root().add_child(joint)
	joint.set_node_a(bodies[j["parent"]].get_path())
	joint.set_node_b(bodies[j["child"]].get_path())
	for axis in ["x", "y", "z"]:
		var limit = scene["twist"] if axis == "x" else scene["swing"]
		joint.set("angular_limit_" + axis + "/lower_angle", -limit)
		joint.set("angular_limit_" + axis + "/upper_angle", limit)
		joint.set("angular_limit_" + axis + "/erp", scene["jointErp"])
		joint.set("angular_spring_" + axis + "/enabled", true)
		joint.set("angular_spring_" + axis + "/stiffness", j["spring"])
		joint.set("angular_spring_" + axis + "/damping", j["damper"])

# The physics step: only the clock, so that the figure is the step alone.
func _iteration(_delta):
	iteration += 1
	if iteration > 1:
		physics_seconds += Performance.get_monitor(Performance.TIME_PHYSICS_PROCESS)
	if iteration == scene["steps"] * scene["substeps"] + 1:
		if finite:
			print("peer finite")
		else:
			print("peer not finite at step ", bad_step)
		print("peer ms per step ", physics_seconds * 1000.0 / scene["steps"])
		quit()
	return false

# Once a frame, outside the physics step: every body must stay finite.
func _idle(_delta):
	if not finite:
		return false
	for i in range(bodies.size()):
		var t = bodies[i].global_transform
		var o = t.origin
		var b = t.basis
		var sum = o.x + o.y + o.z + b.x.x + b.x.y + b.x.z + b.y.x + b.y.y + b.y.z + b.z.x + b.z.y + b.z.z
		if is_nan(sum) or is_inf(sum) or o.length() > 1e5:
			finite = false
			bad_step = iteration
			break
	return false
