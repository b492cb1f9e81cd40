#include "game/match/Platform.h"
