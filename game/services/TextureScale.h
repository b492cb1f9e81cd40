#pragma once
// Resizes a picture in place, nearest-neighbour (Point) or bilinear, spreading the rows over worker
// threads: each slice of rows runs on its own thread (the calling thread takes the last one) and
// reports its completion under the one mutex. The working buffers are shared by the slices, so
// resizes run one at a time, from one thread.
#include <cstddef>
#include <mutex>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

class TextureScale {
  public:
    // A slice of result rows, [start, end).
    struct ThreadData {
        int start;
        int end;
    };

    static void Point(eng::Texture2D& tex, int newWidth, int newHeight);
    static void Bilinear(eng::Texture2D& tex, int newWidth, int newHeight);

    // The sampling step of the last resize, in source pixels per result pixel.
    static float LastRatioX() { return ratioX; }
    static float LastRatioY() { return ratioY; }
    // Slices the last resize was cut into.
    static int LastSliceCount() { return lastSlices; }

  private:
    static void ThreadedScale(eng::Texture2D& tex, int newWidth, int newHeight, bool useBilinear);
    static void BilinearScale(ThreadData data);
    static void PointScale(ThreadData data);
    static void reportDone();

    static inline std::vector<eng::Color> texColors;
    static inline std::vector<eng::Color> newColors;
    static inline int w = 0;
    static inline int h = 0;  // source height, for clamping the lower neighbour
    static inline int w2 = 0;
    static inline float ratioX = 0;
    static inline float ratioY = 0;
    static inline int finishCount = 0;
    static inline std::mutex mutex;
    static inline int lastSlices = 0;
};
