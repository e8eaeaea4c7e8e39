/*
 * Encodes per-tile entry bytes into a map-area tile stream, folding empty tiles into two-byte skip
 * values that follow the tile before them or stand alone.
 */
#include "tests/support/AreaStream.h"

#include <cstddef>

namespace {

// Writes the low byte first, so 0xFF02 becomes 02 FF.
void PutSkip(std::vector<uint8_t>& out, size_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

}  // namespace

std::vector<uint8_t> AreaTileStream(const std::vector<std::vector<uint8_t>>& tiles) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < tiles.size()) {
        if (tiles[i].empty()) {
            size_t run = 1;
            while (i + run < tiles.size() && tiles[i + run].empty() && run < 256)
                ++run;
            // A run with no tile before it counts itself, so three leading empties give 0xFF00 +
            // 2.
            PutSkip(out, 0xFF00 + run - 1);
            i += run;
            continue;
        }
        out.insert(out.end(), tiles[i].begin(), tiles[i].end());
        ++i;
        size_t run = 0;
        // The cap of 255 keeps the skip within 0xFFFF, and any further empties start a run of
        // their own.
        while (i < tiles.size() && tiles[i].empty() && run < 255) {
            ++run;
            ++i;
        }
        PutSkip(out, 0xFF00 + run);
    }
    return out;
}
