/*
 * Makes the test data for the compressor: noise, runs, English-like prose, pictures and fixed-size
 * records, plus blobs rebuilt from a folder of text sources. Each generator seeds its own Rng and
 * shares no state with the others, so a seed alone decides its output and calls can come in any
 * order. Within a generator the order of the draws is part of the result: one draw added, dropped
 * or moved changes the bytes after it. IssueBlobs prefers files already packed and otherwise
 * parses the sources through ReadReleases, which also feeds IssueProse. RoundTripInputs and
 * ZipMemberInputs are fixed tables of calls to the generators.
 */
#include "samples.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace samples {
namespace {

// A small deterministic generator (xorshift32), the same on every platform.
struct Rng {
    // Must not become zero, since shifts and XORs of zero give zero again; from any other value
    // the three steps in Next never reach it.
    uint32_t state;
    // Seed 0 is replaced by a fixed nonzero constant; kept as it is, it would make Next return 0
    // for ever.
    explicit Rng(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Gives 0 to n - 1; n must not be 0, as it divides.
    uint32_t Below(uint32_t n) { return Next() % n; }
};

// The order matters: EnglishText picks early entries far more often, so the commonest words stand
// first. Adding, removing or moving an entry changes the bytes of EnglishText and Records for the
// same seed.
const char* const kWords[] = {
    "the",     "of",      "and",      "a",       "to",      "in",        "is",        "you",     "that",
    "it",      "he",      "was",      "for",     "on",      "are",       "as",        "with",    "his",
    "they",    "at",      "be",       "this",    "have",    "from",      "or",        "one",     "had",
    "by",      "word",    "but",      "not",     "what",    "all",       "were",      "we",      "when",
    "your",    "can",     "said",     "there",   "use",     "an",        "each",      "which",   "she",
    "do",      "how",     "their",    "if",      "will",    "up",        "other",     "about",   "out",
    "many",    "then",    "them",     "these",   "so",      "some",      "her",       "would",   "make",
    "like",    "him",     "into",     "time",    "has",     "look",      "two",       "more",    "write",
    "go",      "see",     "number",   "no",      "way",     "could",     "people",    "my",      "than",
    "first",   "water",   "been",     "call",    "who",     "its",       "now",       "find",    "long",
    "down",    "day",     "did",      "get",     "come",    "made",      "may",       "part",    "game",
    "level",   "sound",   "graphics", "player",  "screen",  "keyboard",  "joystick",  "mouse",   "disk",
    "install", "manual",  "release",  "version", "music",   "enemy",     "weapon",    "castle",  "dungeon",
    "puzzle",  "score",   "review",   "control", "mission", "pilot",     "race",      "track",   "board",
    "card",    "city",    "ship",     "planet",  "army",    "village",   "forest",    "bridge",  "tower",
    "door",    "key",     "map",      "story",   "ending",  "character", "hero",      "monster", "spell",
    "sword",   "armour",  "potion",   "gold",    "shop",    "save",      "load",      "option",  "menu",
    "speed",   "memory",  "card",     "colour",  "palette", "scroll",    "animation", "frame",   "demo",
    "update",  "patch",   "feature",  "problem", "crash",   "bug",       "fix",       "better",  "worse",
    "great",   "small",   "large",    "fast",    "slow",    "hard",      "easy",      "new",     "old",
    "good",    "bad",     "little",   "whole",   "every",   "second",    "third",     "last",    "next",
    "right",   "left",    "before",   "after",   "under",   "over",      "through",   "again",   "still",
    "never",   "always",  "often",    "really",  "quite",   "very",      "much",      "only",    "just",
    "even",    "because", "while",    "where",   "though",  "although",  "until",     "against", "between",
    "without",
};

// EnglishText mixes these in as rare words, and Records starts its phrases with them. They are
// already capitalised, so they look the same inside a sentence as at its start.
const char* const kNames[] = {
    "Corvane",    "Emberlea",    "Saltmarsh", "Hale",    "Merrow", "Tallowgate", "Vell",    "Quill",
    "Hollowmere", "Gearwhistle", "Pim",       "Fennick", "Varn",   "Rook",       "Skyhook", "Redline",
};

void Append(Bytes& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
}

} // namespace

Bytes Random(size_t size, uint32_t seed) {
    Rng rng(seed);
    Bytes out(size);
    // Takes the top 8 bits of each 32-bit draw, so one byte costs one full step of the generator.
    for (auto& b : out)
        b = static_cast<uint8_t>(rng.Next() >> 24);
    return out;
}

Bytes Repeated(uint8_t value, size_t size) {
    return Bytes(size, value);
}

// Collects words into a line and moves the line to the output when it is full or a paragraph ends.
// The result has exactly the size asked for, so it can stop in the middle of a word or between CR
// and LF.
Bytes EnglishText(size_t size, uint32_t seed) {
    Rng rng(seed);
    const size_t words = std::size(kWords);
    Bytes out;
    std::string line;
    bool capital = true;
    auto flush = [&] {
        Append(out, line);
        Append(out, "\r\n");
        line.clear();
    };
    while (out.size() < size) {
        std::string w;
        // One word in 40 is a name, which breaks up the otherwise small vocabulary.
        if (rng.Below(40) == 0) {
            w = kNames[rng.Below(std::size(kNames))];
        } else {
            // Falling frequencies: the product of two uniform picks favours the early words.
            const uint32_t a = rng.Below(static_cast<uint32_t>(words)),
                           b = rng.Below(static_cast<uint32_t>(words));
            // The index stays inside the table, because both picks are below the word count and so
            // their product divided by it is too. Picks of 10 and 10 give 100, less than the
            // number of words, hence index 0, "the"; only two high picks reach the end of the
            // table.
            w = kWords[a * b / words];
        }
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        if (capital) w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
        capital = false;
        const uint32_t end = rng.Below(100);
        // Of 100 draws, 7 end the sentence with a full stop, 5 add a comma and 1 a question mark.
        // Only the full stop and the question mark make the next word start with a capital.
        if (end < 7) {
            w += '.';
            capital = true;
        } else if (end < 12) {
            w += ',';
        } else if (end == 12) {
            w += '?';
            capital = true;
        }
        // The 1 is the space before the word, and the word's punctuation is already counted. A
        // line of 54 with a word of 5 makes exactly 60 and stays; a line of 55 would make 61, so
        // it is flushed first.
        if (!line.empty() && line.size() + 1 + w.size() > 60) flush();
        if (!line.empty()) line += ' ';
        line += w;
        // One sentence end in eight closes the paragraph: the current line goes out, then an empty
        // one. The draw is made only at a sentence end, because && stops before it otherwise.
        if (capital && rng.Below(8) == 0) {
            flush();
            Append(out, "\r\n");
        }
    }
    // The output grows by whole lines and usually overshoots, so the excess is cut here. Words
    // still waiting in the unflushed line are dropped.
    out.resize(size);
    return out;
}

// Paints sky, sun, hills and grass pixel by pixel, then letters on top, giving smooth dithered
// areas, noisy areas and hard edges in one picture. One byte a pixel, row by row. The height must
// be at least 2, or the horizon is 0 and the sky's shade divides by it.
Bytes Picture(unsigned width, unsigned height, uint32_t seed) {
    Rng rng(seed);
    Bytes px(static_cast<size_t>(width) * height, 0);
    auto at = [&](unsigned x, unsigned y) -> uint8_t& { return px[static_cast<size_t>(y) * width + x]; };
    // Hill line: a sum of a few sines with random phases.
    double phase[3];
    // Phases run from 0 to 999 / 159, about 6.283, which is one full turn of a sine.
    for (double& p : phase)
        p = rng.Below(1000) / 159.0;
    // For 320x200 the horizon is row 120, and the sun has its centre at (224, 50) and a radius of
    // 24.
    const unsigned horizon = height * 3 / 5;
    const double sunX = width * 0.7, sunY = height * 0.25, sunR = height * 0.12;
    static const uint8_t bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            // The three waves add up to at most 18 + 9 + 4 = 31 rows either way, so with the
            // horizon at 120 the hill line stays between rows 89 and 151.
            const double hill = horizon - 18 * std::sin(x / 37.0 + phase[0]) -
                                9 * std::sin(x / 13.0 + phase[1]) - 4 * std::sin(x / 5.0 + phase[2]);
            uint8_t c;
            const double dx = x - sunX, dy = y - sunY, r = std::sqrt(dx * dx + dy * dy);
            if (y < hill) {
                if (r < sunR) {
                    // Eight rings, 200 to 207, from the centre outward: at r = 12 with a radius of
                    // 24 the ring is 4 and the colour 204.
                    c = static_cast<uint8_t>(200 + std::min(7.0, r / sunR * 8)); // sun: rings
                } else {
                    // Sky: 16 shades from the top, ordered dithering between neighbours.
                    const double shade = 16.0 * y / horizon;
                    const unsigned base = static_cast<unsigned>(shade);
                    // The fraction of the shade, in sixteenths, is compared with the threshold of
                    // the pixel's place in the 4x4 grid. Row 10 with the horizon at 120 has shade
                    // 1.33: base 1 and 5.33 sixteenths. Its thresholds are 3, 11, 1, 9, so every
                    // other pixel moves up, to colour 34 among 33.
                    const bool up = (shade - base) * 16 > bayer[y & 3][x & 3];
                    // The limit of 15 is needed where the sky reaches below the horizon: at row
                    // 150 with the horizon at 120 the shade is 20, which would leave the 16 sky
                    // colours.
                    c = static_cast<uint8_t>(32 + std::min(15u, base + (up ? 1 : 0)));
                }
            } else if (y < hill + 3) {
                c = 64; // hill outline
            } else {
                // Ground: bands of green with sparse random speckles (grass).
                const unsigned band = (y - horizon / 2) / 12;
                // Bands are 12 rows high and their six colours repeat: row 150 with the horizon at
                // 120 is band (150 - 60) / 12 = 7, colour 81.
                c = static_cast<uint8_t>(80 + band % 6);
                // About one ground pixel in seven becomes one of four speckle colours, 96 to 99.
                // Only ground pixels draw numbers, so the shape of the hills also decides which
                // numbers the letters get.
                if (rng.Below(7) == 0) c = static_cast<uint8_t>(96 + rng.Below(4));
            }
            at(x, y) = c;
        }
    }
    // Block lettering across the sky: 5x7 cells from a pseudo-random pattern, 3 pixels a dot.
    const unsigned letters = 8, dot = 3, top = height / 12, left = width / 10;
    // A letter has 35 cells but its pattern only 32 bits, so the last three cells use bits 0 to 2
    // again. Letters start 6 * 3 = 18 pixels apart and are 15 wide, leaving a gap of one dot.
    for (unsigned l = 0; l < letters; ++l) {
        const uint32_t pattern = rng.Next();
        for (unsigned cy = 0; cy < 7; ++cy)
            for (unsigned cx = 0; cx < 5; ++cx)
                if ((pattern >> ((cy * 5 + cx) % 32)) & 1)
                    for (unsigned y = 0; y < dot; ++y)
                        for (unsigned x = 0; x < dot; ++x) {
                            const unsigned px0 = left + l * 6 * dot + cx * dot + x, py0 = top + cy * dot + y;
                            // In a small picture the letters can run past the right or bottom
                            // edge; such pixels are skipped. The top pixel row of each dot gets
                            // colour 15, the others 7.
                            if (px0 < width && py0 < height)
                                at(px0, py0) = static_cast<uint8_t>(y == 0 ? 15 : 7);
                        }
    }
    return px;
}

