#pragma once

#include <cstdint>
#include <vector>

// The tile stream of a map-area message as a server writes it: each tile's
// entries, then a skip value 0xFF00 + n that ends the tile and leaves the n
// tiles after it unchanged. A tile given empty is one left unchanged: it goes
// into the skip count of the tile before it, or into a run of its own.
std::vector<uint8_t> AreaTileStream(const std::vector<std::vector<uint8_t>>& tiles);
