/*
 * Builds a fixed scene from code alone: each helper creates objects under a parent, adds a shape
 * component and fills in its fields. buildShowcaseScene sets the sky, fog, light and camera, then
 * calls the helpers for islands, trees, bridge and clouds. Positions are local to the parent, so
 * an island carries along what stands on it. Variation comes from seeds written in the calls, with
 * no random source here, so each build passes the same values. The cloud material is the one
 * object kept between calls.
 */
#include "Showcase.h"

#include "engine/core/MathQuaternion.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shapes.h"
#include "engine/render/TextMesh.h"
#include "game/level/Scenery.h"

using namespace engine;
using namespace Quel::Level;

namespace {

// The showcase's palette: a late-morning sky over a sea of cloud.
const Color kRock{0.62f, 0.5f, 0.42f, 1.0f};
// Darker than the rock's sides; island() gives it to the top of the rock, which the turf covers.
const Color kRockTop{0.5f, 0.4f, 0.32f, 1.0f};
const Color kGrass{0.44f, 0.7f, 0.34f, 1.0f};
const Color kPine{0.24f, 0.55f, 0.42f, 1.0f};
const Color kLeaf{0.52f, 0.78f, 0.34f, 1.0f};
const Color kWood{0.78f, 0.58f, 0.38f, 1.0f};
const Color kRope{0.86f, 0.76f, 0.56f, 1.0f};
const Color kWorkable{0.98f, 0.66f, 0.22f, 1.0f}; ///< What the hands can work: handles, crates.
const Color kClimber{0.96f, 0.42f, 0.38f, 1.0f};
const Color kCloud{0.96f, 0.97f, 1.0f, 1.0f};
const Color kStone{0.72f, 0.72f, 0.76f, 1.0f};

// The parent is given at creation and the pose is then set as local values, so position and Euler
// angles (in degrees) are relative to that parent. A child of a turned object, such as a plank of
// the bridge, turns with it.
Object* child(Object* parent, const char* name, const Vector3& position, const Vector3& euler = Vector3(0.0f))
{
    Object* o = Object::create(name, parent);
    o->transform().setLocalPosition(position);
    o->transform().setLocalEulerAngles(euler);
    return o;
}

// Returns the component rather than its object, so callers can set its fields at once; the object
// is still reached through object(), as cloud() does. S must be named in the call, since no
// argument lets the compiler deduce it.
template <class S>
S* shape(Object* parent, const char* name, const Vector3& position, const Vector3& euler = Vector3(0.0f))
{
    return child(parent, name, position, euler)->addComponent<S>();
}

// Rock and turf get the same radius, sides and seed, so their outlines are described by the same
// numbers; change them for both or for neither. What stands on an island is placed at y = 0.3, the
// turf's thickness, so a new thickness means moving those things too.
Object* island(Object* parent, const char* name, const Vector3& position, float radius, float depth,
               int sides, uint32_t seed)
{
    Object* root = child(parent, name, position);
    auto* rock = root->addComponent<Rock>();
    rock->radius = radius;
    rock->depth = depth;
    rock->sides = sides;
    rock->seed = seed;
    rock->rings = 3;
    rock->color = kRock;
    rock->topColor = kRockTop;
    auto* turf = shape<TurfLip>(root, "turf", Vector3(0.0f));
    turf->radius = radius;
    turf->sides = sides;
    turf->seed = seed;
    turf->thickness = 0.3f;
    turf->overhang = 0.22f;
    turf->drip = 0.45f;
    turf->color = kGrass;
    return root;
}

void tree(Object* parent, const Vector3& at, TreeStyle style, float height, uint32_t seed)
{
    // The yaw comes from the seed, so trees differ in heading yet keep it from run to run: seed 1
    // gives 37 degrees, seed 6 gives 222, and seed 10 would wrap from 370 to 10.
    auto* t = shape<Tree>(parent, "tree", at, Vector3(0.0f, static_cast<float>(seed * 37 % 360), 0.0f));
    t->style = style;
    t->height = height;
    // Proportions follow the height: a pine of 3.4 gets a crown radius of 1.02, a round tree of
    // 2.8 gets 0.784.
    t->crownRadius = style == TreeStyle::Pine ? height * 0.3f : height * 0.28f;
    t->trunkRadius = height * 0.05f;
    t->layers = style == TreeStyle::Pine ? 3 : 3;
    t->seed = seed;
    t->color = style == TreeStyle::Pine ? kPine : kLeaf;
}

void tufts(Object* parent, std::initializer_list<Vector3> places)
{
    // Seeds restart at 1 on each call, so the first tuft on either island has the same seed;
    // adding a place at the end of a list leaves the earlier tufts as they were.
    uint32_t seed = 1;
    for (const Vector3& p : places) {
        auto* t = shape<Tuft>(parent, "tuft", p);
        t->seed = seed++;
        t->height = 0.32f;
        t->radius = 0.16f;
        t->color = kGrass * 0.92f;
        // Alpha is written after the tint, so the factor darkens the color without making it
        // translucent. The same pair of steps follows the other tinted colors below.
        t->color.a = 1.0f;
    }
}

void cloud(Object* parent, const Vector3& at, float size, uint32_t seed)
{
    // Clouds glow a little from within, so their shaded sides stay soft.
    static Ref<Material> soft;
    // Made on the first call and held by the static Ref, so every puff of every cloud shares one
    // material, also when the scene is built again. Changing it for one cloud changes them all.
    if (!soft) {
        auto* m = new Material("lit");
        m->name = "Cloud";
        m->setColor("_EmissionColor", Color(0.3f, 0.32f, 0.36f));
        m->setFloat("_Glossiness", 0.0f);
        soft = m;
    }
    Object* bank = child(parent, "cloud", at);
    // Offsets for a cloud of size 1. They are multiplied by the size, so the puffs overlap in the
    // same way at any scale.
    const Vector3 puffs[] = {{0.0f, 0.0f, 0.0f},
                             {1.1f, -0.15f, 0.3f},
                             {-1.0f, -0.2f, -0.2f},
                             {0.4f, 0.25f, -0.6f},
                             {-0.5f, 0.1f, 0.7f}};
    for (const Vector3& p : puffs) {
        auto* s = shape<FacetSphere>(bank, "puff", p * size);
        // The puff at the origin is the core at full size, and the other four get 0.7 of it: for
        // size 3.2 that is 3.2 and 2.24. The exact comparison works because the core's offset is
        // written as literal zeros.
        s->radius = size * (p == Vector3(0.0f) ? 1.0f : 0.7f);
        s->squash = Vector3(1.3f, 0.55f, 1.0f);
        s->subdivisions = 1;
        // Each cloud uses five seeds in a row, 81 to 85 for the first. The calls below keep their
        // seeds ten apart, so no two clouds share one.
        s->seed = seed++;
        s->color = kCloud;
        // Relies on the sphere's object already having a MeshRenderer once the shape is added; the
        // result is used directly.
        auto* r = s->object().getComponent<MeshRenderer>();
        r->setSharedMaterial(soft.get());
        r->castShadows = false;
        r->receiveShadows = false;
    }
}

// Hangs planks and ropes between two points given in the parent's space. Everything is laid out
// along the bridge's own x axis, from 0 to the horizontal length, with height handled apart, so
// the bridge object only has to be yawed and never tilted.
void bridge(Object* parent, const Vector3& from, const Vector3& to, int planks)
{
    Object* b = child(parent, "bridge", from);
    Vector3 span = to - from;
    // Height is left out, as x runs level. For the span (4.2, 1.6, 4.0) used below, the length is
    // 5.8.
    float length = math::length(Vector3(span.x, 0.0f, span.z));
    float yaw = std::atan2(span.x, span.z) * math::kRadToDeg;
    // atan2(x, z) is the heading that would turn local z along the span; taking off 90 degrees
    // turns local x there instead. For the span above the heading is about 46.4, so the yaw is
    // about -43.6.
    b->transform().setLocalEulerAngles(Vector3(0.0f, yaw - 90.0f, 0.0f));
    constexpr float kSag = 0.45f;
    for (int i = 0; i < planks; ++i) {
        float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(planks);
        // A straight climb minus a parabola that is 0 at both ends and kSag in the middle. With 9
        // planks, the one at i = 4 has t = 0.5, so y = 0.8 - 0.45 = 0.35 for a rise of 1.6.
        float y = span.y * t - kSag * 4.0f * t * (1.0f - t);
        auto* p = shape<Plank>(b, "plank", Vector3(length * t, y, 0.0f), Vector3(0.0f, 90.0f, 0.0f));
        p->length = 1.1f;
        // Each plank fills 0.8 of its share of the length: 5.8 / 9 is about 0.64, so the plank is
        // about 0.52 wide and the gap about 0.13. The quarter turn above lays its 1.1 length
        // across the bridge, which is why the ropes run at 0.55 to either side.
        p->width = length / static_cast<float>(planks) * 0.8f;
        p->thickness = 0.07f;
        p->seed = static_cast<uint32_t>(i + 1);
        p->color = kWood;
    }
    for (float side : {-0.55f, 0.55f}) {
        for (float h : {0.0f, 0.55f}) {
            auto* r = shape<Rope>(b, "rope", Vector3(0.0f, h, side));
            r->start = Vector3(0.0f);
            r->end = Vector3(length, span.y, 0.0f);
            // The ropes at foot height sag by the same 0.45 as the planks, so they follow them;
            // the hand ropes hang by only 0.35.
            r->sag = kSag + (h > 0.0f ? -0.1f : 0.0f);
            r->radius = 0.035f;
            r->segments = 16;
            r->color = kRope;
        }
    }
    for (float x : {0.0f, length}) {
        for (float side : {-0.55f, 0.55f}) {
            // x > 0 picks the far end, whose posts are raised by the climb: with a rise of 1.6
            // their centres are at 1.9, against 0.3 at the near end.
            auto* post = shape<FacetCylinder>(b, "post", Vector3(x, (x > 0.0f ? span.y : 0.0f) + 0.3f, side));
            post->radius = 0.08f;
            post->height = 0.9f;
            post->color = kWood * 0.85f;
            post->color.a = 1.0f;
        }
    }
}

} // namespace

