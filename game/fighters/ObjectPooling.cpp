#include "game/fighters/ObjectPooling.h"
