#include "game/fighters/NumberSpr.h"