// Works in two passes: first the whole surface in floating point, then rounding with the error
// spread over pixels still to come. The second pass needs the complete surface, because it adds to
// the row below the current one.
Bytes DitheredPicture(unsigned width, unsigned height, uint32_t seed) {
    Rng rng(seed);
    double f[4], ph[4];
    for (int i = 0; i < 4; ++i) {
        // From 0.01 to about 0.035 radians a pixel, so one wave spans roughly 180 to 628 pixels
        // and the shading stays gentle.
        f[i] = 0.01 + rng.Below(1000) / 40000.0;
        ph[i] = rng.Below(1000) / 159.0;
    }
    // A smooth shaded surface over 24 levels of one ramp, error diffusion (Floyd-Steinberg).
    std::vector<double> v(static_cast<size_t>(width) * height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const double a = std::sin(x * f[0] + ph[0]) + std::sin(y * f[1] + ph[1]) +
                             std::sin((x + y) * f[2] + ph[2]) +
                             std::sin(std::hypot(x - width / 2.0, y - height / 2.0) * f[3] + ph[3]);
            // Four sines add up to between -4 and 4, which this maps to 0 to 23; a sum of 0
            // becomes 11.5.
            v[static_cast<size_t>(y) * width + x] = (a + 4) / 8 * 23;
        }
    Bytes px(v.size());
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            // Errors carried in can push a value outside 0 to 23, hence the clamp; what it cuts
            // off stays in err and is passed on. A value of 11.5 rounds to 12, giving colour 140
            // and an error of -0.5.
            const double level = std::clamp(std::round(v[i]), 0.0, 23.0), err = v[i] - level;
            px[i] = static_cast<uint8_t>(128 + level);
            // The shares 7, 3, 5 and 1 make up 16 sixteenths, all going to pixels not yet visited,
            // so the loops must run left to right and top to bottom. At the edges a share is
            // dropped: without the tests on x, the index would land on a pixel of the wrong row.
            if (x + 1 < width) v[i + 1] += err * 7 / 16;
            if (y + 1 < height) {
                if (x > 0) v[i + width - 1] += err * 3 / 16;
                v[i + width] += err * 5 / 16;
                if (x + 1 < width) v[i + width + 1] += err * 1 / 16;
            }
        }
    return px;
}

