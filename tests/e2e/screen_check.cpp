#include "screen_check.h"

#include <algorithm>

#include "embedded/builtin.h"

namespace e2e {

namespace {

constexpr uint8_t kLit = 65, kFace = 66, kShade = 67;

constexpr uint8_t kMarker[5][5] = {
    {0, 5, 5, 5, 0}, {5, 4, 4, 4, 3}, {5, 4, 3, 3, 2}, {5, 4, 3, 2, 1}, {0, 3, 2, 1, 0},
};

uint8_t Band(int y) {
    return static_cast<uint8_t>(68 + y / 15);
}

} // namespace

Box MenuLayout::TitleButton() const {
    const int w = 8 * static_cast<int>(title.size());
    const int x = (360 - w) / 2, y = Y - 23;
    return {x - 2, y - 1, x + 2 + w, y + 18};
}

MenuLayout Layout(const std::string& title, const std::vector<std::string>& labels) {
    MenuLayout m;
    m.title = title;
    m.labels = labels;
    size_t widest = 0;
    for (const auto& l : labels)
        widest = std::max(widest, l.size());
    const int n = static_cast<int>(labels.size());
    m.H = 18 * n + 10;
    m.W = n == 0 ? 0 : 22 + 8 * static_cast<int>(widest);
    m.X = (360 - m.W) / 2;
    m.Y = (460 - m.H) / 2 + 20;
    return m;
}

void ExpectText(const Picture& p, int x, int y, const std::string& text, int font, uint8_t ink,
                uint8_t background, const std::string& what) {
    int wrong = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        const uint8_t* glyph = kFontData + (font - 1) * 4096 + static_cast<uint8_t>(text[k]) * 16;
        for (int r = 1; r <= 16; ++r)
            for (int c = 1; c <= 8; ++c) {
                const bool set = glyph[r - 1] & (0x80 >> (c - 1));
                const int px = x + 8 * static_cast<int>(k) + c, py = y + r;
                if (p.At(px, py) != (set ? ink : background) && wrong++ < 5)
                    ADD_FAILURE() << what << ": '" << text << "' character " << k << " pixel " << px << ","
                                  << py << " is " << int(p.At(px, py)) << ", expected "
                                  << int(set ? ink : background);
            }
    }
    EXPECT_EQ(wrong, 0) << what << ": pixels of '" << text << "' wrong";
}

