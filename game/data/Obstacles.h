#pragma once

// The obstacle placed between the fighters in a round. Stored as integers in the mission table.
enum class Obstacles : int { none = 0, shaw = 1, wood = 2, rope = 3 };
