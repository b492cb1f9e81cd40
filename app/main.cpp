#include "engine/core/Engine.h"
#include "engine/core/Log.h"

int main() {
    eng::Engine engine;
    engine.run(10, 1.f / 60.f);
    QC_LOG_INFO("QuiverClash engine ran {} frames", engine.frameCount());
    return 0;
}
