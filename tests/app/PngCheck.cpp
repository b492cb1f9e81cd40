// Checks that a screenshot is a real frame: the expected size, and a picture rather than one flat
// colour (many colours, none of them covering nearly everything). Exit status 0 when it is.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture2D.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    eng::Texture2D png;
    if (bytes.empty() || !png.loadImage(bytes)) {
        std::fprintf(stderr, "%s is not a readable PNG\n", argv[1]);
        return 1;
    }
    int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    if (png.width() != w || png.height() != h) {
        std::fprintf(stderr, "%s is %dx%d, expected %dx%d\n", argv[1], png.width(), png.height(), w, h);
        return 1;
    }
    std::unordered_map<uint32_t, size_t> counts;
    for (uint32_t p : png.raw()) ++counts[p & 0x00FFFFFFu];
    size_t most = 0;
    for (auto& [colour, n] : counts) most = std::max(most, n);
    double share = static_cast<double>(most) / static_cast<double>(png.raw().size());
    std::printf("%s: %dx%d, %zu colours, the commonest covers %.0f%%\n", argv[1], w, h, counts.size(),
                share * 100);
    if (counts.size() < 64 || share > 0.9) {
        std::fprintf(stderr, "%s looks blank\n", argv[1]);
        return 1;
    }
    return 0;
}
