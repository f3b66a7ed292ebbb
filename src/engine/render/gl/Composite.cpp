// The screen image's way from the cameras' drawing to the output: the profile's effects, then the
// scale up to the screen's size.

#include "engine/render/Camera.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/gl/Device.h"

#include <cmath>

namespace engine {

namespace {

// Leaves `unit` active, so a later plain glBindTexture lands on that unit.
void bindTexture(int unit, GLuint texture)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

} // namespace

// Runs the enabled effects in a fixed order: ambient occlusion, depth of field, bloom, then the
// copy to the output. `colour` names the latest image throughout; with no effect enabled it is
// still the source, and the copy is the one pass. Needs `stats` set, since drawFullScreen counts
// into it.
void Renderer::Device::composite(PostProcessProfile* profile, const Camera* camera, int outWidth,
                                 int outHeight, bool window)
{
    // Multisampled renderbuffers cannot be sampled by a shader, so with antialiasing the passes
    // read the resolved copy.
    Target& source = scene.samples > 0 ? resolved : scene;
    int w = source.width;
    int h = source.height;
    GLuint colour = source.colour;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // The full-screen triangle's corners run counter-clockwise, while drawCamera makes clockwise
    // the front, so culling could drop it.
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);

    // Effects ping-pong between two targets of the drawing's size.
    Target* next = &ping;
    // The caller sets uniforms and textures beforehand. `into` must not be the texture being read,
    // as reading and writing one image in the same draw is undefined in GL.
    auto pass = [&](Program& p, Target& into) {
        glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
        glViewport(0, 0, into.width, into.height);
        glUseProgram(p.id);
        boundProgram = p.id;
        drawFullScreen();
    };
    // Makes the image just written the next input and points `next` at the other target. After the
    // first effect `colour` is ping's and `next` is pong.
    auto flip = [&]() {
        colour = next->colour;
        next = next == &ping ? &pong : &ping;
    };

