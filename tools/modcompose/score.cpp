#include "score.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace modcompose {

namespace {

enum class Kind : uint8_t { Number, Integer, WaveName, Pitch, YesNo };

struct ParamRule {
    const char* name;
    Kind kind;
    double fallback;
    double low;
    double high;
};

constexpr ParamRule kToneParams[] = {
    // The envelope every pitched voice shares; times in milliseconds as heard at C-2.
    {"base", Kind::Pitch, 60, 24, 84},
    {"attack", Kind::Number, 2, 0, 2000},
    {"decay", Kind::Number, 200, 1, 10000},
    {"sustain", Kind::Number, 0.7, 0, 1},
    {"hold", Kind::Number, 300, 10, 4000},
    {"loop", Kind::YesNo, 1, 0, 1},
    {"wave", Kind::WaveName, 0, 0, 4},
    {"duty", Kind::Number, 0.25, 0.05, 0.5},
    {"detune", Kind::Number, 0, 0, 50},
    {"mix", Kind::Number, 0.7, 0, 1},
    {"bright", Kind::Number, 32, 1, 64},
    {"bright_end", Kind::Number, 8, 1, 64},
    {"bright_time", Kind::Number, 150, 1, 10000},
};
constexpr ParamRule kFmParams[] = {
    // The envelope every pitched voice shares; times in milliseconds as heard at C-2.
    {"base", Kind::Pitch, 60, 24, 84},       {"attack", Kind::Number, 2, 0, 2000},
    {"decay", Kind::Number, 200, 1, 10000},  {"sustain", Kind::Number, 0.7, 0, 1},
    {"hold", Kind::Number, 300, 10, 4000},   {"loop", Kind::YesNo, 1, 0, 1},
    {"ratio", Kind::Integer, 1, 1, 8},       {"index", Kind::Number, 2, 0, 10},
    {"index_end", Kind::Number, 0.5, 0, 10}, {"index_time", Kind::Number, 150, 1, 10000},
};
constexpr ParamRule kKickParams[] = {
    {"pitch", Kind::Number, 150, 20, 1000},    {"pitch_end", Kind::Number, 45, 20, 1000},
    {"sweep", Kind::Number, 35, 1, 1000},      {"decay", Kind::Number, 180, 1, 5000},
    {"click", Kind::Number, 0.3, 0, 1},        {"length", Kind::Number, 350, 10, 4000},
    {"seed", Kind::Integer, 1, 0, 2147483647},
};
constexpr ParamRule kSnareParams[] = {
    {"tone", Kind::Number, 185, 20, 2000},     {"tone_decay", Kind::Number, 60, 1, 5000},
    {"noise", Kind::Number, 0.8, 0, 1},        {"decay", Kind::Number, 130, 1, 5000},
    {"highpass", Kind::Number, 700, 20, 4000}, {"length", Kind::Number, 300, 10, 4000},
    {"seed", Kind::Integer, 2, 0, 2147483647},
};
constexpr ParamRule kNoiseParams[] = {
    {"attack", Kind::Number, 0, 0, 2000},       {"decay", Kind::Number, 40, 1, 10000},
    {"highpass", Kind::Number, 2000, 20, 4000}, {"lowpass", Kind::Number, 3800, 100, 4000},
    {"length", Kind::Number, 100, 10, 4000},    {"seed", Kind::Integer, 3, 0, 2147483647},
};

struct VoiceRule {
    const char* name;
    Voice voice;
    const ParamRule* params;
    size_t count;
};

constexpr VoiceRule kVoices[] = {
    {"tone", Voice::Tone, kToneParams, std::size(kToneParams)},
    {"fm", Voice::Fm, kFmParams, std::size(kFmParams)},
    {"kick", Voice::Kick, kKickParams, std::size(kKickParams)},
    {"snare", Voice::Snare, kSnareParams, std::size(kSnareParams)},
    {"noise", Voice::Noise, kNoiseParams, std::size(kNoiseParams)},
};

constexpr const char* kWaveNames[] = {"saw", "square", "pulse", "triangle", "sine"};

struct Token {
    std::string text;
    bool quoted = false; // the whole token, or the value after '=', was in quotes
};

class Parser {
  public:
    Parser(std::string_view text, std::string file) : text_(text) { score_.file = std::move(file); }

