/*
 * Holds one program-wide callback, which canvasesFor() asks for a camera's canvases; `out` is
 * emptied first, so with no source set it comes back empty.
 */
#include "engine/render/UIPass.h"

namespace engine {

namespace {
UIPass::Source& source()
{
    static UIPass::Source s;
    return s;
}
} // namespace

void UIPass::setSource(Source s)
{
    source() = std::move(s);
}

void UIPass::canvasesFor(const Camera* camera, std::vector<UIDrawCanvas>& out)
{
    out.clear();
    if (source()) {
        source()(camera, out);
    }
}

} // namespace engine
