// The built-in shaders. Every object shader shares one vertex layout and the per-frame block below.

#include "engine/render/Shader.h"

namespace engine {
namespace {

// Per-frame values for every program, bound at block index 0 (see Renderer.cpp for the C++ twin).
const char* kFrameBlock = R"(
layout(std140) uniform Frame {
    mat4 u_View;
    mat4 u_Proj;
    mat4 u_ViewProj;
    mat4 u_InvViewProj;
    mat4 u_Shadow;
    vec4 u_CameraPos;
    vec4 u_SunDir;        // towards the sun; w 1 when there is one
    vec4 u_SunColor;      // colour times intensity
    vec4 u_AmbientSky;
    vec4 u_AmbientEquator;
    vec4 u_AmbientGround;
    vec4 u_FogColor;
    vec4 u_Fog;           // mode (0 none, 1 linear, 2 exp, 3 exp2), density, start, end
    vec4 u_ShadowParams;  // 1 / map size, strength, 0 off / 1 hard / 2 soft, normal bias in metres
    vec4 u_PointPos[4];   // position, range
    vec4 u_PointColor[4]; // colour times intensity
    vec4 u_Time;          // seconds, screen width, screen height
};
)";

// i_Model is a mat4 and takes locations 4 to 7, one per column, so the columns of the normal
// matrix start at 8. v_Normal leaves here without being normalized; the lit fragment stage does
// that after interpolation. _MainTex_ST scales with xy and shifts with zw: (2, 2, 0.5, 0) takes UV
// (0.25, 0.5) to (1, 1).
const char* kObjectVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 i_Model;
layout(location = 8) in vec3 i_N0;
layout(location = 9) in vec3 i_N1;
layout(location = 10) in vec3 i_N2;
uniform vec4 _MainTex_ST;
out vec3 v_World;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main()
{
    vec4 world = i_Model * vec4(a_Position, 1.0);
    v_World = world.xyz;
    v_Normal = mat3(i_N0, i_N1, i_N2) * a_Normal;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    gl_Position = u_ViewProj * world;
}
)";

// f is the share of the surface colour that is kept, 1 meaning no fog. Linear fog from 10 to 50
// keeps (50 - 20) / 40 = 0.75 at distance 20; the max() guards the division when start and end are
// equal. Both exponential modes keep about 0.37 where density times distance is 1. The mode is
// stored as a float, hence the comparisons at halves.
const char* kFogFunction = R"(
vec3 applyFog(vec3 colour, vec3 world)
{
    if (u_Fog.x < 0.5) {
        return colour;
    }
    float d = length(world - u_CameraPos.xyz);
    float f;
    if (u_Fog.x < 1.5) {
        f = clamp((u_Fog.w - d) / max(u_Fog.w - u_Fog.z, 1e-4), 0.0, 1.0);
    } else if (u_Fog.x < 2.5) {
        f = exp(-u_Fog.y * d);
    } else {
        f = exp(-(u_Fog.y * d) * (u_Fog.y * d));
    }
    return mix(u_FogColor.rgb, colour, f);
}
)";

// sunShadow() returns 1 for lit: points outside the map count as lit, and the last 15 percent
// towards its border fades to lit. main() calls it only when the surface faces the sun, which
// saves the lookups elsewhere. Back faces flip the normal so both sides are lit. The highlight
// exponent runs from 8 to 1024 as gloss goes from 0 to 1, and since gloss also scales the
// highlight, 0 removes it. A point light falls off as the square of 1 - dist / range: at half its
// range a quarter remains, at full range nothing.
const char* kLitFragment = R"(
in vec3 v_World;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform sampler2D _MainTex;
uniform sampler2DShadow u_ShadowMap;
uniform int u_LightMask; // bit 0 the sun, bits 1..4 the point lights
uniform int u_ReceiveShadows;
out vec4 o_Color;

