// A parsed score made into the bytes of a four-channel, 31-sample ProTracker module ("M.K.").
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "score.h"

namespace modcompose {

// The player models DOS memory: the module file and the player's 4,096 bytes of buffers share
// what DOS has left beside the program (469,000 bytes) and its capped heap (145,008 bytes). A
// module above this does not fit.
constexpr size_t kMaxModuleBytes = 469000 - 145008 - 4096;

struct Module {
    std::vector<uint8_t> bytes;
    size_t patterns = 0; // stored patterns (those the order list plays)
    double seconds = 0;  // one pass through the order list
};

// Throws ScoreError for what only shows once the song is put together (no room for the speed and
// tempo in the first row, too many patterns or message lines).
Module BuildModule(const Score& score);

// The time one pass through the order list takes, from the module's own speed and tempo
// commands and pattern breaks, up to the jump back to the restart position if there is one.
double PlayingSeconds(const std::vector<uint8_t>& module);

} // namespace modcompose
