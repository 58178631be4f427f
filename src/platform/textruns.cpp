// The screen's text beside its pixels.
#include "platform/textruns.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/present.h"

namespace pc {

namespace {

// Text mode columns and rows are multiplied by this cell, so both modes give their runs in pixels.
constexpr int kCellWidth = 8, kCellHeight = 16;

struct Rect {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1; // inclusive; x2 < x1: none
};

struct TextRunStore {
    std::vector<TextRun> runs; // in the order they were drawn
    std::string picture;
    // Has meaning only while picture is not empty: clearing the picture leaves the old area here,
    // so test the text first.
    Rect pictureArea;
    // Rises with each change to the stored runs or picture; text mode cells are read afresh and do
    // not count here.
    uint64_t serial = 0;
    uint64_t modeSerial = 0;
};

TextRunStore Store;

// Edges are inclusive, so sharing one pixel column and row is enough: columns 0 to 7 and 7 to 14
// meet, 0 to 7 and 8 to 15 do not.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

Rect AreaOf(const TextRun& r) {
    return Rect{r.x, r.y, r.x + r.w - 1, r.y + r.h - 1};
}

// Text drawn over text: the earlier run is garbled when the two share columns and at least half
// a cell's rows. Lines drawn closer than a cell (the review's score labels, 13 rows apart) share
// only the blank rows at the glyphs' top and bottom and both stay.
bool Garbles(const TextRun& later, const TextRun& earlier) {
    const Rect a = AreaOf(later), b = AreaOf(earlier);
    if (!Overlap(a, b)) return false;
    // Runs at y 100 and 113 share rows 113 to 115, 3 in all, and both stay; at y 100 and 108 they
    // share 8 and the earlier one goes.
    const int rows = std::min(a.y2, b.y2) - std::max(a.y1, b.y1) + 1;
    return rows >= kCellHeight / 2;
}

bool Letter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool BlankTextCell(uint8_t c) {
    return c == 0x20 || c == 0x00 || c == 0xFF;
}

void Changed() {
    ++Store.serial;
}

// Text mode: each row's stretches of characters, a blank between words inside a stretch.
void TextScreenRuns(std::vector<TextRun>& runs) {
    // Two bytes a cell: the character, then its attribute.
    const uint8_t* text = TextMemory();
    for (int row = 0; row < kTextRows; ++row) {
        const uint8_t* cells = text + 2 * row * kTextColumns;
        int col = 0;
        while (col < kTextColumns) {
            while (col < kTextColumns && BlankTextCell(cells[2 * col]))
                ++col;
            if (col == kTextColumns) break;
            const int first = col;
            int last = col;
            while (col < kTextColumns) {
                // Only a filled cell moves last, so a stretch never ends in a blank.
                if (!BlankTextCell(cells[2 * col])) {
                    last = col++;
                    continue;
                }
                // Two blanks in a row, or one at the row's end, close the stretch: "A B", two
                // blanks and "C" give the runs "A B" and "C".
                if (col + 1 < kTextColumns && !BlankTextCell(cells[2 * (col + 1)])) {
                    ++col; // one blank: the stretch goes on
                    continue;
                }
                break;
            }
            TextRun r;
            r.x = first * kCellWidth;
            r.y = row * kCellHeight;
            r.w = (last - first + 1) * kCellWidth;
            r.h = kCellHeight;
            for (int c = first; c <= last; ++c)
                AppendUtf8(r.text, BlankTextCell(cells[2 * c]) ? U' ' : kCp437ToUnicode[cells[2 * c]]);
            r.font = 0;
            // The first cell's foreground colour stands for the whole stretch; a change of colour
            // further on does not split it.
            r.ink = static_cast<uint8_t>(cells[2 * first + 1] & 0x0F);
            runs.push_back(std::move(r));
            col = last + 1;
        }
    }
}

void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    for (const char ch : s) {
        // Without the cast, a UTF-8 byte of 0x80 or more would be negative where char is signed,
        // and would be escaped as a control character.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04x", c);
            out += hex;
        } else {
            out += ch;
        }
    }
    out += '"';
}

// A line of the capture: tabs and line ends inside a text would break it; none is ever drawn,
// but a text mode cell can hold one as a glyph, which code page 437 maps to a symbol.
std::string OneLine(std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), '\t', ' ');
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}

} // namespace

const char* RunRoleName(RunRole role) {
    switch (role) {
    case RunRole::Title:
        return "title";
    case RunRole::Item:
        return "item";
    case RunRole::Button:
        return "button";
    case RunRole::Text:
        break;
    }
    return "text";
}