float sunShadow(vec3 n)
{
    if (u_ShadowParams.z < 0.5 || u_ReceiveShadows == 0) {
        return 1.0;
    }
    vec4 s = u_Shadow * vec4(v_World + n * u_ShadowParams.w, 1.0);
    vec3 c = s.xyz / s.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) {
        return 1.0;
    }
    float lit;
    if (u_ShadowParams.z < 1.5) {
        lit = texture(u_ShadowMap, c);
    } else {
        // 4x4 texels of bilinear comparisons: soft edges, still tight enough for a hand's shadow.
        float t = u_ShadowParams.x;
        lit = 0.0;
        for (int y = -1; y <= 1; ++y) {
            for (int x = -1; x <= 1; ++x) {
                lit += texture(u_ShadowMap, vec3(c.xy + vec2(x, y) * t * 1.5, c.z));
            }
        }
        lit /= 9.0;
    }
    // Fade out at the far end of the shadowed range rather than cut off.
    float edge = max(abs(c.x - 0.5), abs(c.y - 0.5)) * 2.0;
    lit = mix(lit, 1.0, smoothstep(0.85, 1.0, edge));
    return mix(1.0, lit, u_ShadowParams.y);
}

vec3 ambient(vec3 n)
{
    float up = n.y;
    return up >= 0.0 ? mix(u_AmbientEquator.rgb, u_AmbientSky.rgb, up)
                     : mix(u_AmbientEquator.rgb, u_AmbientGround.rgb, -up);
}

void main()
{
    vec4 base = _Color * v_Color * texture(_MainTex, v_UV);
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) {
        n = -n;
    }
    vec3 v = normalize(u_CameraPos.xyz - v_World);
    vec3 light = ambient(n);
    vec3 specular = vec3(0.0);
    float gloss = clamp(_Glossiness, 0.0, 1.0);
    float power = exp2(3.0 + gloss * 7.0);
    if (u_SunDir.w > 0.5 && (u_LightMask & 1) != 0) {
        vec3 l = u_SunDir.xyz;
        float ndl = dot(n, l);
        float shadow = ndl > 0.0 ? sunShadow(n) : 0.0;
        light += u_SunColor.rgb * max(ndl, 0.0) * shadow;
        vec3 h = normalize(l + v);
        specular += u_SunColor.rgb * pow(max(dot(n, h), 0.0), power) * gloss * 0.6 * shadow * step(0.0, ndl);
    }
    for (int i = 0; i < 4; ++i) {
        if (u_PointColor[i].w < 0.5 || (u_LightMask & (2 << i)) == 0) {
            continue;
        }
        vec3 d = u_PointPos[i].xyz - v_World;
        float dist = length(d);
        float range = u_PointPos[i].w;
        float fall = clamp(1.0 - dist / range, 0.0, 1.0);
        fall *= fall;
        vec3 l = d / max(dist, 1e-4);
        light += u_PointColor[i].rgb * max(dot(n, l), 0.0) * fall;
        vec3 h = normalize(l + v);
        specular += u_PointColor[i].rgb * pow(max(dot(n, h), 0.0), power) * gloss * 0.6 * fall;
    }
    vec3 colour = base.rgb * light + specular + _EmissionColor.rgb;
    o_Color = vec4(applyFog(colour, v_World), base.a);
}
)";

// _Fog is the material's own switch, while u_Fog holds the scene's fog mode; fog shows only when
// both are on. The v_Normal written by kObjectVertex goes unread here, which GLSL permits; an
// input used here but not written there would fail to link.
const char* kUnlitFragment = R"(
in vec3 v_World;
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Fog;
out vec4 o_Color;
void main()
{
    vec4 c = _Color * v_Color * texture(_MainTex, v_UV);
    o_Color = vec4(_Fog > 0.5 ? applyFog(c.rgb, v_World) : c.rgb, c.a);
}
)";

const char* kUiFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main()
{
    o_Color = _Color * v_Color * texture(_MainTex, v_UV);
}
)";

// Glyphs are distance fields: 0.5 is the outline, so edges stay sharp at any size.
const char* kTextFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main()
{
    float d = texture(_MainTex, v_UV).a;
    float w = max(fwidth(d) * 0.7, 1e-4);
    float a = smoothstep(0.5 - w, 0.5 + w, d);
    vec4 c = _Color * v_Color;
    o_Color = vec4(c.rgb, c.a * a);
}
)";

// The offset is added after u_View, so a sprite faces the camera and keeps its size in metres
// whatever the scale in i_Model. A corner with a_Normal (0.1, -0.1) moves 10 cm right and down in
// the view. v_World is taken before the offset, so fog is worked out for the unmoved point.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal; // corner offset in view space (metres), rotation unused
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 i_Model;
uniform vec4 _MainTex_ST;
out vec3 v_World;
out vec2 v_UV;
out vec4 v_Color;
void main()
{
    vec4 world = i_Model * vec4(a_Position, 1.0);
    v_World = world.xyz;
    vec4 view = u_View * world;
    view.xy += a_Normal.xy;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    gl_Position = u_Proj * view;
}
)";

