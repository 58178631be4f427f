// The tune as an editable text score (data/issue/music/README.md describes the format): the module's
// title, speed and tempo, the instruments and how each is synthesized, tracks of 64 rows for one
// channel, patterns of four tracks, and the order in which the patterns play.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/modformat.h"

namespace modcompose {

// A fault in the score, its message already in the form "FILE:LINE: why".
class ScoreError : public std::runtime_error {
  public:
    ScoreError(const std::string& file, int line, const std::string& why)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + why) {}
};

// ProTracker's three octaves, C-1 to B-3, numbered 0 to 35.
constexpr int kNoteCount = 36;
constexpr int kNoNote = -1;
// The module layout's limits, as the player's check knows them.
constexpr int kRowsPerTrack = static_cast<int>(pc::kModRows);
constexpr size_t kMaxInstruments = pc::kModSampleCount;
constexpr size_t kMaxOrders = pc::kModOrderCount;
constexpr size_t kMaxPatterns = pc::kModMaxPatterns;
constexpr size_t kTitleSize = pc::kModTitleSize;
constexpr size_t kLabelSize = pc::kModSampleNameSize;

// How an instrument's sample is made.
enum class Voice : uint8_t {
    Tone,  // additive oscillators (saw, square, pulse, triangle, sine), optionally a detuned pair
    Fm,    // two-operator frequency modulation
    Kick,  // a sine falling in pitch, with a click
    Snare, // a short tone and band-limited noise
    Noise, // band-limited noise with an envelope: hats, crashes
};

// The waveforms of the tone voice, as the number its `wave` parameter holds.
enum class Wave : uint8_t { Saw, Square, Pulse, Triangle, Sine };

struct Instrument {
    std::string id;    // the name the tracks use after '@'
    std::string label; // the sample's name in the module
    Voice voice = Voice::Tone;
    int number = 0; // 1..31, the order of declaration
    int line = 0;
    uint8_t volume = 64;
    // Every parameter of the voice, defaults filled in: numbers, `wave` as a Wave, `base` as a
    // semitone number (C4 = 60), `loop` as 0 or 1.
    std::map<std::string, double, std::less<>> params;

    double Param(std::string_view name) const;
};

// One row of one channel.
struct Cell {
    int note = kNoNote; // 0..35
    int instrument = 0; // 1..31; 0 none
    uint8_t effect = 0; // 0x0..0xF
    uint8_t param = 0;
    int line = 0;
    bool Empty() const { return note == kNoNote && instrument == 0 && effect == 0 && param == 0; }
};

struct Track {
    std::string id;
    int line = 0;
    std::vector<Cell> rows; // kRowsPerTrack
};

struct Pattern {
    std::string id;
    int line = 0;
    std::array<int, 4> tracks{}; // index into Score::tracks, -1 for a silent channel
};

struct Score {
    std::string file; // the name errors carry
    std::string title;
    int speed = 6;
    int tempo = 125;
    int speedLine = 0;
    int tempoLine = 0;
    int lastLine = 0;
    std::vector<Instrument> instruments;
    std::vector<Track> tracks;
    std::vector<Pattern> patterns;
    std::vector<int> order; // indexes into patterns
    std::vector<int> orderLines;
    // The order position the song comes back to after its last order (0: the start), as a
    // tracker's restart position; `restartLine` 0 when the score sets none.
    int restart = 0;
    int restartLine = 0;
    std::vector<std::string> messages; // names for the unused sample slots
    std::vector<int> messageLines;
};

// The whole score; throws ScoreError at the first fault.
Score ParseScore(std::string_view text, const std::string& file);

// "C-1" .. "B-3" for 0..35.
std::string NoteName(int note);

} // namespace modcompose