// Each record is 433 bytes with numbers and strings at fixed offsets, the same layout IssueBlobs
// fills. Bytes not written stay zero, such as 73 to 83 and 132 to 167, so the columns repeat from
// record to record at distance 433.
Bytes Records(unsigned count, uint32_t seed) {
    Rng rng(seed);
    Bytes out;
    // Stores a length byte, then the text, cut to the capacity: a title of 40 characters in a slot
    // of 35 is stored as 35 and its first 35 characters. A slot takes capacity + 1 bytes, so the
    // title at 6 ends at 41 and the next field can start at 42.
    auto put = [&](Bytes& rec, size_t offset, const std::string& s, size_t capacity) {
        const size_t n = std::min(s.size(), capacity);
        rec[offset] = static_cast<uint8_t>(n);
        std::memcpy(&rec[offset + 1], s.data(), n);
    };
    // Alternates names and words, beginning with a name. Words are picked evenly here, not with
    // the falling frequencies of EnglishText.
    auto phrase = [&](unsigned words) {
        std::string s;
        for (unsigned i = 0; i < words; ++i) {
            std::string w =
                i % 2 ? kWords[rng.Below(std::size(kWords))] : kNames[rng.Below(std::size(kNames))];
            w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
            if (!s.empty()) s += ' ';
            s += w;
        }
        return s;
    };
    const char* const sounds[] = {"SB, AdLib", "Roland MT-32, SB, AdLib", "PC speaker", "SB Pro, GUS"};
    const char* const videos[] = {"VGA 256 colours", "EGA, VGA", "VGA, SVGA 640x480"};
    const char* const reviewers[] = {"Sable Winter", "Dana Rook", "Milo Hart", "Ines Vale"};
    uint32_t textStart = 0;
    for (unsigned r = 0; r < count; ++r) {
        Bytes rec(433, 0);
        // Little-endian, lowest byte first. It is the sum of the line counts of the records
        // before: 0 for the first, and 25 for the second if the first has 25 lines.
        for (int i = 0; i < 4; ++i)
            rec[i] = static_cast<uint8_t>(textStart >> (8 * i));
        rec[4] = static_cast<uint8_t>(rng.Below(3));
        rec[5] = static_cast<uint8_t>(rng.Below(4));
        const std::string title = phrase(1 + rng.Below(3));
        put(rec, 6, title, 35);
        // The first eight letters of the title in capitals, with spaces skipped: "Gearwhistle"
        // gives GEARWHIS. It is used again below for the name of the manual.
        std::string file;
        for (char ch : title)
            if (std::isalpha(static_cast<unsigned char>(ch)) && file.size() < 8)
                file += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        put(rec, 42, file + ".ZIP", 29);
        rec[72] = static_cast<uint8_t>(1 + rng.Below(6));
        put(rec, 84, phrase(2), 30);
        char date[16];
        // Always 8 characters, which exactly fills the slot: months 08 to 10 and days 01 to 28.
        std::snprintf(date, sizeof date, "%02u-%02u-93", 8 + rng.Below(3), 1 + rng.Below(28));
        put(rec, 115, date, 8);
        // The packed size is a half, a third or a quarter of the installed size.
        const uint32_t installed = 200000 + rng.Below(20000000), zipped = installed / (2 + rng.Below(3));
        for (int i = 0; i < 4; ++i) {
            rec[124 + i] = static_cast<uint8_t>(installed >> (8 * i));
            rec[128 + i] = static_cast<uint8_t>(zipped >> (8 * i));
        }
        put(rec, 168, sounds[rng.Below(std::size(sounds))], 40);
        put(rec, 209, videos[rng.Below(std::size(videos))], 40);
        rec[250] = static_cast<uint8_t>(rng.Below(18));
        rec[251] = static_cast<uint8_t>(rng.Below(11));
        const unsigned lines = 20 + rng.Below(60);
        rec[252] = static_cast<uint8_t>(lines);
        put(rec, 253, "Unzip and run INSTALL.EXE", 29);
        if (rng.Below(2)) put(rec, 283, "Needs 570K free, 2MB EMS", 29);
        char hours[16];
        std::snprintf(hours, sizeof hours, "%u hours", 1 + rng.Below(40));
        put(rec, 313, hours, 10);
        put(rec, 324, "Manual in " + file + ".DOC", 40);
        put(rec, 365, rng.Below(2) ? "None" : "Level codes in the manual", 40);
        put(rec, 406, reviewers[rng.Below(std::size(reviewers))], 20);
        for (int i = 427; i < 431; ++i)
            rec[i] = static_cast<uint8_t>(3 + rng.Below(8));
        // Zero in at least three records of four on average, since the second draw, made only when
        // the first gives 0, can itself be 0. The next byte works the same way.
        rec[431] = static_cast<uint8_t>(rng.Below(4) == 0 ? rng.Below(4) : 0);
        rec[432] = static_cast<uint8_t>(rng.Below(6) == 0 ? rng.Below(12) : 0);
        textStart += lines;
        out.insert(out.end(), rec.begin(), rec.end());
    }
    return out;
}