    Score Run() {
        std::vector<Token> tokens;
        while (NextLine(tokens)) {
            if (tokens.empty()) continue;
            Statement(tokens);
        }
        if (openTrack_ >= 0) {
            Fail(score_.tracks[static_cast<size_t>(openTrack_)].line,
                 "track '" + score_.tracks[static_cast<size_t>(openTrack_)].id + "' has no 'end'");
        }
        if (score_.instruments.empty()) Fail(line_, "the score declares no instrument");
        if (score_.order.empty()) Fail(line_, "the score has no order list");
        if (score_.restart >= static_cast<int>(score_.order.size())) {
            Fail(score_.restartLine, "restart " + std::to_string(score_.restart) +
                                         " is past the last order position, " +
                                         std::to_string(score_.order.size() - 1));
        }
        score_.lastLine = line_;
        return std::move(score_);
    }

  private:
    [[noreturn]] void Fail(int line, const std::string& why) const {
        throw ScoreError(score_.file, line, why);
    }
    [[noreturn]] void Fail(const std::string& why) const { Fail(line_, why); }

    // Splits the next line into tokens; false at the end of the text. A '#' that begins a token
    // starts a comment (inside a token it is a sharp, as in G#2); a quoted stretch belongs to
    // the token it is in.
    bool NextLine(std::vector<Token>& tokens) {
        tokens.clear();
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        std::string_view line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        ++line_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        Token current;
        bool inToken = false;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '"') {
                const size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) Fail("a quote is not closed");
                current.text.append(line.substr(i + 1, close - i - 1));
                current.quoted = true;
                inToken = true;
                i = close;
            } else if (c == '#' && !inToken) {
                break;
            } else if (c == ' ' || c == '\t') {
                if (inToken) tokens.push_back(std::move(current));
                current = Token{};
                inToken = false;
            } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
                Fail("the score holds a character outside printable ASCII");
            } else {
                current.text += c;
                inToken = true;
            }
        }
        if (inToken) tokens.push_back(std::move(current));
        return true;
    }

    void Statement(const std::vector<Token>& t) {
        const std::string& word = t[0].text;
        if (openTrack_ >= 0) {
            if (word == "end" && t.size() == 1) {
                CloseTrack();
            } else {
                Rows(t);
            }
            return;
        }
        if (word == "title") {
            if (t.size() != 2) Fail("title needs one text in quotes");
            if (t[1].text.size() > kTitleSize) Fail("the title is longer than 20 characters");
            score_.title = t[1].text;
        } else if (word == "speed") {
            score_.speed = SmallNumber(t, 1, 31, "speed (ticks a row)");
            score_.speedLine = line_;
        } else if (word == "tempo") {
            score_.tempo = SmallNumber(t, 32, 255, "tempo (beats a minute)");
            score_.tempoLine = line_;
        } else if (word == "instrument") {
            InstrumentStatement(t);
        } else if (word == "alias") {
            AliasStatement(t);
        } else if (word == "track") {
            TrackStatement(t);
        } else if (word == "pattern") {
            PatternStatement(t);
        } else if (word == "order") {
            OrderStatement(t);
        } else if (word == "restart") {
            if (score_.restartLine != 0) Fail("the restart position is set twice");
            score_.restart =
                SmallNumber(t, 0, static_cast<int>(kMaxOrders) - 1, "restart (an order position)");
            score_.restartLine = line_;
        } else if (word == "message") {
            if (t.size() != 2) Fail("message needs one text in quotes");
            if (t[1].text.size() > kLabelSize) Fail("a message line is longer than 22 characters");
            score_.messages.push_back(t[1].text);
            score_.messageLines.push_back(line_);
        } else if (word == "end") {
            Fail("'end' outside a track");
        } else {
            Fail("unknown statement '" + word + "'");
        }
    }

    int SmallNumber(const std::vector<Token>& t, int low, int high, const std::string& what) const {
        if (t.size() != 2) Fail(t[0].text + " needs one number");
        const auto value = Integer(t[1].text);
        if (!value || *value < low || *value > high)
            Fail(what + " must be " + std::to_string(low) + " to " + std::to_string(high));
        return static_cast<int>(*value);
    }

    static std::optional<long long> Integer(std::string_view s) {
        long long v = 0;
        const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc{} || p != s.data() + s.size()) return std::nullopt;
        return v;
    }

    static std::optional<double> Number(std::string_view s) {
        // from_chars for double is not in every standard library this builds with; parse by hand:
        // an optional sign, digits, an optional fraction.
        size_t i = 0;
        bool negative = false;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
        double value = 0;
        bool digits = false;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            value = value * 10 + (s[i++] - '0');
            digits = true;
        }
        if (i < s.size() && s[i] == '.') {
            ++i;
            double scale = 0.1;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
                value += (s[i++] - '0') * scale;
                scale /= 10;
                digits = true;
            }
        }
        if (!digits || i != s.size()) return std::nullopt;
        return negative ? -value : value;
    }

    static bool IsName(std::string_view s) {
        if (s.empty() || !(std::islower(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
        return std::all_of(s.begin(), s.end(), [](char c) {
            return std::islower(static_cast<unsigned char>(c)) ||
                   std::isdigit(static_cast<unsigned char>(c)) || c == '_';
        });
    }

    void InstrumentStatement(const std::vector<Token>& t) {
        if (t.size() < 3) Fail("instrument needs a name and a voice");
        Instrument ins;
        ins.id = t[1].text;
        ins.line = line_;
        if (!IsName(ins.id)) Fail("instrument name '" + ins.id + "' is not lower-case letters, digits and _");
        if (FindInstrument(ins.id) != 0) Fail("instrument '" + ins.id + "' is declared twice");
        if (score_.instruments.size() == kMaxInstruments) Fail("more than 31 instruments");
        const VoiceRule* rule = nullptr;
        for (const auto& v : kVoices)
            if (t[2].text == v.name) rule = &v;
        if (rule == nullptr) Fail("unknown voice '" + t[2].text + "' (tone, fm, kick, snare or noise)");
        ins.voice = rule->voice;
        ins.label = ins.id;
        ins.number = static_cast<int>(score_.instruments.size()) + 1;
        for (size_t p = 0; p < rule->count; ++p)
            ins.params[rule->params[p].name] = rule->params[p].fallback;
        for (size_t i = 3; i < t.size(); ++i) {
            const std::string& s = t[i].text;
            const size_t eq = s.find('=');
            if (eq == std::string::npos || eq == 0) Fail("'" + s + "' is not name=value");
            const std::string name = s.substr(0, eq);
            const std::string value = s.substr(eq + 1);
            if (name == "label") {
                if (value.size() > kLabelSize) Fail("the label is longer than 22 characters");
                ins.label = value;
                continue;
            }
            if (name == "volume") {
                const auto v = Integer(value);
                if (!v || *v < 0 || *v > 64) Fail("volume must be 0 to 64");
                ins.volume = static_cast<uint8_t>(*v);
                continue;
            }
            const ParamRule* ps = nullptr;
            for (size_t p = 0; p < rule->count; ++p)
                if (name == rule->params[p].name) ps = &rule->params[p];
            if (ps == nullptr) Fail("'" + name + "' is not a parameter of the " + rule->name + " voice");
            ins.params[name] = ParamValue(*ps, value);
        }
        score_.instruments.push_back(std::move(ins));
    }

    double ParamValue(const ParamRule& ps, const std::string& value) const {
        const std::string name = ps.name;
        double v = 0;
        switch (ps.kind) {
        case Kind::WaveName: {
            const auto* it = std::find(std::begin(kWaveNames), std::end(kWaveNames), value);
            if (it == std::end(kWaveNames))
                Fail("wave '" + value + "' is not one of saw, square, pulse, triangle, sine");
            return static_cast<double>(it - std::begin(kWaveNames));
        }
        case Kind::YesNo:
            if (value == "yes") return 1;
            if (value == "no") return 0;
            Fail(name + " must be yes or no");
        case Kind::Pitch: {
            const auto p = PitchNumber(value);
            if (!p) Fail(name + ": '" + value + "' is not a pitch such as C4 or F#3");
            v = *p;
            if (v < ps.low || v > ps.high) Fail(name + " must be C1 to C7");
            return v;
        }
        case Kind::Integer: {
            const auto i = Integer(value);
            if (!i) Fail(name + ": '" + value + "' is not a whole number");
            v = static_cast<double>(*i);
            break;
        }
        case Kind::Number: {
            const auto n = Number(value);
            if (!n) Fail(name + ": '" + value + "' is not a number");
            v = *n;
            break;
        }
        }
        if (v < ps.low || v > ps.high) Fail(name + " must be " + Format(ps.low) + " to " + Format(ps.high));
        return v;
    }

    static std::string Format(double v) {
        if (v == std::floor(v)) return std::to_string(static_cast<long long>(v));
        std::string s = std::to_string(v);
        while (s.back() == '0')
            s.pop_back();
        return s;
    }

    // "C4", "F#3", "Bb2": the semitone number with C4 = 60.
    static std::optional<int> PitchNumber(std::string_view s) {
        if (s.size() < 2 || s.size() > 3) return std::nullopt;
        static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
        if (s[0] < 'A' || s[0] > 'G') return std::nullopt;
        int n = kSteps[s[0] - 'A'];
        size_t i = 1;
        if (s.size() == 3) {
            if (s[1] == '#')
                ++n;
            else if (s[1] == 'b')
                --n;
            else
                return std::nullopt;
            i = 2;
        }
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        return (s[i] - '0' + 1) * 12 + n;
    }

    int FindInstrument(std::string_view id) const {
        for (const auto& ins : score_.instruments)
            if (ins.id == id) return ins.number;
        return 0;
    }

    void AliasStatement(const std::vector<Token>& t) {
        if (t.size() != 3) Fail("alias needs a name and one cell");
        const std::string& name = t[1].text;
        if (!IsName(name)) Fail("alias name '" + name + "' is not lower-case letters, digits and _");
        if (aliases_.count(name) != 0) Fail("alias '" + name + "' is declared twice");
        if (IsName(t[2].text)) Fail("an alias stands for a cell, not for another alias");
        aliases_[name] = t[2].text;
    }

    void TrackStatement(const std::vector<Token>& t) {
        if (t.size() < 2 || t.size() > 3) Fail("track needs a name and at most a default @instrument");
        Track track;
        track.id = t[1].text;
        track.line = line_;
        if (!IsName(track.id)) Fail("track name '" + track.id + "' is not lower-case letters, digits and _");
        if (FindTrack(track.id) >= 0) Fail("track '" + track.id + "' is declared twice");
        trackDefault_ = 0;
        if (t.size() == 3) {
            if (t[2].text.size() < 2 || t[2].text[0] != '@') Fail("the default instrument is written @name");
            trackDefault_ = FindInstrument(std::string_view(t[2].text).substr(1));
            if (trackDefault_ == 0) Fail("unknown instrument '" + t[2].text.substr(1) + "'");
        }
        score_.tracks.push_back(std::move(track));
        openTrack_ = static_cast<int>(score_.tracks.size()) - 1;
    }

    void CloseTrack() {
        const Track& track = score_.tracks[static_cast<size_t>(openTrack_)];
        if (track.rows.size() != kRowsPerTrack) {
            Fail(track.line, "track '" + track.id + "' has " + std::to_string(track.rows.size()) +
                                 " rows; a pattern has 64");
        }
        openTrack_ = -1;
    }

    // One line of rows: cells, '|' bar lines (ignored), and at the end an optional "*N" that
    // repeats the line's cells N times.
    void Rows(const std::vector<Token>& t) {
        size_t count = t.size();
        int repeat = 1;
        if (count > 1 && t[count - 1].text.size() > 1 && t[count - 1].text[0] == '*') {
            const auto n = Integer(std::string_view(t[count - 1].text).substr(1));
            if (!n || *n < 1 || *n > 64) Fail("a repeat is written *N with N from 1 to 64");
            repeat = static_cast<int>(*n);
            --count;
        }
        std::vector<Cell> cells;
        for (size_t i = 0; i < count; ++i) {
            if (t[i].text == "|") continue;
            if (t[i].quoted) Fail("a row holds no quoted text");
            cells.push_back(ParseCell(t[i].text));
        }
        auto& rows = score_.tracks[static_cast<size_t>(openTrack_)].rows;
        for (int r = 0; r < repeat; ++r)
            rows.insert(rows.end(), cells.begin(), cells.end());
    }

    Cell ParseCell(const std::string& token) const {
        if (token == ".") return Cell{kNoNote, 0, 0, 0, line_};
        std::string text = token;
        std::string extraEffect;
        if (IsName(token.substr(0, token.find(':')))) {
            const size_t colon = token.find(':');
            const std::string name = token.substr(0, colon);
            const auto it = aliases_.find(name);
            if (it == aliases_.end()) Fail("unknown alias '" + name + "'");
            text = it->second;
            if (colon != std::string::npos) {
                extraEffect = token.substr(colon + 1);
                const size_t own = text.find(':');
                if (own != std::string::npos) text.erase(own);
            }
        }
        Cell cell = ParseCellText(text, token);
        if (!extraEffect.empty()) SetEffect(cell, extraEffect);
        if (cell.note != kNoNote && cell.instrument == 0) {
            if (trackDefault_ == 0)
                Fail("note " + NoteName(cell.note) +
                     " has no instrument: give the track one (track NAME @inst)");
            cell.instrument = trackDefault_;
        }
        return cell;
    }

    // NOTE, @INSTRUMENT and :EFFECT, each optional, in that order.
    Cell ParseCellText(const std::string& text, const std::string& token) const {
        Cell cell;
        cell.line = line_;
        size_t i = 0;
        if (!text.empty() && text[0] != '@' && text[0] != ':') {
            const std::string note = text.substr(0, 3);
            cell.note = NoteNumber(note);
            if (cell.note == kNoNote) Fail("unknown note '" + note + "' in '" + token + "'");
            i = 3;
        }
        if (i < text.size() && text[i] == '@') {
            const size_t end = text.find(':', i);
            const std::string name =
                text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            cell.instrument = FindInstrument(name);
            if (cell.instrument == 0) Fail("unknown instrument '" + name + "' in '" + token + "'");
            i = end == std::string::npos ? text.size() : end;
        }
        if (i < text.size() && text[i] == ':') {
            SetEffect(cell, text.substr(i + 1));
            i = text.size();
        }
        if (i != text.size()) Fail("'" + token + "' is not a cell (NOTE, @instrument, :effect)");
        return cell;
    }

    int NoteNumber(const std::string& s) const {
        static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
        if (s.size() != 3 || s[0] < 'A' || s[0] > 'G' || (s[1] != '-' && s[1] != '#')) return kNoNote;
        if (s[1] == '#' && (s[0] == 'E' || s[0] == 'B')) return kNoNote;
        if (!std::isdigit(static_cast<unsigned char>(s[2]))) return kNoNote;
        const int octave = s[2] - '0';
        if (octave < 1 || octave > 3) Fail("note " + s + " is outside the range C-1 to B-3");
        return (octave - 1) * 12 + kSteps[s[0] - 'A'] + (s[1] == '#' ? 1 : 0);
    }

    // Three hex digits as a tracker shows them: the command, then its parameter.
    void SetEffect(Cell& cell, const std::string& fx) const {
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        if (fx.size() != 3 || hex(fx[0]) < 0 || hex(fx[1]) < 0 || hex(fx[2]) < 0)
            Fail("effect '" + fx + "' is not three hex digits such as C20");
        const int command = hex(fx[0]);
        const int param = hex(fx[1]) * 16 + hex(fx[2]);
        if (command == 0xB) Fail("position jumps (B) are not used: the order list says what plays next");
        if (command == 0xC && param > 64) Fail("volume " + fx + " is above C40");
        if (command == 0xF && param == 0) Fail("F00 stops the song");
        if (command == 0xD && (param >> 4 > 6 || (param & 15) > 9 || param > 0x63))
            Fail("pattern break " + fx + " names no row (D00 to D63)");
        cell.effect = static_cast<uint8_t>(command);
        cell.param = static_cast<uint8_t>(param);
    }

    int FindTrack(std::string_view id) const {
        for (size_t i = 0; i < score_.tracks.size(); ++i)
            if (score_.tracks[i].id == id) return static_cast<int>(i);
        return -1;
    }

    int FindPattern(std::string_view id) const {
        for (size_t i = 0; i < score_.patterns.size(); ++i)
            if (score_.patterns[i].id == id) return static_cast<int>(i);
        return -1;
    }

    void PatternStatement(const std::vector<Token>& t) {
        if (t.size() != 6) Fail("pattern needs a name and four tracks ('-' for a silent channel)");
        Pattern p;
        p.id = t[1].text;
        p.line = line_;
        if (!IsName(p.id)) Fail("pattern name '" + p.id + "' is not lower-case letters, digits and _");
        if (FindPattern(p.id) >= 0) Fail("pattern '" + p.id + "' is declared twice");
        for (size_t c = 0; c < 4; ++c) {
            const std::string& name = t[2 + c].text;
            if (name == "-") {
                p.tracks[c] = -1;
                continue;
            }
            p.tracks[c] = FindTrack(name);
            if (p.tracks[c] < 0) Fail("unknown track '" + name + "'");
        }
        score_.patterns.push_back(p);
    }

    void OrderStatement(const std::vector<Token>& t) {
        if (t.size() < 2) Fail("order needs at least one pattern");
        for (size_t i = 1; i < t.size(); ++i) {
            const int p = FindPattern(t[i].text);
            if (p < 0) Fail("unknown pattern '" + t[i].text + "'");
            if (score_.order.size() == kMaxOrders) Fail("the order list is longer than 128");
            score_.order.push_back(p);
            score_.orderLines.push_back(line_);
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 0;
    Score score_;
    std::map<std::string, std::string, std::less<>> aliases_;
    int openTrack_ = -1;
    int trackDefault_ = 0;
};

} // namespace

double Instrument::Param(std::string_view name) const {
    const auto it = params.find(name);
    if (it == params.end())
        throw std::logic_error("instrument " + id + " has no parameter " + std::string(name));
    return it->second;
}

std::string NoteName(int note) {
    static constexpr const char* kNames[] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                             "F#", "G-", "G#", "A-", "A#", "B-"};
    if (note < 0 || note >= kNoteCount) return "---";
    return std::string(kNames[note % 12]) + std::to_string(note / 12 + 1);
}

Score ParseScore(std::string_view text, const std::string& file) {
    return Parser(text, file).Run();
}

} // namespace modcompose
