// Compares a screenshot with its reference pixel by pixel. A pixel differs when one of its channels
// is off by more than the tolerance (antialiasing and rounding move edges by a few levels); the
// screens match when at most the allowed share of pixels differs. On a mismatch the difference image
// is written: differing pixels red, the rest the reference dimmed to grey.
// Usage: qc_screen_compare REFERENCE ACTUAL DIFF [TOLERANCE [MAX_SHARE]]; exit 0 when they match.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/Texture2D.h"

namespace {

bool load(const char* file, eng::Texture2D& out) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.empty() || !out.loadImage(bytes)) {
        std::fprintf(stderr, "%s is not a readable PNG\n", file);
        return false;
    }
    return true;
}

int channelDelta(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d =
            std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu));
        most = std::max(most, d);
    }
    return most;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: %s REFERENCE ACTUAL DIFF [TOLERANCE [MAX_SHARE]]\n", argv[0]);
        return 2;
    }
    const int tolerance = argc > 4 ? std::atoi(argv[4]) : 24;
    const double maxShare = argc > 5 ? std::atof(argv[5]) : 0.002;
    eng::Texture2D ref, got;
    if (!load(argv[1], ref) || !load(argv[2], got)) return 1;
    if (ref.width() != got.width() || ref.height() != got.height()) {
        std::fprintf(stderr, "%s is %dx%d, its reference %s is %dx%d\n", argv[2], got.width(), got.height(),
                     argv[1], ref.width(), ref.height());
        return 1;
    }
    eng::Texture2D diff(ref.width(), ref.height());
    size_t differing = 0;
    int worst = 0;
    const auto& a = ref.raw();
    const auto& b = got.raw();
    auto& d = diff.raw();
    for (size_t i = 0; i < a.size(); ++i) {
        const int delta = channelDelta(a[i], b[i]);
        worst = std::max(worst, delta);
        if (delta > tolerance) {
            ++differing;
            d[i] = 0xFF0000FFu;  // opaque red (bytes R, G, B, A)
        } else {
            const uint32_t p = a[i];
            const uint32_t grey = (((p & 0xFFu) + ((p >> 8) & 0xFFu) + ((p >> 16) & 0xFFu)) / 3u) / 3u + 40u;
            d[i] = 0xFF000000u | (grey << 16) | (grey << 8) | grey;
        }
    }
    const double share = a.empty() ? 0.0 : static_cast<double>(differing) / static_cast<double>(a.size());
    std::printf(
        "%s: %zu of %zu pixels differ by more than %d (%.3f%%, allowed %.3f%%), largest difference %d\n",
        argv[2], differing, a.size(), tolerance, share * 100, maxShare * 100, worst);
    if (share <= maxShare) return 0;
    if (diff.savePNG(argv[3]))
        std::printf("difference image: %s\n", argv[3]);
    else
        std::fprintf(stderr, "could not write the difference image %s\n", argv[3]);
    return 1;
}
