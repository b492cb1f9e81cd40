#include "game/fighters/BoxTrigger.h"