// r is 0 at the middle of the UV square and 1 at the middle of its sides, so this expects v_UV to
// run from 0 to 1 over the sprite. At r 0.65 the smoothstep gives 0.5, and at full softness alpha
// is halved there.
const char* kParticleFragment = R"(
in vec3 v_World;
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Softness; // 0 square sprites, 1 round soft puffs
out vec4 o_Color;
void main()
{
    vec4 c = _Color * v_Color * texture(_MainTex, v_UV);
    float r = length(v_UV * 2.0 - 1.0);
    c.a *= mix(1.0, 1.0 - smoothstep(0.3, 1.0, r), _Softness);
    o_Color = vec4(applyFog(c.rgb, v_World), c.a);
}
)";

// A diagonal wipe with a bright glint on its front. _Phase 0 shows nothing, 1 all of _MainTex;
// _InvertPhase runs the wipe from the other corner.
const char* kTransitionFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Phase;
uniform float _InvertPhase;
out vec4 o_Color;
void main()
{
    const float edge = 0.15;
    float along = v_UV.x * 0.75 + v_UV.y * 0.25;
    if (_InvertPhase > 0.5) {
        along = 1.0 - along;
    }
    float front = clamp(_Phase, 0.0, 1.0) * (1.0 + edge);
    float reveal = 1.0 - smoothstep(front - edge, front, along);
    float glint = reveal * (1.0 - reveal) * 4.0;
    vec4 c = _Color * v_Color * texture(_MainTex, v_UV);
    o_Color = vec4(c.rgb + vec3(glint * 0.6), c.a * reveal);
}
)";

// The positions are used directly as clip coordinates, so the mesh must span -1 to 1 in x and y to
// fill the screen. z and w are both 1, which puts the sky on the far plane; a strict less-than
// depth test against a buffer cleared to 1 would reject it.
const char* kSkyVertex = R"(
layout(location = 0) in vec3 a_Position;
out vec2 v_Ndc;
void main()
{
    v_Ndc = a_Position.xy;
    gl_Position = vec4(a_Position.xy, 1.0, 1.0);
}
)";

// Unprojects the pixel on the far plane and takes the direction from the camera to it. The floor
// of 0.01 on the exponent matters because pow(0, 0) is undefined in GLSL and the base is 0 well
// below the horizon. At y -0.2 the ground smoothstep is 0.5, squared to 0.25; from -0.4 down only
// the ground colour is left. The two powers of s give a wide halo and a tight core around the sun.
const char* kSkyFragment = R"(
in vec2 v_Ndc;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform float _Exponent;
uniform float _SunGlow;
out vec4 o_Color;
void main()
{
    vec4 far = u_InvViewProj * vec4(v_Ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_CameraPos.xyz);
    float y = dir.y;
    // Both blends ease out of the horizon, so no line shows where they meet.
    float up = pow(smoothstep(-0.03, 1.0, y), max(_Exponent, 0.01));
    float down = smoothstep(0.0, 0.4, -y);
    vec3 c = mix(mix(_HorizonColor.rgb, _TopColor.rgb, up), _GroundColor.rgb, down * down);
    if (u_SunDir.w > 0.5) {
        float s = max(dot(dir, u_SunDir.xyz), 0.0);
        c += u_SunColor.rgb * (pow(s, 24.0) * 0.25 + pow(s, 400.0) * 0.6) * _SunGlow;
    }
    o_Color = vec4(c, 1.0);
}
)";

// A property carries both a colour and a number; each of these helpers sets its type and fills the
// slot that type does not use with a fixed value.
ShaderProperty colour(const char* name, Color c)
{
    return ShaderProperty{name, ShaderPropertyType::Color, c, 0.0f};
}
ShaderProperty number(const char* name, float v)
{
    return ShaderProperty{name, ShaderPropertyType::Float, Color(), v};
}
ShaderProperty texture(const char* name)
{
    return ShaderProperty{name, ShaderPropertyType::Texture, Color::white, 0.0f};
}

// The version line and precisions come from the GL layer, which knows the dialect.
std::string header()
{
    // Comes first in every stage, since GLSL needs a name declared before its use. Returning a
    // std::string also lets the + in makeShaders() join text; two const char* cannot be added.
    return kFrameBlock;
}

