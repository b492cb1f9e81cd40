#include "game/match/FixPos.h"
