#pragma once
// Chooses the channel back-end for this run from the options (and, for the simulator, publishes it
// as the native activity the Android bridge talks to).
#include "app/CommandLine.h"

namespace app {

void chooseServiceBackend(const Options& opt);

}  // namespace app
