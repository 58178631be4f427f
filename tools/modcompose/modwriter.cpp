#include "modwriter.h"

#include <algorithm>
#include <cstring>

#include "platform/modformat.h"
#include "synth.h"

namespace modcompose {

namespace {

void PutWord(std::vector<uint8_t>& b, size_t at, size_t value) {
    b[at] = static_cast<uint8_t>(value >> 8);
    b[at + 1] = static_cast<uint8_t>(value & 0xFF);
}

void PutText(std::vector<uint8_t>& b, size_t at, size_t size, const std::string& text) {
    std::memcpy(b.data() + at, text.data(), std::min(size, text.size()));
}

// The highest note each instrument (1..31) is played at in the patterns the song plays; an
// arpeggio raises it by its larger step. -1 for an instrument the song never plays.
std::vector<int> TopNotes(const Score& score, const std::vector<int>& used) {
    std::vector<int> top(kMaxInstruments + 1, -1);
    for (const int p : used) {
        for (const int t : score.patterns[static_cast<size_t>(p)].tracks) {
            if (t < 0) continue;
            for (const Cell& c : score.tracks[static_cast<size_t>(t)].rows) {
                if (c.note == kNoNote) continue;
                int note = c.note;
                if (c.effect == 0 && c.param != 0) note += std::max(c.param >> 4, c.param & 15);
                auto& slot = top[static_cast<size_t>(c.instrument)];
                slot = std::max(slot, std::min(note, kNoteCount - 1));
            }
        }
    }
    return top;
}

void PutCell(uint8_t* at, const Cell& c) {
    const int period = c.note == kNoNote ? 0 : Period(c.note);
    at[0] = static_cast<uint8_t>((c.instrument & 0xF0) | (period >> 8));
    at[1] = static_cast<uint8_t>(period & 0xFF);
    at[2] = static_cast<uint8_t>(((c.instrument & 0x0F) << 4) | c.effect);
    at[3] = c.param;
}

// Row 0 of the first pattern played, and of the one the song comes back to, sets the speed and
// the tempo, so that they hold again each time the song comes round. A command the row already
// has is kept.
void PlaceSpeedAndTempo(const Score& score, int pattern, std::array<Cell, 4>& row) {
    bool hasSpeed = false, hasTempo = false;
    for (const Cell& c : row) {
        if (c.effect != 0xF) continue;
        (c.param < 0x20 ? hasSpeed : hasTempo) = true;
    }
    auto place = [&](int value, int line) {
        for (Cell& c : row) {
            if (c.effect == 0 && c.param == 0) {
                c.effect = 0xF;
                c.param = static_cast<uint8_t>(value);
                return;
            }
        }
        throw ScoreError(score.file, line != 0 ? line : score.orderLines.front(),
                         "the first row of pattern '" + score.patterns[static_cast<size_t>(pattern)].id +
                             "' has no free effect for the speed and tempo");
    };
    if (!hasSpeed) place(score.speed, score.speedLine);
    if (!hasTempo) place(score.tempo, score.tempoLine);
}

// The last row of the last order jumps back to the restart position (B command), the way a
// tracker loops a song into a later order. The jump plays wherever its pattern plays, so that
// pattern must end the song and nowhere else.
void PlaceRestartJump(const Score& score, std::array<Cell, 4>& row) {
    const int last = score.order.back();
    const std::string& id = score.patterns[static_cast<size_t>(last)].id;
    for (size_t i = 0; i + 1 < score.order.size(); ++i) {
        if (score.order[i] == last) {
            throw ScoreError(score.file, score.restartLine,
                             "pattern '" + id + "' ends the song but also plays at order " +
                                 std::to_string(i) + ": the jump back would play there too");
        }
    }
    for (const Cell& c : row) {
        if (c.effect == 0xD)
            throw ScoreError(score.file, c.line,
                             "the last row of pattern '" + id + "' breaks (D) where the song jumps back");
    }
    for (Cell& c : row) {
        if (c.effect == 0 && c.param == 0) {
            c.effect = 0xB;
            c.param = static_cast<uint8_t>(score.restart);
            return;
        }
    }
    throw ScoreError(score.file, score.restartLine,
                     "the last row of pattern '" + id + "' has no free effect for the jump back");
}

} // namespace

Module BuildModule(const Score& score) {
    // The stored patterns: those the order list plays, numbered as they first appear.
    std::vector<int> used;
    std::vector<int> number(score.patterns.size(), -1);
    for (size_t i = 0; i < score.order.size(); ++i) {
        const int p = score.order[i];
        if (number[static_cast<size_t>(p)] >= 0) continue;
        if (used.size() == kMaxPatterns)
            throw ScoreError(score.file, score.orderLines[i], "the order list plays more than 64 patterns");
        number[static_cast<size_t>(p)] = static_cast<int>(used.size());
        used.push_back(p);
    }
    const size_t freeSlots = kMaxInstruments - score.instruments.size();
    if (score.messages.size() > freeSlots) {
        throw ScoreError(score.file, score.messageLines[freeSlots],
                         "no sample slot is left for this message line (31 slots in all)");
    }

    const std::vector<int> top = TopNotes(score, used);
    std::vector<Sample> samples;
    for (const Instrument& ins : score.instruments) {
        const int t = top[static_cast<size_t>(ins.number)];
        samples.push_back(Synthesize(ins, t < 0 ? kNoteCount - 1 : t));
    }

    Module m;
    m.patterns = used.size();
    size_t size = pc::kModHeaderSize + used.size() * pc::kModPatternSize;
    for (const Sample& s : samples)
        size += s.data.size();
    auto& b = m.bytes;
    b.assign(size, 0);
    PutText(b, 0, pc::kModTitleSize, score.title);
    for (size_t slot = 0; slot < pc::kModSampleCount; ++slot) {
        const size_t h = pc::kModSampleHeaderAt + slot * pc::kModSampleHeaderSize;
        if (slot < samples.size()) {
            const Sample& s = samples[slot];
            if (s.data.size() > 2 * 0xFFFF) {
                throw ScoreError(score.file, score.instruments[slot].line,
                                 "the sample of '" + score.instruments[slot].id +
                                     "' is longer than 131070 bytes");
            }
            PutText(b, h, pc::kModSampleNameSize, score.instruments[slot].label);
            PutWord(b, h + pc::kModSampleLengthAt, s.data.size() / 2);
            b[h + pc::kModSampleVolumeAt] = score.instruments[slot].volume;
            PutWord(b, h + pc::kModSampleLoopStartAt, s.loopLength > 0 ? s.loopStart / 2 : 0);
            PutWord(b, h + pc::kModSampleLoopLengthAt, s.loopLength > 0 ? s.loopLength / 2 : 1);
        } else {
            const size_t message = slot - samples.size();
            if (message < score.messages.size())
                PutText(b, h, pc::kModSampleNameSize, score.messages[message]);
            PutWord(b, h + pc::kModSampleLoopLengthAt, 1);
        }
    }
    b[pc::kModSongLengthAt] = static_cast<uint8_t>(score.order.size());
    // 127, as ProTracker writes it: no restart position here (a smaller value makes players take
    // the file for a Noisetracker one, with no tempo command); a later restart is a B jump.
    b[pc::kModRestartAt] = 127;
    for (size_t i = 0; i < score.order.size(); ++i)
        b[pc::kModOrderAt + i] = static_cast<uint8_t>(number[static_cast<size_t>(score.order[i])]);
    std::memcpy(b.data() + pc::kModTagAt, pc::kModTag, 4);

    for (size_t n = 0; n < used.size(); ++n) {
        const Pattern& p = score.patterns[static_cast<size_t>(used[n])];
        for (size_t r = 0; r < pc::kModRows; ++r) {
            std::array<Cell, 4> row{};
            for (size_t c = 0; c < 4; ++c)
                if (p.tracks[c] >= 0) row[c] = score.tracks[static_cast<size_t>(p.tracks[c])].rows[r];
            const int pattern = used[n];
            const bool restartsHere =
                score.restart > 0 && pattern == score.order[static_cast<size_t>(score.restart)];
            if (r == 0 && (n == 0 || restartsHere)) PlaceSpeedAndTempo(score, pattern, row);
            if (score.restart > 0 && pattern == score.order.back() && r + 1 == pc::kModRows)
                PlaceRestartJump(score, row);
            for (size_t c = 0; c < 4; ++c) {
                PutCell(b.data() + pc::kModHeaderSize + n * pc::kModPatternSize +
                            (r * pc::kModChannels + c) * pc::kModCellSize,
                        row[c]);
            }
        }
    }
    size_t at = pc::kModHeaderSize + used.size() * pc::kModPatternSize;
    for (const Sample& s : samples) {
        std::memcpy(b.data() + at, s.data.data(), s.data.size());
        at += s.data.size();
    }
    m.seconds = PlayingSeconds(b);
    return m;
}

double PlayingSeconds(const std::vector<uint8_t>& module) {
    if (module.size() < pc::kModHeaderSize) return 0;
    int speed = 6, tempo = 125;
    double seconds = 0;
    const size_t length = module[pc::kModSongLengthAt];
    for (size_t o = 0; o < length && o < pc::kModOrderCount; ++o) {
        const size_t pattern = module[pc::kModOrderAt + o];
        const size_t base = pc::kModHeaderSize + pattern * pc::kModPatternSize;
        if (base + pc::kModPatternSize > module.size()) break;
        for (size_t r = 0; r < pc::kModRows; ++r) {
            bool breaks = false, jumps = false;
            for (size_t c = 0; c < pc::kModChannels; ++c) {
                const uint8_t* cell = module.data() + base + (r * pc::kModChannels + c) * pc::kModCellSize;
                const int effect = cell[2] & 0x0F;
                const int param = cell[3];
                if (effect == 0xF && param != 0) (param < 0x20 ? speed : tempo) = param;
                if (effect == 0xD) breaks = true;
                if (effect == 0xB) jumps = true;
            }
            seconds += speed * 2.5 / tempo;
            if (jumps) return seconds; // back to an order already played: the pass is over
            if (breaks) break;
        }
    }
    return seconds;
}

} // namespace modcompose
