// Compares two pictures of the same size: picture_diff A.png B.png MAX_MEAN MAX_SHARE_OFF
// Passes (status 0) when the mean per-pixel difference (the largest of the three colour channels,
// 0..255) is at most MAX_MEAN and at most MAX_SHARE_OFF of the pixels differ by more than 16.

#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
};

bool load(const char* path, Picture& out)
{
    int channels = 0;
    out.pixels.reset(stbi_load(path, &out.width, &out.height, &channels, 4));
    if (!out.pixels) {
        std::fprintf(stderr, "picture_diff: cannot read %s: %s\n", path, stbi_failure_reason());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: picture_diff A.png B.png MAX_MEAN MAX_SHARE_OFF\n");
        return 2;
    }
    Picture a;
    Picture b;
    if (!load(argv[1], a) || !load(argv[2], b)) {
        return 2;
    }
    if (a.width != b.width || a.height != b.height) {
        std::fprintf(stderr, "picture_diff: %dx%d against %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    const double maxMean = std::atof(argv[3]);
    const double maxShare = std::atof(argv[4]);
    const long count = static_cast<long>(a.width) * a.height;
    double total = 0.0;
    long off = 0;
    int largest = 0;
    for (long i = 0; i < count; ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c) {
            d = std::max(d, std::abs(a.pixels.get()[i * 4 + c] - b.pixels.get()[i * 4 + c]));
        }
        total += d;
        off += d > 16 ? 1 : 0;
        largest = std::max(largest, d);
    }
    const double mean = total / static_cast<double>(count);
    const double share = static_cast<double>(off) / static_cast<double>(count);
    std::printf("mean %.4f, %.4f%% of pixels off by more than 16, largest %d\n", mean, share * 100.0, largest);
    return mean <= maxMean && share <= maxShare ? 0 : 1;
}