void ExpectInterfacePalette(const Picture& p) {
    ASSERT_EQ(p.dac.size(), 768u);
    const auto rgb = [&](int i) {
        return std::vector<int>{p.dac[3 * i], p.dac[3 * i + 1], p.dac[3 * i + 2]};
    };
    EXPECT_EQ(rgb(0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(rgb(2), (std::vector<int>{0, 59, 0}));
    EXPECT_EQ(rgb(65), (std::vector<int>{63, 63, 63}));
    EXPECT_EQ(rgb(66), (std::vector<int>{48, 48, 48}));
    EXPECT_EQ(rgb(67), (std::vector<int>{33, 33, 33}));
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(rgb(68 + k), (std::vector<int>{2 * k, 0, 0})) << "band " << k;
}

void ExpectBandsOutside(const Picture& p, const std::vector<Box>& boxes) {
    ASSERT_EQ(p.width, 360);
    ASSERT_EQ(p.height, 480);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 360; ++x) {
            bool covered = false;
            for (const Box& b : boxes)
                covered |= b.Contains(x, y);
            if (!covered && p.At(x, y) != Band(y) && wrong++ < 5)
                ADD_FAILURE() << "band pixel " << x << "," << y << " is " << int(p.At(x, y));
        }
    EXPECT_EQ(wrong, 0);
}

void ExpectButton(const Picture& p, int x, int y, const std::string& text, int font,
                  const std::string& what) {
    const int w = 8 * static_cast<int>(text.size());
    for (int py = y - 1; py <= y + 18; ++py)
        for (int px = x - 2; px <= x + 2 + w; ++px) {
            uint8_t expected;
            if (px == x - 2)
                expected = py == y + 18 ? Band(py) : kLit; // the bottom-left corner is not drawn
            else if (px == x + 2 + w)
                expected = py == y - 1 ? kLit : kShade;
            else if (py == y - 1)
                expected = kLit;
            else if (py == y + 18)
                expected = kShade;
            else if (px > x && px <= x + w && py > y && py <= y + 16)
                continue; // the text cells
            else
                expected = kFace;
            EXPECT_EQ(p.At(px, py), expected) << what << " button pixel " << px << "," << py;
        }
    ExpectText(p, x, y, text, font, 0, kFace, what);
}

void ExpectMenuScreen(const Picture& p, const MenuLayout& m, int selected, const std::string& buttonText) {
    ExpectInterfacePalette(p);
    std::vector<Box> boxes = {m.Panel(), kExitButton};
    if (!m.title.empty()) boxes.push_back(m.TitleButton());
    ExpectBandsOutside(p, boxes);

    if (!m.title.empty()) {
        const Box b = m.TitleButton();
        ExpectButton(p, b.left + 2, b.top + 1, m.title, 4, "title");
    }
    ExpectButton(p, 10, 450, buttonText, 1, "exit");

    // The panel, with the labels and the marker on its face.
    const int X = m.X, Y = m.Y, W = m.W, H = m.H;
    for (int y = Y; y <= Y + H; ++y)
        for (int x = X; x <= X + W; ++x) {
            uint8_t expected;
            if (x == X + W && y == Y + 1)
                expected = kShade;
            else if (x == X && y == Y + H - 1)
                expected = kLit;
            else if (y <= Y + 1)
                expected = kLit;
            else if (y >= Y + H - 1)
                expected = kShade;
            else if (x <= X + 1)
                expected = kLit;
            else if (x >= X + W - 1)
                expected = kShade;
            else
                expected = kFace;
            bool inLabel = false, inMarker = false;
            for (int i = 1; i <= static_cast<int>(m.labels.size()); ++i) {
                const int ly = m.LabelY(i), lx = X + 15;
                inLabel |= x > lx && x <= lx + 8 * static_cast<int>(m.labels[i - 1].size()) && y > ly &&
                           y <= ly + 16;
                if (i == selected && x >= X + 7 && x <= X + 11 && y >= m.MarkerY(i) + 2 &&
                    y <= m.MarkerY(i) + 6) {
                    inMarker = true;
                    const uint8_t cell = kMarker[y - m.MarkerY(i) - 2][x - X - 7];
                    if (cell) expected = cell;
                }
            }
            if (inLabel) continue;
            (void)inMarker;
            ASSERT_EQ(p.At(x, y), expected) << "panel pixel " << x << "," << y;
        }
    for (int i = 1; i <= static_cast<int>(m.labels.size()); ++i)
        ExpectText(p, X + 15, m.LabelY(i), m.labels[i - 1], 1, i == selected ? 2 : 0, kFace,
                   "label " + std::to_string(i));
}

int MarkedItem(const Picture& p, const MenuLayout& m) {
    int found = 0;
    for (int i = 1; i <= static_cast<int>(m.labels.size()); ++i) {
        const int centre = p.At(m.X + 9, m.MarkerY(i) + 4);
        if (centre == 3) {
            EXPECT_EQ(found, 0) << "two markers";
            found = i;
        } else {
            EXPECT_EQ(centre, kFace) << "marker of item " << i;
        }
    }
    return found;
}

std::string Coded(std::string_view marked) {
    std::string out;
    for (size_t i = 0; i < marked.size(); ++i) {
        if (marked.compare(i, 2, "{{") == 0) {
            out += '{';
            ++i;
        } else if (marked[i] == '{' && i + 3 < marked.size() && marked[i + 3] == '}' &&
                   (marked[i + 1] == 'c' || marked[i + 1] == 'f')) {
            out += marked[i + 1] == 'c' ? '\xFA' : '\xFB';
            out += marked[i + 2];
            i += 3;
        } else {
            out += marked[i];
        }
    }
    return out;
}

int ExpectLine(const Picture& p, int x, int y, const std::string& line, int colour, const std::string& what) {
    static const uint8_t kInk[9] = {0, 2, 18, 34, 50, 2, 18, 34, 50};
    const auto ink = [](int c) { return c >= 0 && c <= 8 ? kInk[c] : uint8_t{0}; };
    int font = 1, cell = 0, wrong = 0;
    std::string shown;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<uint8_t>(line[i]);
        if (c == 0xFA || c == 0xFB) {
            if (i + 1 < line.size()) {
                const char a = line[++i];
                (c == 0xFA ? colour : font) = a >= '0' && a <= '9' ? a - '0' : 0;
            }
            continue;
        }
        shown += line[i];
        const uint8_t* glyph = kFontData + (std::clamp(font, 1, 5) - 1) * 4096 + c * 16;
        for (int r = 1; r <= 16; ++r)
            for (int b = 1; b <= 8; ++b) {
                const int px = x + 8 * cell + b, py = y + r;
                if ((glyph[r - 1] & (0x80 >> (b - 1))) && px < p.width && py < p.height)
                    wrong += p.At(px, py) != ink(colour);
            }
        ++cell;
    }
    EXPECT_EQ(wrong, 0) << what << ": '" << shown << "' at " << x << "," << y;
    return colour;
}

} // namespace e2e
