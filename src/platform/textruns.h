// The text the program has on the screen, as it drew it: runs of characters with their place,
// font and colour, kept beside the pixels so that a reader of the screen (the page's text layer,
// a script's `runs` capture) need not read glyphs back from the picture. The drawing code
// reports what it draws; a later clear, fill, picture or run over a run's cells drops it, a mode
// set drops them all. In text mode the runs are read from the text screen's cells instead.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

enum class RunRole : uint8_t { Text, Title, Item, Button };
const char* RunRoleName(RunRole role); // "text", "title", "item", "button"

struct TextRun {
    int x = 0, y = 0, w = 0, h = 0; // frame pixels: the cells from the first to the last drawn glyph
    std::string text;               // UTF-8, the visible characters only
    uint8_t font = 1;               // the font number (0: the adapter's font of the text screen)
    uint8_t ink = 0;                // the palette index (graphics) or the text colour 0..15
    RunRole role = RunRole::Text;
    bool selected = false; // only an item
};

// One cell of a reported run: the code page 437 byte and whether its glyph lights any pixel.
struct RunCell {
    uint8_t byte = 0x20;
    bool blank = true;
};

// The glyph 0xF9 between two letters is a hot-key mark ("M", dot, "usic"): the name reads
// without it.
constexpr uint8_t kHotKeyDot = 0xF9;

// A run the graphics writer drew: cell k covers x + 8k .. x + 8k + 7 and y .. y + 15. Cells not
// wholly on the displayed frame and blank cells at either end are left out (interior blank cells
// read as spaces, the hot-key dot as nothing); a run left with no cell is no run. The runs it
// overlaps are dropped first.
void ReportTextRun(int x, int y, const std::vector<RunCell>& cells, uint8_t font, uint8_t ink, RunRole role,
                   bool selected);
// A fill or a picture over the pixels x1..x2, y1..y2 (inclusive, either order): the runs it
// overlaps are dropped, and the picture's description when its area is overlapped.
void CoverTextRuns(int x1, int y1, int x2, int y2);
// A full clear: every run and the picture's description dropped.
void DropTextRuns();
// A mode set: DropTextRuns, and the next hand-over to the page is due whatever it holds.
void TextModeChanged();
// What the screen shows when it is a picture (a screen shot, an advertisement, the title), over
// the pixels x1..x2, y1..y2; UTF-8.
void DescribePicture(std::string_view text, int x1, int y1, int x2, int y2);

// The screen's text as it is now. Graphics: the reported runs; text mode: one run per row's
// stretch of characters (blanks of two cells or more part stretches), read from the cells.
// Runs in reading order: top to bottom, then left to right.
struct ScreenText {
    bool textMode = false;
    int w = 0, h = 0; // the frame's pixel grid (text mode: 640 x 400, the cells of 8 x 16)
    std::string picture;
    std::vector<TextRun> runs;
};
ScreenText CurrentScreenText();
// Counts every change of the reported runs, the picture's description and every mode set.
uint64_t TextRunsSerial();
uint64_t TextModeSerial();

// The page's form: one JSON object {"w","h","mode","picture","runs":[...]}.
std::string ScreenTextJson(const ScreenText& screen);
// The capture's form: "mode W H<TAB>picture", then one line a run,
// "x y w h font ink role selected<TAB>text".
std::string ScreenTextLines(const ScreenText& screen);
bool SaveScreenText(const std::string& path, std::string& error);

// Tests and the machine's reset: no runs, no description, the serials at 0.
void ResetTextRuns();

} // namespace pc
