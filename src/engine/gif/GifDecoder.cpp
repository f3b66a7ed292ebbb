/*
 * Decodes a GIF held in memory into full-picture frames with giflib. decodeGif builds a Decoder
 * for a single call; its run opens the stream through readSource and walks the records up to the
 * terminator, with extensions leaving a control block or loop count behind for the image. One
 * canvas carries the composed picture from frame to frame, and each frame stores a copy of it
 * before its disposal is applied. Problems found on the way travel as Failure and end as a log
 * line and an empty result.
 */
#include "engine/gif/GifDecoder.h"

#include "engine/core/Log.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Read position over the caller's bytes, which are not owned and must outlive the decode. `at`
// never passes the end, so the subtraction in readSource cannot wrap.
struct Source {
    std::span<const uint8_t> bytes;
    std::size_t at = 0;
};

// Gives giflib fewer bytes than wanted near the end: with 10 left and 255 wanted it returns 10,
// then 0. giflib treats a short count as a read error, which is how a truncated file reaches
// check().
int readSource(GifFileType* gif, GifByteType* out, int wanted)
{
    auto* source = static_cast<Source*>(gif->UserData);
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    std::size_t n = std::min(static_cast<std::size_t>(std::max(wanted, 0)), source->bytes.size() - source->at);
    std::memcpy(out, source->bytes.data() + source->at, n);
    source->at += n;
    return static_cast<int>(n);
}

std::string reasonOf(int code)
{
    // giflib returns null for codes it does not know, hence the numeric fallback.
    const char* text = GifErrorString(code);
    return text ? text : "error " + std::to_string(code);
}

// The reason a decode stops; thrown inside this file only, caught at its one entry.
struct Failure {
    std::string reason;
};

class Decoder {
public:
    Decoder(std::span<const uint8_t> bytes, const GifLimits& limits) : source_{bytes}, limits_(limits) {}
    // Also runs when run() throws, so the giflib handle is released on every path; it is null if
    // opening failed.
    ~Decoder()
    {
        if (gif_) {
            int code = 0;
            DGifCloseFile(gif_, &code);
        }
    }

    // Call once per Decoder, since the finished image is moved out at the end.
    GifImage run()
    {
        int code = 0;
        // Opening already reads the header and screen size. giflib keeps the pointer to source_,
        // so the Decoder must stay in place while decoding.
        gif_ = DGifOpen(&source_, readSource, &code);
        if (!gif_) {
            throw Failure{reasonOf(code)};
        }
        image_.width = gif_->SWidth;
        image_.height = gif_->SHeight;
        if (image_.width < 1 || image_.height < 1) {
            throw Failure{"an empty picture"};
        }
        // Checked before the canvas is allocated, so an oversized header costs no memory.
        if (image_.width > limits_.maxEdge || image_.height > limits_.maxEdge) {
            throw Failure{std::to_string(image_.width) + "x" + std::to_string(image_.height) + " is larger than " +
                          std::to_string(limits_.maxEdge) + "x" + std::to_string(limits_.maxEdge)};
        }
        canvas_.assign(static_cast<std::size_t>(image_.width) * image_.height, Color32(0, 0, 0, 0));
        while (true) {
            GifRecordType record = UNDEFINED_RECORD_TYPE;
            check(DGifGetRecordType(gif_, &record));
            if (record == TERMINATE_RECORD_TYPE) {
                break;
            }
            if (record == EXTENSION_RECORD_TYPE) {
                readExtension();
            } else if (record == IMAGE_DESC_RECORD_TYPE) {
                readFrame();
            } else {
                throw Failure{"an unknown block"};
            }
        }
        if (image_.frames.empty()) {
            throw Failure{"no frames"};
        }
        return std::move(image_);
    }

private:
    void check(int result) const
    {
        if (result == GIF_ERROR) {
            throw Failure{reasonOf(gif_->Error)};
        }
    }

