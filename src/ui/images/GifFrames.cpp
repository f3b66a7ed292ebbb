/*
 * Turns GIF bytes into textures and a list of frame rectangles. `load` decodes at once or hands
 * the work to a task, whose result `poll` collects later; both ways lead to `build`, which scales
 * the frames if allowed, places them in shared or separate textures and sets the final state. Only
 * decoding runs on the worker, while textures are made by the caller of `load` or `poll`. The
 * object owns its textures and deletes them on the next `load` or at destruction, so pointers got
 * from `frame` end there too.
 */
#include "ui/images/GifFrames.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "foundation/core/Task.h"

#include <algorithm>
#include <cmath>

namespace Quel::UI {

namespace {

using engine::Color32;
using engine::GifImage;

/// The picture scaled down to the new size, nearest texel.
std::vector<Color32> shrink(const std::vector<Color32>& pixels, int width, int height, int newWidth,
                            int newHeight)
{
    // `pixels` must hold width * height texels, row by row. Going from 4 rows to 2 takes source
    // rows 0 and 2, and columns are picked the same way.
    std::vector<Color32> out(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight));
    for (int y = 0; y < newHeight; ++y) {
        const int sy = std::min(height - 1, y * height / newHeight);
        for (int x = 0; x < newWidth; ++x) {
            const int sx = std::min(width - 1, x * width / newWidth);
            out[static_cast<std::size_t>(y) * newWidth + x] =
                pixels[static_cast<std::size_t>(sy) * width + sx];
        }
    }
    return out;
}

engine::Rect texels(int x, int y, int width, int height)
{
    return engine::Rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                        static_cast<float>(height)};
}

} // namespace

GifFrames::GifFrames(Settings settings, std::string origin) : settings_(settings), origin_(std::move(origin))
{
}

GifFrames::~GifFrames()
{
    release();
}

void GifFrames::release()
{
    // `textures_` is the owning list, and each texture is in it once however many frames share it.
    // `frames_` has to be emptied along with it, since its entries point at the deleted textures.
    for (auto& texture : textures_) {
        delete texture.get();
    }
    textures_.clear();
    frames_.clear();
}

void GifFrames::load(std::vector<uint8_t> bytes, bool async)
{
    release();
    state_ = State::InProgress;
    // The lambda holds its own bytes and a copy of the origin, so the worker reads no member of
    // this object, which may be reloaded or destroyed meanwhile.
    auto decode = [bytes = std::move(bytes), origin = origin_] { return engine::decodeGif(bytes, origin); };
    if (!async) {
        auto image = decode();
        if (image) {
            build(std::move(*image));
        } else {
            state_ = State::Failed;
        }
        return;
    }
    task_ = std::make_shared<Task<std::optional<GifImage>>>(std::move(decode));
    task_->startInShareThread();
}

void GifFrames::poll()
{
    if (state_ != State::InProgress || !task_ || task_->wait()) {
        return;
    }
    // Moving the task out empties `task_`, so a result is taken only once.
    auto task = std::move(task_);
    if (task->isSuccessful() && task->result) {
        build(std::move(*task->result));
    } else {
        state_ = State::Failed;
    }
}

const GifFrames::Frame* GifFrames::frame(int index) const
{
    if (index < 0 || index >= frameCount()) {
        return nullptr;
    }
    return &frames_[static_cast<std::size_t>(index)];
}

void GifFrames::build(GifImage image)
{
    const int edge = std::max(1, settings_.maxTextureSize);
    int width = image.width;
    int height = image.height;
    if (image.frames.empty() || width <= 0 || height <= 0) {
        engine::Log::error("gifFrames.Count == 0  path=" + origin_);
        state_ = State::Failed;
        return;
    }
    if (width > edge || height > edge) {
        if (!settings_.shrinkFrameToFitTexture) {
            engine::Log::error("frame larger than maxTextureSize  size=" + std::to_string(width) + "x" +
                               std::to_string(height) + "  path=" + origin_);
            state_ = State::Failed;
            return;
        }
        // One factor for both edges keeps the proportions: 4096x1024 with an edge of 2048 gives
        // 0.5 and 2048x512. The lower bound of 1 matters for thin pictures, as 4096x1 would
        // otherwise get a height of 0 and break the divisions below.
        const float scale = static_cast<float>(edge) / static_cast<float>(std::max(width, height));
        const int newWidth = std::max(1, static_cast<int>(std::floor(static_cast<float>(width) * scale)));
        const int newHeight = std::max(1, static_cast<int>(std::floor(static_cast<float>(height) * scale)));
        for (auto& f : image.frames) {
            f.pixels = shrink(f.pixels, width, height, newWidth, newHeight);
        }
        width = newWidth;
        height = newHeight;
    }

    // Shared textures hold a grid of columns x rows frames; the first frame may stand apart.
    const int columns = std::max(1, edge / width);
    const int rows = std::max(1, edge / height);
    // With an edge of 2048, frames of 500x400 give 4 columns and 5 rows, 20 per texture. For 30
    // frames, one shared texture and the first frame excluded, `inAtlas` is min(29, 20) = 20:
    // frame 0 stands alone, frames 1 to 20 share, and 21 to 29 get their own.
    const int perTexture = columns * rows;
    const int count = static_cast<int>(image.frames.size());
    const int first = settings_.enableAtlas && settings_.excludeFirstFrameFromAtlas ? 1 : 0;
    const int inAtlas = settings_.enableAtlas
                            ? std::min(count - first, perTexture * std::max(0, settings_.maxTextureCount))
                            : 0;

    auto ownTexture = [&](const engine::GifFrame& f) {
        auto* texture = new engine::Texture2D(width, height);
        texture->name = origin_;
        texture->setPixels32(f.pixels);
        texture->apply();
        textures_.emplace_back(texture);
        return Frame{texture, texels(0, 0, width, height), f.delay};
    };

    frames_.reserve(static_cast<std::size_t>(count));
    engine::Texture2D* atlas = nullptr;
    for (int i = 0; i < count; ++i) {
        const engine::GifFrame& f = image.frames[static_cast<std::size_t>(i)];
        const int slot = i - first;
        // An excluded first frame has slot -1. With the atlas off `inAtlas` is 0, so every frame
        // takes this branch.
        if (slot < 0 || slot >= inAtlas) {
            frames_.push_back(ownTexture(f));
            continue;
        }
        const int cell = slot % perTexture;
        if (cell == 0) {
            // Only as big as the frames it will hold.
            const int held = std::min(perTexture, inAtlas - slot);
            const int usedColumns = std::min(columns, held);
            // Rounds up: 6 frames in 4 columns need (6 + 3) / 4 = 2 rows, while 3 frames use 3
            // columns and 1 row.
            const int usedRows = (held + columns - 1) / columns;
            atlas = new engine::Texture2D(usedColumns * width, usedRows * height);
            atlas->name = origin_;
            textures_.emplace_back(atlas);
        }
        // Cells fill row by row: in 4 columns of 500x400 frames, cell 6 starts at x = 1000, y =
        // 400.
        const int x = (cell % columns) * width;
        const int y = (cell / columns) * height;
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                atlas->setPixel32(x + col, y + row, f.pixels[static_cast<std::size_t>(row) * width + col]);
            }
        }
        atlas->apply();
        frames_.push_back(Frame{atlas, texels(x, y, width, height), f.delay});
    }
    // Reached only with at least one frame, because an empty GIF failed above;
    // `GifTexture::update` relies on this when it divides by the frame count.
    state_ = State::Succeeded;
}

} // namespace Quel::UI