// False only when the file can't be opened, and then the output is left as it was. An empty file
// counts as read and gives an empty result.
bool ReadFile(const std::string& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

namespace {

// One parsed source file: the "key: value" lines above the "---" line, and the text lines below
// it.
struct ReleaseSource {
    std::map<std::string, std::string> fields;
    std::vector<std::string> lines;
};

std::vector<ReleaseSource> ReadReleases(const std::string& issueDir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code passed, a folder that is missing gives an empty loop instead of an
    // exception, and so no releases.
    for (const auto& e : std::filesystem::directory_iterator(issueDir + "/releases", ec))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    // Directory order is unspecified; sorting by path fixes the order of the records and of their
    // text.
    std::sort(files.begin(), files.end());
    std::vector<ReleaseSource> out;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        ReleaseSource r;
        std::string line;
        bool body = false;
        while (std::getline(in, line)) {
            // The file is read as binary, so a CR before the LF is still there and has to be
            // removed.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Only the first "---" divides the file; a later one is ordinary text of the body.
            if (!body && line == "---") {
                body = true;
            } else if (body) {
                r.lines.push_back(line);
            } else if (auto colon = line.find(':'); colon != std::string::npos) {
                // The key ends at the first colon, so a value may contain more of them. Just one
                // space after it is removed: "title: Hale" gives "Hale". If a key comes twice, the
                // last value stays.
                std::string value = line.substr(colon + 1);
                if (!value.empty() && value[0] == ' ') value.erase(0, 1);
                r.fields[line.substr(0, colon)] = value;
            }
        }
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace

// Returns five blobs in a fixed order: index, two parts of the text, two pictures. The round-trip
// test pairs them with flag words by position, so the order must not change. The pictures are
// generated in either case; only index and text can come from packed files.
std::vector<Named> IssueBlobs(const std::string& issueDir, const std::string& imagesDir) {
    Bytes index, text;
    const bool built = !imagesDir.empty() && ReadFile(imagesDir + "/REZUDURU.IDX", index) &&
                       ReadFile(imagesDir + "/REZUDURU.TXT", text);
    if (!built) {
        // The index may have been read before the text failed, so both are emptied; otherwise the
        // rebuilt records would follow the packed ones.
        index.clear();
        text.clear();
        const auto releases = ReadReleases(issueDir);
        // A missing key gives 0, and so does a value that doesn't start with a number.
        auto num = [](const ReleaseSource& r, const char* key) {
            auto it = r.fields.find(key);
            return it == r.fields.end() ? 0l : std::strtol(it->second.c_str(), nullptr, 10);
        };
        auto str = [](const ReleaseSource& r, const char* key) {
            auto it = r.fields.find(key);
            return it == r.fields.end() ? std::string() : it->second;
        };
        uint32_t textStart = 0;
        for (const auto& r : releases) {
            Bytes rec(433, 0);
            auto put = [&](size_t offset, const std::string& s, size_t capacity) {
                const size_t n = std::min(s.size(), capacity);
                rec[offset] = static_cast<uint8_t>(n);
                std::memcpy(&rec[offset + 1], s.data(), n);
            };
            auto le = [&](size_t offset, uint32_t v) {
                for (int i = 0; i < 4; ++i)
                    rec[offset + i] = static_cast<uint8_t>(v >> (8 * i));
            };
            // Counts text lines, not bytes: as every line takes 60 bytes, a start of 25 means byte
            // 1500 of the text.
            le(0, textStart);
            rec[4] = static_cast<uint8_t>(num(r, "first-shot"));
            rec[5] = static_cast<uint8_t>(num(r, "shot-count"));
            put(6, str(r, "title"), 35);
            put(42, str(r, "file"), 29);
            rec[72] = static_cast<uint8_t>(num(r, "disks"));
            put(73, str(r, "group-text"), 10);
            put(84, str(r, "distributor"), 30);
            put(115, str(r, "date"), 8);
            le(124, static_cast<uint32_t>(num(r, "installed-size")));
            le(128, static_cast<uint32_t>(num(r, "zip-size")));
            put(132, str(r, "game-type-text"), 35);
            put(168, str(r, "sound"), 40);
            put(209, str(r, "video"), 40);
            rec[250] = static_cast<uint8_t>(num(r, "game-type"));
            rec[251] = static_cast<uint8_t>(num(r, "group"));
            rec[252] = static_cast<uint8_t>(r.lines.size());
            put(253, str(r, "install-1"), 29);
            put(283, str(r, "install-2"), 29);
            put(313, str(r, "review-time"), 10);
            put(324, str(r, "docs"), 40);
            put(365, str(r, "cheats"), 40);
            put(406, str(r, "reviewer"), 20);
            rec[427] = static_cast<uint8_t>(num(r, "playability"));
            rec[428] = static_cast<uint8_t>(num(r, "graphics"));
            rec[429] = static_cast<uint8_t>(num(r, "originality"));
            rec[430] = static_cast<uint8_t>(num(r, "sound-score"));
            rec[431] = static_cast<uint8_t>(num(r, "bonus"));
            rec[432] = static_cast<uint8_t>(num(r, "penalty"));
            index.insert(index.end(), rec.begin(), rec.end());
            for (const std::string& line : r.lines) {
                // Shorter lines are filled with zeros and longer ones cut, which keeps every line
                // at a multiple of 60.
                Bytes fixed(60, 0);
                std::memcpy(fixed.data(), line.data(), std::min<size_t>(line.size(), 60));
                text.insert(text.end(), fixed.begin(), fixed.end());
            }
            textStart += static_cast<uint32_t>(r.lines.size());
        }
        // Both limits fall on whole units: 36 records of 433 bytes, and 76380 / 60 = 1273 lines.
        // Less data is kept as it is, without filling up.
        if (index.size() > 36 * 433) index.resize(36 * 433);
        if (text.size() > 76380) text.resize(76380);
    }
    std::vector<Named> out;
    const std::string from = built ? " (packed)" : " (stand-in)";
    out.push_back({"issue index" + from, index});
    // With at most 64000 bytes of text the second part is empty. The cut ignores line ends: 64000
    // is not a multiple of 60.
    const size_t split = std::min<size_t>(text.size(), 64000);
    out.push_back(
        {"issue texts 1" + from, Bytes(text.begin(), text.begin() + static_cast<ptrdiff_t>(split))});
    out.push_back({"issue texts 2" + from, Bytes(text.begin() + static_cast<ptrdiff_t>(split), text.end())});
    out.push_back({"picture 1 (stand-in)", DitheredPicture(320, 200, 11)});
    out.push_back({"picture 2 (stand-in)", Picture(320, 199, 12)});
    return out;
}

// Joins the release texts and then the files under texts, with CR LF after each line. The size is
// only an upper limit; with too little source text the result is shorter, or empty if there is
// none.
Bytes IssueProse(const std::string& issueDir, size_t size) {
    Bytes out;
    for (const auto& r : ReadReleases(issueDir)) {
        for (const std::string& line : r.lines) {
            Append(out, line);
            Append(out, "\r\n");
        }
    }
    std::vector<std::filesystem::path> texts;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(issueDir + "/texts", ec))
        if (e.path().extension() == ".txt") texts.push_back(e.path());
    std::sort(texts.begin(), texts.end());
    for (const auto& t : texts) {
        std::ifstream in(t, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            Append(out, line);
            Append(out, "\r\n");
        }
    }
    if (out.size() > size) out.resize(size);
    return out;
}

// The sizes 320 and 321 lie around the longest match, and 65535 is the largest length that fits in
// 16 bits. The names appear in the trace of a failing test.
std::vector<Named> RoundTripInputs() {
    return {
        {"one byte 0x00", {0x00}},
        {"one byte 0x41", {0x41}},
        {"one byte 0xFF", {0xFF}},
        {"1 repeated byte", Repeated(0x41, 1)},
        {"2 repeated bytes", Repeated(0x41, 2)},
        {"3 repeated bytes", Repeated(0x41, 3)},
        {"320 repeated bytes", Repeated(0x41, 320)},
        {"321 repeated bytes", Repeated(0x41, 321)},
        {"5000 repeated bytes", Repeated(0x41, 5000)},
        {"64000 repeated bytes", Repeated(0x41, 64000)},
        {"64000 zero bytes", Repeated(0x00, 64000)},
        {"65535 repeated bytes", Repeated(0x7E, 65535)},
        {"random bytes", Random(16000, 5)},
        {"English-like text", EnglishText(30000, 2)},
        {"320x200 picture", Picture(320, 200, 3)},
        {"320x200 dithered picture", DitheredPicture(320, 200, 4)},
        {"36 fixed records", Records(36, 6)},
    };
}

// Where a generator also serves RoundTripInputs, the seed here is a different one, so these inputs
// add new data.
std::vector<Named> ZipMemberInputs() {
    return {
        {"one-byte", {0x5A}},
        {"repeated", Repeated(0x41, 5000)},
        {"longest-matches", Repeated(0x00, 64000)},
        {"random", Random(6000, 17)},
        {"text", EnglishText(40000, 5)},
        {"picture", Picture(320, 200, 8)},
        {"dithered", DitheredPicture(320, 200, 9)},
        {"records", Records(36, 10)},
    };
}

} // namespace samples
