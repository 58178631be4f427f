// A release's score from its index fields, as the group tallies, the charts and the editor's
// tool compute it. Depends on nothing but the standard library.
#pragma once
#include <cstdint>

// The terms of a release's score, as the index record holds them.
struct ScoreTerms {
    uint8_t playability, graphics, originality, soundScore; // 0..10 each
    uint8_t bonus, penalty;
    int32_t zipSize;
};

// start + (the four scores) / 2 + bonus - penalty + zipSize / 500000, from left to right: a
// release's score from 0, a group tally's from its old value. The divisors are single-precision
// constants, as the original arithmetic had them; 0 + x is x exactly.
inline double AddScoreTerms(double start, const ScoreTerms& t) {
    constexpr float kHalf = 2.0f;
    constexpr float kBytesPerPoint = 500000.0f;
    const int qualitySum = t.playability + t.graphics + t.originality + t.soundScore;
    return start + qualitySum / static_cast<double>(kHalf) + t.bonus - t.penalty +
           t.zipSize / static_cast<double>(kBytesPerPoint);
}
