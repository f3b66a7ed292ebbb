/*
 * Supplies the GLSL bodies for the shadow, line, full-screen and UI programs, without version
 * lines, since buildProgram() puts those in front. A vertex and a fragment source fit together
 * through the names they share, v_UV and v_Color, and the uniform names are the contract with the
 * code that sets them. Occlusion is computed first and then blurred and multiplied in; bloom is
 * filtered, blurred and then added. The occlusion and depth of field sources start with the shared
 * depth helpers.
 */
#include "engine/render/gl/PostShaders.h"

namespace engine::postshaders {
namespace {

// View-space position from the depth buffer; u_Lens = (near, far, tan(fov/2) * aspect, tan(fov/2)).
const char* kDepthHelpers = R"(
uniform sampler2D u_Depth;
uniform vec4 u_Lens;
float viewDepth(float d)
{
    float z = d * 2.0 - 1.0;
    float n = u_Lens.x;
    float f = u_Lens.y;
    return 2.0 * n * f / (f + n - z * (f - n));
}
vec3 viewPosition(vec2 uv)
{
    float z = viewDepth(texture(u_Depth, uv).r);
    return vec3((uv * 2.0 - 1.0) * u_Lens.zw * z, z);
}
)";
} // namespace

// A mat4 attribute fills four locations, one per column, so i_Model occupies 4 to 7 and no other
// attribute may use them.
std::string shadowVertex()
{
    return R"(
layout(location = 0) in vec3 a_Position;
layout(location = 4) in mat4 i_Model;
uniform mat4 u_LightViewProj;
void main()
{
    gl_Position = u_LightViewProj * i_Model * vec4(a_Position, 1.0);
}
)";
}

// Depth is written without any fragment code, so an empty main suffices and no colour output is
// declared.
std::string shadowFragment()
{
    return std::string("void main() {}\n");
}

// There is no model matrix: positions must already be in the space u_LineViewProj maps from.
std::string lineVertex()
{
    return R"(
layout(location = 0) in vec3 a_Position;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_LineViewProj;
out vec4 v_Color;
void main()
{
    v_Color = a_Color;
    gl_Position = u_LineViewProj * vec4(a_Position, 1.0);
}
)";
}

std::string lineFragment()
{
    return R"(
in vec4 v_Color;
out vec4 o_Color;
void main() { o_Color = v_Color; }
)";
}

// Positions are taken as clip coordinates: corner (-1, -1) gives UV (0, 0) and (1, 1) gives (1,
// 1).
std::string fullScreenVertex()
{
    return R"(
layout(location = 0) in vec3 a_Position;
out vec2 v_UV;
void main()
{
    v_UV = a_Position.xy * 0.5 + 0.5;
    gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
)";
}

// Alpha is forced to 1, so whatever the source holds there does not reach the target.
std::string copyFragment()
{
    return R"(
in vec2 v_UV;
uniform sampler2D u_Source;
out vec4 o_Color;
void main() { o_Color = vec4(texture(u_Source, v_UV).rgb, 1.0); }
)";
}

// Twelve points in the hemisphere above the surface are projected back to the screen and compared
// with the stored depth. The normal comes from screen derivatives of the position and is flipped
// towards the camera. Points off the screen are skipped but still count in the divisor, so borders
// darken less. With six points fully hidden and intensity 1, the result is 0.5.
std::string aoFragment()
{
    // viewDepth() undoes the perspective depth: with near 1 and far 100, a stored 0 gives 1, 0.5
    // gives about 1.98 and 1 gives 100. A raw depth of 1 means nothing was drawn there, so it
    // returns white early.
    return std::string(kDepthHelpers) + R"(
in vec2 v_UV;
uniform vec2 u_Texel;
uniform float u_Radius;
uniform float u_Intensity;
out vec4 o_Color;
void main()
{
    float raw = texture(u_Depth, v_UV).r;
    if (raw >= 1.0) {
        o_Color = vec4(1.0);
        return;
    }
    vec3 p = viewPosition(v_UV);
    vec3 n = normalize(cross(dFdx(p), dFdy(p)));
    if (dot(n, p) > 0.0) {
        n = -n;
    }
    // Interleaved gradient noise: a fixed per-pixel turn of the sample spiral, blurred away later.
    float turn = 6.2831853 * fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    float occlusion = 0.0;
    const int kSamples = 12;
    for (int i = 0; i < kSamples; ++i) {
        float t = (float(i) + 0.5) / float(kSamples);
        float a = turn + float(i) * 2.3999632;
        vec3 dir = vec3(cos(a) * sqrt(1.0 - t), sin(a) * sqrt(1.0 - t), sqrt(t));
        // A frame around the normal.
        vec3 tangent = normalize(abs(n.y) < 0.99 ? cross(n, vec3(0.0, 1.0, 0.0)) : cross(n, vec3(1.0, 0.0, 0.0)));
        vec3 bitangent = cross(n, tangent);
        vec3 s = p + (tangent * dir.x + bitangent * dir.y + n * dir.z) * u_Radius * mix(0.2, 1.0, t);
        vec2 uv = s.xy / (s.z * u_Lens.zw) * 0.5 + 0.5;
        if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) {
            continue;
        }
        float scene = viewDepth(texture(u_Depth, uv).r);
        float range = smoothstep(0.0, 1.0, u_Radius / max(abs(p.z - scene), 1e-4));
        occlusion += (scene < s.z - 0.02 ? 1.0 : 0.0) * range;
    }
    float ao = clamp(1.0 - occlusion / float(kSamples) * u_Intensity, 0.0, 1.0);
    o_Color = vec4(ao, ao, ao, 1.0);
}
)";
}