// Trims the cells to those that can be seen, builds the run's text from them, drops the earlier
// runs it garbles and stores it last. A row partly above or below the frame is refused whole,
// while columns are cut cell by cell. Does nothing in text mode, whose cells TextScreenRuns reads
// directly.
void ReportTextRun(int x, int y, const std::vector<RunCell>& cells, uint8_t font, uint8_t ink, RunRole role,
                   bool selected) {
    const DisplayState& d = Display();
    if (d.kind != DisplayKind::Graphics) return;
    if (y < 0 || y + kCellHeight > d.height) return;
    const int n = static_cast<int>(cells.size());
    const auto cell = [&cells](int k) -> const RunCell& { return cells[static_cast<size_t>(k)]; };
    // The cells wholly on the frame, then without the blank ones at either end.
    int first = 0, last = n - 1;
    // A cell cut by the left edge goes too: with x at -3, cell 0 is dropped and the run starts at
    // pixel 5.
    while (first < n && x + kCellWidth * first < 0)
        ++first;
    while (last >= first && x + kCellWidth * last + kCellWidth > d.width)
        --last;
    while (first <= last && cell(first).blank)
        ++first;
    while (last >= first && cell(last).blank)
        --last;
    // Blanks alone store nothing and leave the earlier runs in place.
    if (first > last) return;

    TextRun run;
    run.x = x + kCellWidth * first;
    run.y = y;
    run.w = kCellWidth * (last - first + 1);
    run.h = kCellHeight;
    run.font = font;
    run.ink = ink;
    run.role = role;
    run.selected = selected && role == RunRole::Item;
    for (int k = first; k <= last; ++k) {
        const RunCell& c = cell(k);
        if (c.blank) {
            run.text += ' ';
            continue;
        }
        // A hot key's dot inside a word is left out of the text, so the word reads whole. The
        // width still counts its cell, so the text can be shorter than w / 8 characters.
        if (c.byte == kHotKeyDot && k > first && k < last && Letter(cell(k - 1).byte) &&
            Letter(cell(k + 1).byte))
            continue;
        AppendUtf8(run.text, kCp437ToUnicode[c.byte]);
    }

    // Must come before the push: the new run overlaps itself fully and would be erased as well.
    std::erase_if(Store.runs, [&run](const TextRun& old) { return Garbles(run, old); });
    Store.runs.push_back(std::move(run));
    Changed();
}

// Takes the corners in either order, both inclusive. Unlike Garbles, a single shared pixel removes
// the whole run, and the picture's description likewise. The serial rises once at most, and not at
// all when nothing was covered.
void CoverTextRuns(int x1, int y1, int x2, int y2) {
    const Rect area{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    const size_t before = Store.runs.size();
    std::erase_if(Store.runs, [&area](const TextRun& r) { return Overlap(area, AreaOf(r)); });
    bool changed = Store.runs.size() != before;
    if (!Store.picture.empty() && Overlap(area, Store.pictureArea)) {
        Store.picture.clear();
        changed = true;
    }
    if (changed) Changed();
}

void DropTextRuns() {
    if (Store.runs.empty() && Store.picture.empty()) return;
    Store.runs.clear();
    Store.picture.clear();
    Changed();
}

// Raises the serial even when there was nothing to drop, and twice when there was, so compare
// serials for a difference rather than counting steps.
void TextModeChanged() {
    DropTextRuns();
    ++Store.modeSerial;
    Changed();
}

void DescribePicture(std::string_view text, int x1, int y1, int x2, int y2) {
    Store.picture.assign(text);
    Store.pictureArea = Rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    Changed();
}

// Returns a copy in reading order. In text mode it comes from text memory alone, and the picture
// stays empty.
ScreenText CurrentScreenText() {
    ScreenText s;
    const DisplayState& d = Display();
    s.textMode = d.kind == DisplayKind::Text;
    if (s.textMode) {
        s.w = kTextColumns * kCellWidth;
        s.h = kTextRows * kCellHeight;
        TextScreenRuns(s.runs);
        return s;
    }
    s.w = d.width;
    s.h = d.height;
    s.picture = Store.picture;
    s.runs = Store.runs;
    // Sorts the copy, by row and then by column; the store keeps its drawing order, which the
    // stable sort also keeps for runs at the same spot.
    std::stable_sort(s.runs.begin(), s.runs.end(),
                     [](const TextRun& a, const TextRun& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return s;
}

uint64_t TextRunsSerial() {
    return Store.serial;
}

uint64_t TextModeSerial() {
    return Store.modeSerial;
}

std::string ScreenTextJson(const ScreenText& screen) {
    std::string out = "{\"w\":" + std::to_string(screen.w) + ",\"h\":" + std::to_string(screen.h) +
                      ",\"mode\":\"" + (screen.textMode ? "text" : "graphics") + "\",\"picture\":";
    AppendJsonString(out, screen.picture);
    out += ",\"runs\":[";
    for (size_t i = 0; i < screen.runs.size(); ++i) {
        const TextRun& r = screen.runs[i];
        if (i > 0) out += ',';
        out += "{\"x\":" + std::to_string(r.x) + ",\"y\":" + std::to_string(r.y) +
               ",\"w\":" + std::to_string(r.w) + ",\"h\":" + std::to_string(r.h) + ",\"text\":";
        AppendJsonString(out, r.text);
        out += ",\"font\":" + std::to_string(r.font) + ",\"ink\":" + std::to_string(r.ink) + ",\"role\":\"" +
               RunRoleName(r.role) + "\",\"selected\":" + (r.selected ? "true" : "false") + "}";
    }
    out += "]}";
    return out;
}

// The first line has the mode and size, then a tab and the picture; each run's line has eight
// fields split by spaces, then a tab and its text, as in "16 32 40 16 0 7 text 0", tab, "Hello".
// The text may hold spaces because the tab comes before it.
std::string ScreenTextLines(const ScreenText& screen) {
    std::string out = std::string(screen.textMode ? "text" : "graphics") + " " + std::to_string(screen.w) +
                      " " + std::to_string(screen.h) + "\t" + OneLine(screen.picture) + "\n";
    for (const TextRun& r : screen.runs)
        out += std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
               std::to_string(r.h) + " " + std::to_string(r.font) + " " + std::to_string(r.ink) + " " +
               RunRoleName(r.role) + " " + (r.selected ? "1" : "0") + "\t" + OneLine(r.text) + "\n";
    return out;
}

bool SaveScreenText(const std::string& path, std::string& error) {
    const std::string text = ScreenTextLines(CurrentScreenText());
    return WriteWhole(path, text.data(), text.size(), error);
}

// Sets both serials back to 0 as well, where DropTextRuns keeps them rising.
void ResetTextRuns() {
    Store = TextRunStore{};
}

} // namespace pc