// Sky, fog, ambient colors and sun go into the active RenderSettings, not under the returned root,
// so they are shared by whatever else is drawn with those settings. The objects all hang under the
// root.
Object* buildShowcaseScene()
{
    Object* root = Object::create("Showcase");

    RenderSettings& settings = RenderSettings::active();
    // Shared by the sky's horizon, the fog and the camera's background, so distant shapes fade
    // into the color behind them. Change it here, not in one of the three.
    const Color horizon{0.8f, 0.88f, 0.95f, 1.0f};
    auto* sky = new Material("sky");
    sky->name = "ShowcaseSky";
    sky->setColor("_TopColor", Color(0.32f, 0.56f, 0.9f));
    sky->setColor("_HorizonColor", horizon);
    sky->setColor("_GroundColor", Color(0.7f, 0.78f, 0.88f));
    sky->setFloat("_Exponent", 0.55f);
    settings.skybox = sky;
    settings.fog = true;
    settings.fogMode = FogMode::Linear;
    settings.fogColor = horizon;
    // Linear fog starts at 18 and is complete at 140; halfway, at 79, it covers half of a shape's
    // color.
    settings.fogStart = 18.0f;
    settings.fogEnd = 140.0f;
    settings.ambientSkyColor = Color(0.5f, 0.6f, 0.78f);
    settings.ambientEquatorColor = Color(0.52f, 0.55f, 0.6f);
    settings.ambientGroundColor = Color(0.36f, 0.32f, 0.3f);

    Object* sunObject =
        child(root, "Directional Light", Vector3(0.0f, 10.0f, 0.0f), Vector3(40.0f, 62.0f, 0.0f));
    auto* sun = sunObject->addComponent<Light>();
    sun->color = Color(1.0f, 0.9f, 0.76f);
    sun->intensity = 0.95f;
    sun->shadows = LightShadows::Soft;
    sun->shadowStrength = 0.85f;
    settings.sun = sun;

    Object* cameraObject = child(root, "Main Camera", Vector3(-7.5f, 4.2f, -14.5f));
    cameraObject->setTag("MainCamera");
    // The direction depends on where the camera stands, so this has to follow the placing done by
    // child().
    cameraObject->transform().lookAt(Vector3(2.4f, -0.4f, 3.5f));
    auto* camera = cameraObject->addComponent<Camera>();
    camera->fieldOfView = 50.0f;
    camera->nearClipPlane = 0.2f;
    camera->farClipPlane = 400.0f;
    camera->backgroundColor = horizon;
    auto* profile = new PostProcessProfile();
    profile->get<AmbientOcclusion>()->intensity = 0.7f;
    profile->get<AmbientOcclusion>()->radius = 0.45f;
    camera->postProcessing = profile;

    // The main island: a clearing with a crate, a climbing block, trees and the climber.
    Object* home = island(root, "home", Vector3(0.0f, 0.0f, 0.0f), 6.0f, 7.5f, 9, 3);
    tree(home, Vector3(-3.2f, 0.3f, 2.6f), TreeStyle::Pine, 3.4f, 1);
    tree(home, Vector3(-4.2f, 0.3f, 0.4f), TreeStyle::Pine, 2.6f, 2);
    tree(home, Vector3(-0.6f, 0.3f, 4.4f), TreeStyle::Round, 2.8f, 3);
    tree(home, Vector3(4.3f, 0.3f, -1.6f), TreeStyle::Round, 2.0f, 4);
    tufts(home, {Vector3(-1.5f, 0.3f, -2.4f), Vector3(1.2f, 0.3f, -3.1f), Vector3(3.4f, 0.3f, -0.8f),
                 Vector3(-2.6f, 0.3f, -0.8f), Vector3(0.4f, 0.3f, 3.9f), Vector3(-0.7f, 0.3f, -4.2f)});
    {
        // The heights rest on the turf at 0.3: the block is 2.0 high around 1.3, so it spans 0.3
        // to 2.3. The step ends at 1.3, halfway up it, and the crate at 1.2.
        auto* block = shape<BevelBox>(home, "block", Vector3(1.6f, 1.3f, 1.2f), Vector3(0.0f, 12.0f, 0.0f));
        block->size = Vector3(2.2f, 2.0f, 2.2f);
        block->bevel = 0.14f;
        block->color = kStone;
        auto* step = shape<BevelBox>(home, "step", Vector3(0.1f, 0.8f, 1.8f), Vector3(0.0f, -8.0f, 0.0f));
        step->size = Vector3(1.4f, 1.0f, 1.4f);
        step->bevel = 0.1f;
        step->color = kStone * 0.95f;
        step->color.a = 1.0f;
        auto* crate = shape<BevelBox>(home, "crate", Vector3(0.9f, 0.75f, -3.3f), Vector3(0.0f, 25.0f, 0.0f));
        crate->size = Vector3(0.9f, 0.9f, 0.9f);
        crate->bevel = 0.08f;
        crate->color = kWorkable;
        // A handle on the block's face, for the hands.
        auto* handle =
            shape<FacetCylinder>(home, "handle", Vector3(0.85f, 1.9f, 0.05f), Vector3(0.0f, 12.0f, 90.0f));
        // The 90 degree roll lays the upright cylinder on its side, and its yaw of 12 is the
        // block's own, so turn the two together.
        handle->radius = 0.07f;
        handle->height = 0.8f;
        handle->color = kWorkable;
        for (float end : {-0.36f, 0.36f}) {
            auto* peg =
                shape<FacetCylinder>(home, "peg", Vector3(0.85f + end * 0.98f, 1.9f, 0.05f + end * 0.21f + 0.1f),
                                Vector3(90.0f, 12.0f, 0.0f));
            peg->radius = 0.05f;
            peg->height = 0.2f;
            peg->color = kWorkable * 0.8f;
            peg->color.a = 1.0f;
        }
        // Pebbles.
        const Vector3 pebbles[] = {{2.9f, 0.38f, -2.2f}, {-2.2f, 0.36f, -3.0f}, {3.6f, 0.36f, 1.9f}};
        uint32_t seed = 71;
        for (const Vector3& p : pebbles) {
            auto* pebble = shape<FacetSphere>(home, "pebble", p);
            pebble->radius = 0.22f;
            pebble->subdivisions = 0;
            pebble->squash = Vector3(1.2f, 0.6f, 1.0f);
            pebble->seed = seed++;
            pebble->color = kStone * 0.9f;
            pebble->color.a = 1.0f;
        }
    }
    {
        // The climber stand-in: a chunky body, a head and two big hands.
        Object* climber = child(home, "climber", Vector3(-1.3f, 0.3f, -0.6f), Vector3(0.0f, 215.0f, 0.0f));
        auto* body = shape<FacetCapsule>(climber, "body", Vector3(0.0f, 0.75f, 0.0f));
        body->radius = 0.34f;
        body->height = 1.1f;
        body->sides = 12;
        body->color = kClimber;
        auto* head = shape<FacetSphere>(climber, "head", Vector3(0.0f, 1.55f, 0.0f));
        head->radius = 0.3f;
        head->subdivisions = 2;
        head->color = Color(1.0f, 0.86f, 0.72f);
        for (float side : {-1.0f, 1.0f}) {
            // The eye's centre is about 0.287 from the head's, just within the 0.3 radius, so
            // roughly 0.04 of the eye stands out. Positive z is the climber's front.
            auto* eye = shape<FacetSphere>(climber, "eye", Vector3(side * 0.11f, 1.6f, 0.26f));
            eye->radius = 0.055f;
            eye->subdivisions = 1;
            eye->color = Color(0.16f, 0.14f, 0.2f);
        }
        for (float side : {-1.0f, 1.0f}) {
            auto* hand = shape<FacetSphere>(climber, "hand", Vector3(side * 0.5f, 0.95f, 0.18f));
            hand->radius = 0.17f;
            hand->subdivisions = 1;
            hand->color = Color(1.0f, 0.86f, 0.72f);
            // Pitched by 90 degrees, the capsule lies along z. Its centre height equals its
            // radius, so the sole touches the climber's y = 0, which is the top of the turf.
            auto* foot = shape<FacetCapsule>(climber, "foot", Vector3(side * 0.17f, 0.12f, 0.06f),
                                        Vector3(90.0f, 0.0f, 0.0f));
            foot->radius = 0.12f;
            foot->height = 0.42f;
            foot->sides = 8;
            foot->color = kClimber * 0.8f;
            foot->color.a = 1.0f;
        }
    }

    {
        // A sign by the way up, facing the camera.
        Object* sign = child(home, "sign", Vector3(-3.9f, 0.3f, -3.4f), Vector3(0.0f, 18.0f, 0.0f));
        for (float side : {-1.0f, 1.0f}) {
            auto* post = shape<FacetCylinder>(sign, "post", Vector3(side * 0.95f, 0.6f, 0.0f));
            post->radius = 0.07f;
            post->height = 1.2f;
            post->sides = 6;
            post->color = kWood * 0.8f;
            post->color.a = 1.0f;
        }
        auto* board = shape<BevelBox>(sign, "board", Vector3(0.0f, 1.0f, -0.02f));
        board->size = Vector3(2.3f, 0.55f, 0.08f);
        board->bevel = 0.025f;
        board->color = kWood;
        // The board is 0.08 thick around z = -0.02, so its front is at -0.06; the text floats
        // 0.015 before it and isn't buried in the wood.
        Object* label = child(sign, "label", Vector3(0.0f, 1.0f, -0.075f));
        auto* text = label->addComponent<TextMesh>();
        text->setCharacterSize(0.33f);
        text->setColor(Color(1.0f, 0.97f, 0.9f));
        text->setText("HANDHOLD");
    }

    // A second island across a rope bridge, higher up.
    Object* far = island(root, "lookout", Vector3(13.0f, 1.6f, 9.0f), 4.0f, 5.5f, 8, 7);
    // Positions here are relative to the lookout, so this tree stands at (14.0, 1.9, 10.4) in the
    // scene.
    tree(far, Vector3(1.0f, 0.3f, 1.4f), TreeStyle::Round, 2.4f, 5);
    tree(far, Vector3(-1.2f, 0.3f, 1.9f), TreeStyle::Pine, 3.0f, 6);
    tufts(far, {Vector3(0.5f, 0.3f, -1.5f), Vector3(-1.6f, 0.3f, -0.6f), Vector3(2.2f, 0.3f, -0.2f)});
    {
        auto* beacon = shape<FacetCylinder>(far, "beacon", Vector3(-0.4f, 1.3f, -0.3f));
        beacon->radius = 0.35f;
        beacon->height = 2.0f;
        beacon->sides = 10;
        beacon->color = Color(0.35f, 0.72f, 0.95f);
    }
    // Given in the root's space, since the bridge belongs to neither island. Both ends lie near an
    // island's rim and 0.02 above its turf: 0.32 against 0.3, and 1.92 against 1.6 + 0.3. Moving
    // or resizing an island means changing these points.
    bridge(root, Vector3(5.4f, 0.32f, 2.6f), Vector3(9.6f, 1.92f, 6.6f), 9);

    // Far islands and cloud banks give depth and height.
    island(root, "far1", Vector3(-26.0f, 4.0f, 40.0f), 5.0f, 7.0f, 8, 11);
    island(root, "far2", Vector3(30.0f, -3.0f, 55.0f), 7.0f, 9.0f, 9, 12);
    // About 95 units from the camera, well inside the fog's range, so it shows paler than the near
    // islands.
    island(root, "far3", Vector3(-8.0f, 9.0f, 80.0f), 6.0f, 8.0f, 7, 13);
    Object* clouds = child(root, "clouds", Vector3(0.0f));
    cloud(clouds, Vector3(-12.0f, -7.5f, 6.0f), 3.2f, 81);
    cloud(clouds, Vector3(17.0f, -6.5f, -2.0f), 2.8f, 91);
    cloud(clouds, Vector3(4.0f, -9.0f, 16.0f), 3.6f, 101);
    cloud(clouds, Vector3(-18.0f, -10.0f, 18.0f), 4.0f, 21);
    cloud(clouds, Vector3(8.0f, -13.0f, 26.0f), 5.0f, 31);
    cloud(clouds, Vector3(28.0f, -8.0f, 38.0f), 4.5f, 41);
    cloud(clouds, Vector3(-34.0f, -5.0f, 62.0f), 6.0f, 51);
    cloud(clouds, Vector3(6.0f, -16.0f, 2.0f), 3.5f, 61);
    cloud(clouds, Vector3(22.0f, -12.0f, 10.0f), 3.0f, 71);
    return root;
}
