#include "game/fighters/ObjTimeLife.h"