    // Near, far, then the half width and half height of the view at distance 1. A 60 degree field
    // of view at aspect 2 gives about 1.155 and 0.577.
    Vector4 lens(0.3f, 1000.0f, 1.0f, 1.0f);
    if (camera) {
        float t = std::tan(camera->fieldOfView * 0.5f * math::kDegToRad);
        lens = Vector4(camera->nearClipPlane, camera->farClipPlane, t * camera->aspect(), t);
    }
    Vector2 texel(1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h));
    bool perspective = camera && !camera->orthographic;

    if (profile && perspective) {
        if (auto* ao = profile->get<AmbientOcclusion>(); ao && ao->active && ao->intensity > 0.0f) {
            // ensure() rebinds the active unit's texture when it builds, so it runs before the
            // inputs are bound.
            ping.ensure(w, h, 0, true, false);
            pong.ensure(w, h, 0, true, false);
            aoTarget.ensure(w, h, 0, true, false);
            // glUniform calls write to the current program, so it is made current here, ahead of
            // pass().
            glUseProgram(aoProgram.id);
            glUniform1i(aoProgram.location("u_Depth"), 1);
            glUniform4f(aoProgram.location("u_Lens"), lens.x, lens.y, lens.z, lens.w);
            glUniform2f(aoProgram.location("u_Texel"), texel.x, texel.y);
            glUniform1f(aoProgram.location("u_Radius"), ao->radius);
            glUniform1f(aoProgram.location("u_Intensity"), ao->intensity);
            bindTexture(1, source.depth);
            pass(aoProgram, aoTarget);
            glUseProgram(aoApplyProgram.id);
            glUniform1i(aoApplyProgram.location("u_Source"), 0);
            glUniform1i(aoApplyProgram.location("u_Occlusion"), 2);
            glUniform2f(aoApplyProgram.location("u_Texel"), texel.x, texel.y);
            bindTexture(0, colour);
            bindTexture(2, aoTarget.colour);
            pass(aoApplyProgram, *next);
            flip();
        }
        if (auto* dof = profile->get<DepthOfField>(); dof && dof->active && dof->maxBlur > 0.0f) {
            // If occlusion ran, `colour` already belongs to ping. The same size and settings make
            // these calls do nothing, so that image survives.
            ping.ensure(w, h, 0, true, false);
            pong.ensure(w, h, 0, true, false);
            glUseProgram(dofProgram.id);
            glUniform1i(dofProgram.location("u_Source"), 0);
            glUniform1i(dofProgram.location("u_Depth"), 1);
            glUniform4f(dofProgram.location("u_Lens"), lens.x, lens.y, lens.z, lens.w);
            glUniform2f(dofProgram.location("u_Texel"), texel.x, texel.y);
            glUniform3f(dofProgram.location("u_Focus"), dof->focusDistance, dof->focusRange, dof->maxBlur);
            bindTexture(0, colour);
            bindTexture(1, source.depth);
            pass(dofProgram, *next);
            flip();
        }
    }
    if (profile) {
        if (auto* bloom = profile->get<Bloom>(); bloom && bloom->active && bloom->intensity > 0.0f) {
            ping.ensure(w, h, 0, true, false);
            pong.ensure(w, h, 0, true, false);
            // Bloom works at quarter size, 1920 by 1080 becoming 480 by 270; the floor of 1 keeps
            // tiny drawings from asking for empty targets.
            int bw = std::max(1, w / 4);
            int bh = std::max(1, h / 4);
            bloomA.ensure(bw, bh, 0, true, false);
            bloomB.ensure(bw, bh, 0, true, false);
            glUseProgram(bloomPrefilterProgram.id);
            glUniform1i(bloomPrefilterProgram.location("u_Source"), 0);
            glUniform1f(bloomPrefilterProgram.location("u_Threshold"), bloom->threshold);
            bindTexture(0, colour);
            pass(bloomPrefilterProgram, bloomA);
            glUseProgram(blurProgram.id);
            glUniform1i(blurProgram.location("u_Source"), 0);
            // Each round blurs across from bloomA into bloomB, then down from bloomB into bloomA,
            // so the result ends in bloomA, which the apply pass reads. The step is 1.5 texels of
            // the small target.
            for (int round = 0; round < 2; ++round) {
                glUseProgram(blurProgram.id);
                glUniform2f(blurProgram.location("u_Step"), 1.5f / static_cast<float>(bw), 0.0f);
                bindTexture(0, bloomA.colour);
                pass(blurProgram, bloomB);
                glUseProgram(blurProgram.id);
                glUniform2f(blurProgram.location("u_Step"), 0.0f, 1.5f / static_cast<float>(bh));
                bindTexture(0, bloomB.colour);
                pass(blurProgram, bloomA);
            }
            glUseProgram(bloomApplyProgram.id);
            glUniform1i(bloomApplyProgram.location("u_Source"), 0);
            glUniform1i(bloomApplyProgram.location("u_Bloom"), 1);
            glUniform1f(bloomApplyProgram.location("u_Intensity"), bloom->intensity);
            bindTexture(0, colour);
            bindTexture(1, bloomA.colour);
            pass(bloomApplyProgram, *next);
            flip();
        }
    }

    // Up to the screen: a plain copy, filtered when the drawing is smaller.
    glBindFramebuffer(GL_FRAMEBUFFER, window ? 0 : output.fbo);
    glViewport(0, 0, outWidth, outHeight);
    glUseProgram(copyProgram.id);
    boundProgram = copyProgram.id;
    glUniform1i(copyProgram.location("u_Source"), 0);
    bindTexture(0, colour);
    drawFullScreen();
    // Units 1 and 2 may still hold depth, occlusion or bloom textures that later frames draw into.
    bindTexture(1, 0);
    bindTexture(2, 0);
    glActiveTexture(GL_TEXTURE0);
    // Depth clears obey the depth mask, so it must be on again for later drawing.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

} // namespace engine