// Settings not assigned here keep the defaults of Shader. Names must differ, as find() returns the
// first match.
std::vector<Shader> makeShaders()
{
    std::vector<Shader> list;
    Shader lit;
    lit.name = "lit";
    lit.properties = {colour("_Color", Color::white), colour("_EmissionColor", Color::black),
                      number("_Glossiness", 0.2f), texture("_MainTex")};
    lit.vertexSource = header() + kObjectVertex;
    // applyFog() reads the frame block and is called from the fragment main, so it has to stand
    // between the two.
    lit.fragmentSource = header() + kFogFunction + kLitFragment;
    list.push_back(lit);

    Shader unlit;
    unlit.name = "unlit";
    unlit.properties = {colour("_Color", Color::white), texture("_MainTex"), number("_Fog", 1.0f)};
    unlit.vertexSource = header() + kObjectVertex;
    unlit.fragmentSource = header() + kFogFunction + kUnlitFragment;
    list.push_back(unlit);

    Shader ui;
    ui.name = "ui";
    ui.renderQueue = 3000;
    ui.blend = BlendMode::Alpha;
    // A see-through surface that wrote depth would hide whatever is drawn behind it later.
    ui.writesDepth = false;
    ui.cullsBackFaces = false;
    ui.properties = {colour("_Color", Color::white), texture("_MainTex")};
    ui.vertexSource = header() + kObjectVertex;
    ui.fragmentSource = header() + kUiFragment;
    // push_back copies, so ui stays usable as the template for text and transition below; a
    // setting changed above reaches those two as well.
    list.push_back(ui);

    Shader text = ui;
    text.name = "text";
    text.fragmentSource = header() + kTextFragment;
    list.push_back(text);

    Shader particles;
    particles.name = "particles";
    particles.renderQueue = 3000;
    particles.blend = BlendMode::Alpha;
    particles.writesDepth = false;
    particles.cullsBackFaces = false;
    particles.properties = {colour("_Color", Color::white), texture("_MainTex"), number("_Softness", 1.0f)};
    particles.vertexSource = header() + kParticleVertex;
    particles.fragmentSource = header() + kFogFunction + kParticleFragment;
    list.push_back(particles);

    Shader transition = ui;
    transition.name = "transition";
    // This replaces the whole list copied from ui, so _Color and _MainTex are named again. In the
    // shader the front travels to 1.15, not 1, so that at phase 1 the soft edge has left the far
    // corner. At phase 0.5 it stands at 0.575, and a point 0.5 along is half revealed with the
    // glint at its peak.
    transition.properties = {colour("_Color", Color::white), texture("_MainTex"), number("_Phase", 0.0f),
                             number("_InvertPhase", 0.0f)};
    transition.fragmentSource = header() + kTransitionFragment;
    list.push_back(transition);

    Shader sky;
    sky.name = "sky";
    sky.renderQueue = 1000;
    sky.writesDepth = false;
    sky.cullsBackFaces = false;
    sky.properties = {colour("_TopColor", Color(0.36f, 0.58f, 0.86f)),
                      colour("_HorizonColor", Color(0.86f, 0.9f, 0.93f)),
                      colour("_GroundColor", Color(0.62f, 0.66f, 0.7f)), number("_Exponent", 0.6f),
                      number("_SunGlow", 1.0f)};
    sky.vertexSource = header() + kSkyVertex;
    sky.fragmentSource = header() + kSkyFragment;
    list.push_back(sky);
    return list;
}

const std::vector<Shader>& shaders()
{
    // Built on the first call, so it is ready even for code running during static initialization.
    // The list is const and never grows, which keeps the pointers from find() valid until the
    // program shuts down.
    static const std::vector<Shader> list = makeShaders();
    return list;
}

} // namespace

// Returns null when this shader has no such property. The pointer leads into this Shader's own
// list, so changing that list can invalidate it.
const ShaderProperty* Shader::property(std::string_view propertyName) const
{
    for (const ShaderProperty& p : properties) {
        if (p.name == propertyName) {
            return &p;
        }
    }
    return nullptr;
}

const Shader* Shader::find(std::string_view shaderName)
{
    for (const Shader& s : shaders()) {
        if (s.name == shaderName) {
            return &s;
        }
    }
    return nullptr;
}

std::vector<std::string> Shader::names()
{
    std::vector<std::string> out;
    for (const Shader& s : shaders()) {
        out.push_back(s.name);
    }
    return out;
}

} // namespace engine
