// The TCP frame reader on any bytes, delivered in chunks whose sizes the input's first bytes choose:
// it finds the same frames as when everything arrives at once, every frame's content is its length
// less the head, nothing follows a close or an invalid length, and encoding the frames again gives
// back the bytes they were read from.

#include "FuzzSupport.h"

#include "network/transport/Frame.h"

#include <string>
#include <vector>

using namespace Quel::Network;

namespace {

struct Parsed {
    std::vector<std::string> events;
    std::vector<uint8_t> consumed; ///< the frames and notices re-encoded
};

void drain(FrameReader& r, Parsed& out)
{
    while (!r.stopped()) {
        FrameReader::Event e = r.next();
        switch (e.kind) {
        case FrameReader::Kind::NeedMore:
            return;
        case FrameReader::Kind::Frame: {
            fuzz::check(e.length >= kHeadSize, "a frame holds its head");
            fuzz::check(e.content.size() == e.length - kHeadSize, "the content is the length less the head");
            fuzz::check(e.hasContent == (e.length > kHeadSize),
                        "content is absent exactly when L is the head");
            auto frame = encodeFrame(e.head, e.content);
            fuzz::check(frame.has_value(), "a frame read can be written");
            out.consumed.insert(out.consumed.end(), frame->begin(), frame->end());
            out.events.push_back("frame " + std::string(e.head.begin(), e.head.end()) +
                                 std::string(e.content.begin(), e.content.end()));
            break;
        }
        case FrameReader::Kind::Close: {
            auto notice = encodeCloseNotice(e.reason);
            out.consumed.insert(out.consumed.end(), notice.begin(), notice.end());
            out.events.push_back("close " + std::to_string(e.reason));
            break;
        }
        case FrameReader::Kind::Invalid:
            fuzz::check(e.length >= 1 && e.length < kHeadSize, "only lengths 1 to 3 are invalid");
            out.events.push_back("invalid " + std::to_string(e.length));
            break;
        }
    }
    fuzz::check(r.next().kind == (out.events.back().rfind("close", 0) == 0 ? FrameReader::Kind::Close
                                                                           : FrameReader::Kind::Invalid),
                "nothing comes after a close or an invalid length");
}

/// Feeds everything it can; returns how many bytes the reader took.
std::size_t feed(FrameReader& r, Parsed& out, const uint8_t* data, std::size_t size, std::size_t chunk)
{
    std::size_t taken = 0;
    while (taken < size && !r.stopped()) {
        const std::size_t want = std::min(chunk, size - taken);
        std::size_t n;
        if (chunk % 2 == 0) {
            n = r.append(std::span(data + taken, want));
        } else {
            std::span<uint8_t> space = r.writable(want);
            std::copy(data + taken, data + taken + space.size(), space.begin());
            r.commit(space.size());
            n = space.size();
        }
        taken += n;
        drain(r, out);
        if (n == 0) {
            break;
        }
    }
    return taken;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const std::size_t chunk = 1 + data[0] % 64;
    data += 1;
    size -= 1;

    FrameReader whole;
    Parsed once;
    const std::size_t takenOnce = feed(whole, once, data, size, size + 1 + (size % 2 == 0 ? 1 : 0));

    FrameReader pieces;
    Parsed chunked;
    const std::size_t takenChunked = feed(pieces, chunked, data, size, chunk);

    fuzz::check(once.events == chunked.events, "chunked delivery finds the same frames");
    fuzz::check(once.consumed.size() <= takenChunked, "chunked delivery reads as far as the frames go");
    fuzz::check(once.consumed.size() <= takenOnce, "re-encoded frames are no longer than their input");
    fuzz::check(std::equal(once.consumed.begin(), once.consumed.end(), data),
                "re-encoding gives back the bytes the frames were read from");
    return 0;
}