    // Walks an extension's chain of sub-blocks until giflib gives null. In each, byte 0 is the
    // length and the data starts at byte 1.
    void readExtension()
    {
        int kind = 0;
        GifByteType* block = nullptr;
        check(DGifGetExtension(gif_, &kind, &block));
        bool loopBlockNext = false;
        bool first = true;
        while (block) {
            int length = block[0];
            if (kind == GRAPHICS_EXT_FUNC_CODE && first) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(static_cast<size_t>(length), block + 1, &gcb) == GIF_ERROR) {
                    throw Failure{"a broken frame control block"};
                }
                // Held until the next image takes it; a second control block before that image
                // replaces the first.
                control_ = gcb;
            } else if (kind == APPLICATION_EXT_FUNC_CODE && first) {
                // Only the 11-byte identifier is matched here; the loop count follows in a later
                // sub-block.
                loopBlockNext = length == 11 && (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
                                                 std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
            } else if (loopBlockNext && length >= 3 && block[1] == 1) {
                // Low byte first: 44 and 1 give 44 + 256 = 300.
                image_.loopCount = block[2] | block[3] << 8;
                loopBlockNext = false;
            }
            first = false;
            check(DGifGetExtensionNext(gif_, &block));
        }
    }

    void readFrame()
    {
        check(DGifGetImageDesc(gif_));
        // Each description is also kept by the library; dropped here, as only this frame needs it.
        const GifImageDesc desc = gif_->Image;
        if (static_cast<int>(image_.frames.size()) >= limits_.maxFrames) {
            throw Failure{"more than " + std::to_string(limits_.maxFrames) + " frames"};
        }
        // Every frame stores the whole picture, so its full area counts, however small its
        // rectangle. At 1000x1000 with a limit of 64,000,000, the 65th frame fails.
        pixelsSoFar_ += static_cast<int64_t>(image_.width) * image_.height;
        if (pixelsSoFar_ > limits_.maxTotalPixels) {
            throw Failure{"more than " + std::to_string(limits_.maxTotalPixels) + " pixels in all frames"};
        }
        if (desc.Width < 1 || desc.Height < 1 || desc.Width > 65535 || desc.Height > 65535) {
            throw Failure{"an empty frame"};
        }
        // A frame's own palette wins over the shared one.
        const ColorMapObject* palette = desc.ColorMap ? desc.ColorMap : gif_->SColorMap;
        if (!palette || !palette->Colors || palette->ColorCount < 1) {
            throw Failure{"a frame without a palette"};
        }
        // The fallback is -1, which no unsigned pixel index equals.
        const int transparent = control_ ? control_->TransparentColor : NO_TRANSPARENT_COLOR;
        GifFrame frame;
        // The file counts in hundredths of a second: 10 becomes 0.1.
        frame.delay = control_ ? static_cast<float>(control_->DelayTime) / 100.0f : 0.0f;
        switch (control_ ? control_->DisposalMode : DISPOSAL_UNSPECIFIED) {
        case DISPOSE_DO_NOT: frame.disposal = GifDisposal::Keep; break;
        case DISPOSE_BACKGROUND: frame.disposal = GifDisposal::Background; break;
        case DISPOSE_PREVIOUS: frame.disposal = GifDisposal::Previous; break;
        default: frame.disposal = GifDisposal::Unspecified; break;
        }
        frame.transparentIndex = transparent;
        // Cuts the rectangle to the picture. In a picture 100 wide, left 90 and width 20 become 90
        // and 10; left 120 becomes 100 with width 0, so nothing is drawn.
        frame.left = std::min(desc.Left, image_.width);
        frame.top = std::min(desc.Top, image_.height);
        frame.width = std::min(desc.Width, image_.width - frame.left);
        frame.height = std::min(desc.Height, image_.height - frame.top);
        // A control block governs one frame only; without the reset the next frame would inherit
        // its delay and transparency.
        control_.reset();

        std::vector<Color32> before;
        if (frame.disposal == GifDisposal::Previous) {
            // Must be copied before any row is drawn; other disposals skip the cost.
            before = canvas_;
        }
        // Interlaced frames send every eighth row from 0, every eighth from 4, every fourth from 2,
        // then every second from 1.
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        // Sized by the uncut width, because giflib delivers whole rows.
        std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
        auto drawRow = [&](int row) {
            // Read even for rows below the picture, so that the compressed stream stays in step
            // with the row count.
            check(DGifGetLine(gif_, line.data(), desc.Width));
            int y = desc.Top + row;
            if (y >= image_.height) {
                return;
            }
            // File rows run top down, the canvas bottom up: at height 10, y 0 lands in canvas row
            // 9.
            Color32* out = canvas_.data() + static_cast<std::size_t>(image_.height - 1 - y) * image_.width;
            for (int x = 0; x < frame.width; ++x) {
                int index = line[static_cast<std::size_t>(x)];
                if (index == transparent) {
                    // Leaves what earlier frames put at this pixel.
                    continue;
                }
                // An index past the palette shows black, as players show it.
                GifColorType c = index < palette->ColorCount ? palette->Colors[index] : GifColorType{0, 0, 0};
                out[frame.left + x] = Color32(c.Red, c.Green, c.Blue, 255);
            }
        };
        if (desc.Interlace) {
            for (int pass = 0; pass < 4; ++pass) {
                // For height 10 the rows arrive as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
                for (int row = kStart[pass]; row < desc.Height; row += kStep[pass]) {
                    drawRow(row);
                }
            }
        } else {
            for (int row = 0; row < desc.Height; ++row) {
                drawRow(row);
            }
        }
        // Copied after drawing and before disposal, so the stored frame shows what is on screen
        // during its delay.
        frame.pixels = canvas_;
        // The next frame starts from what this one's disposal leaves.
        if (frame.disposal == GifDisposal::Background) {
            // Clears only the cut rectangle, including pixels this frame left undrawn.
            for (int y = frame.top; y < frame.top + frame.height; ++y) {
                Color32* row = canvas_.data() + static_cast<std::size_t>(image_.height - 1 - y) * image_.width;
                std::fill(row + frame.left, row + frame.left + frame.width, Color32(0, 0, 0, 0));
            }
        } else if (frame.disposal == GifDisposal::Previous) {
            canvas_ = std::move(before);
        }
        image_.frames.push_back(std::move(frame));
        // The library keeps every description it reads; this frame's is no longer needed.
        if (gif_->SavedImages && gif_->ImageCount > 0) {
            SavedImage& saved = gif_->SavedImages[gif_->ImageCount - 1];
            if (saved.ImageDesc.ColorMap) {
                GifFreeMapObject(saved.ImageDesc.ColorMap);
                // Set to null so that DGifCloseFile does not free the same map again.
                saved.ImageDesc.ColorMap = nullptr;
            }
        }
    }

    Source source_;
    GifLimits limits_;
    GifFileType* gif_ = nullptr;
    GifImage image_;
    std::vector<Color32> canvas_;
    std::optional<GraphicsControlBlock> control_;
    int64_t pixelsSoFar_ = 0;
};

} // namespace

// The Decoder is destroyed during unwinding, before either handler logs. Running out of memory is
// reported like a broken file; `origin` serves only the message.
std::optional<GifImage> decodeGif(std::span<const uint8_t> bytes, const std::string& origin, const GifLimits& limits)
{
    try {
        Decoder decoder(bytes, limits);
        return decoder.run();
    } catch (const Failure& f) {
        Log::error("GIF cannot be read  file=" + origin + "  reason=" + f.reason);
    } catch (const std::bad_alloc&) {
        Log::error("GIF cannot be read  file=" + origin + "  reason=out of memory");
    }
    return std::nullopt;
}

} // namespace engine