// Offsets of -1.5, -0.5, 0.5 and 1.5 texels on each axis make a 4 by 4 box centred on the pixel,
// which averages out the noise of the occlusion pass.
std::string aoApplyFragment()
{
    return R"(
in vec2 v_UV;
uniform sampler2D u_Source;
uniform sampler2D u_Occlusion;
uniform vec2 u_Texel;
out vec4 o_Color;
void main()
{
    float ao = 0.0;
    for (int y = -2; y < 2; ++y) {
        for (int x = -2; x < 2; ++x) {
            ao += texture(u_Occlusion, v_UV + (vec2(x, y) + 0.5) * u_Texel).r;
        }
    }
    ao /= 16.0;
    o_Color = vec4(texture(u_Source, v_UV).rgb * ao, 1.0);
}
)";
}

// With focus distance 10, range 2 and largest radius 8, depth 11 stays sharp, 13 blurs by 4 pixels
// and 14 by the full 8. A neighbour counts only if its own blur reaches this pixel. The weight
// starts at 1 for the centre, so the division is never by zero.
std::string dofFragment()
{
    return std::string(kDepthHelpers) + R"(
in vec2 v_UV;
uniform sampler2D u_Source;
uniform vec2 u_Texel;
uniform vec3 u_Focus; // distance, range, largest radius in pixels
out vec4 o_Color;
float blurAt(vec2 uv)
{
    float z = viewDepth(texture(u_Depth, uv).r);
    return clamp((abs(z - u_Focus.x) - u_Focus.y) / max(u_Focus.y, 1e-3), 0.0, 1.0) * u_Focus.z;
}
void main()
{
    float r = blurAt(v_UV);
    vec3 sum = texture(u_Source, v_UV).rgb;
    float weight = 1.0;
    if (r > 0.5) {
        for (int i = 0; i < 16; ++i) {
            float t = (float(i) + 0.5) / 16.0;
            float a = float(i) * 2.3999632;
            vec2 offset = vec2(cos(a), sin(a)) * sqrt(t) * r * u_Texel;
            vec2 uv = v_UV + offset;
            // Sharp things in front do not bleed into the blur behind them.
            float w = step(sqrt(t) * r, blurAt(uv) + 0.5);
            sum += texture(u_Source, uv).rgb * w;
            weight += w;
        }
    }
    o_Color = vec4(sum / weight, 1.0);
}
)";
}

// With a threshold of 0.85, luminance 0.8 gives nothing, 0.9 gives half and 1 or more passes
// whole. The threshold must stay below 1.05, as smoothstep is undefined once its lower edge
// reaches the upper.
std::string bloomPrefilterFragment()
{
    return R"(
in vec2 v_UV;
uniform sampler2D u_Source;
uniform float u_Threshold;
out vec4 o_Color;
void main()
{
    vec3 c = texture(u_Source, v_UV).rgb;
    // By luminance, with a short knee below the threshold so glows fade in rather than switch on:
    // a pale sky stays clear, sunlit white and emission glow.
    float b = dot(c, vec3(0.2126, 0.7152, 0.0722));
    float k = smoothstep(u_Threshold - 0.05, 1.0, b);
    o_Color = vec4(c * k, 1.0);
}
)";
}

// Blurs along u_Step only, so a round blur takes two runs, one per axis: 18 reads instead of 81.
// The centre weight plus twice the other four comes to about 1, which keeps brightness unchanged.
std::string blurFragment()
{
    return R"(
in vec2 v_UV;
uniform sampler2D u_Source;
uniform vec2 u_Step;
out vec4 o_Color;
void main()
{
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 c = texture(u_Source, v_UV).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        c += texture(u_Source, v_UV + u_Step * float(i)).rgb * w[i];
        c += texture(u_Source, v_UV - u_Step * float(i)).rgb * w[i];
    }
    o_Color = vec4(c, 1.0);
}
)";
}

// The glow is added without a clamp, so sums above 1 are left to the target's format; intensity 0
// returns the source colour.
std::string bloomApplyFragment()
{
    return R"(
in vec2 v_UV;
uniform sampler2D u_Source;
uniform sampler2D u_Bloom;
uniform float u_Intensity;
out vec4 o_Color;
void main()
{
    o_Color = vec4(texture(u_Source, v_UV).rgb + texture(u_Bloom, v_UV).rgb * u_Intensity, 1.0);
}
)";
}

std::string uiVertex()
{
    return R"(
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_UIViewProj;
out vec2 v_UV;
out vec4 v_Color;
void main()
{
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = u_UIViewProj * vec4(a_Position, 1.0);
}
)";
}

// The product covers alpha too, so a plain white texture leaves the vertex colour as it is.
std::string uiFragment()
{
    return R"(
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main() { o_Color = v_Color * texture(u_Texture, v_UV); }
)";
}

} // namespace engine::postshaders
