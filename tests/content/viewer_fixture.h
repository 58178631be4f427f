// A fresh machine in the interface layout, in an empty temporary directory, with helpers that
// write small issue files of made-up records and text lines there.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../support/test_machine.h"
#include "content/texts.h"
#include "content/viewer.h"
#include "core/shared.h"
#include "core/viewerlines.h"
#include "embedded/builtin.h"
#include "menus/state.h"
#include "platform/display.h"
#include "platform/halt.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "screen/backdrop.h"
#include "screen/pointer.h"
#include "screen/text.h"
#include "screen/video.h"
#include "screen/widgets.h"

using testing_support::ExitCodeOf;

class ViewerTest : public ::testing::Test {
  protected:
    static constexpr uint8_t kBackground = 7; // a colour no part of the viewer draws

    void SetUp() override {
        testing_support::StartIdleMachine();
        ResetProgramState();
        InitFontLocator();
        ASSERT_TRUE(SetTweakedMode(7, 360, 480, 1));
        ClearScreen(kBackground);
        scratch.emplace("viewer");
    }
    void TearDown() override {
        pc::SetExitHook(nullptr);
        PaletteLoadWatch = nullptr;
        scratch.reset();
    }

    // A record with a title and its text lines at textStart.
    static ReleaseRecord Review(const std::string& title, int32_t textStart, uint8_t textLineCount) {
        ReleaseRecord r{};
        r.title.Assign(title);
        r.textStart = textStart;
        r.textLineCount = textLineCount;
        return r;
    }

    static void WriteFile(const char* name, const void* bytes, size_t size) {
        FILE* f = std::fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        if (size) std::fwrite(bytes, 1, size, f);
        std::fclose(f);
    }
    static void WriteIndex(const std::vector<ReleaseRecord>& records) {
        WriteFile("REZUDURU.IDX", records.data(), records.size() * sizeof(ReleaseRecord));
    }
    // "REZUDURU.TXT" of fixed 60-byte lines, each the text padded with NULs.
    static void WriteText(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const auto& l : lines) {
            std::string fixed = l.substr(0, 60);
            fixed.resize(60, '\0');
            bytes += fixed;
        }
        WriteFile("REZUDURU.TXT", bytes.data(), bytes.size());
    }
    // n lines "Line 1", "Line 2", ...
    static std::vector<std::string> NumberedLines(int n) {
        std::vector<std::string> lines;
        for (int i = 1; i <= n; ++i)
            lines.push_back("Line " + std::to_string(i));
        return lines;
    }

    static std::string FileText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Script commands of the user.
    static pc::headless::Command KeyCommand(std::vector<uint8_t> bytes, uint32_t count = 1) {
        pc::headless::Command c;
        c.kind = pc::headless::CommandKind::Key;
        c.bytes = std::move(bytes);
        c.count = count;
        return c;
    }
    static pc::headless::Command ClickAt(int x, int y) {
        pc::headless::Command c;
        c.kind = pc::headless::CommandKind::Point;
        c.x = x;
        c.y = y;
        return c;
    }
    static pc::headless::Command DumpCommand(const std::string& name) {
        pc::headless::Command c;
        c.kind = pc::headless::CommandKind::Dump;
        c.file = name;
        return c;
    }
    // The palette indices of a dump of the 360x480 screen, row after row.
    static std::vector<uint8_t> Dumped(const std::string& name) {
        const std::string pgm = FileText(name + ".pgm");
        const std::string head = "P5\n360 480\n255\n";
        EXPECT_EQ(pgm.substr(0, head.size()), head) << name;
        if (pgm.size() != head.size() + 360 * 480) return std::vector<uint8_t>(360 * 480, 0);
        return {pgm.begin() + static_cast<long>(head.size()), pgm.end()};
    }
    static pc::headless::Command Click() {
        pc::headless::Command c;
        c.kind = pc::headless::CommandKind::Click;
        return c;
    }
    // Restarts the machine with that user (call it before drawing anything) and the mouse
    // driver installed.
    static void Play(std::vector<pc::headless::Command> commands, bool thenEsc = true) {
        if (thenEsc) commands.push_back(KeyCommand({27}));
        commands.push_back(testing_support::IdleCommand());
        pc::headless::StartWith(pc::headless::Options{}, std::move(commands));
        ASSERT_TRUE(SetTweakedMode(7, 360, 480, 1));
        ClearScreen(kBackground);
        Shared.MousePresent = MouseReset() ? 1 : 0;
    }

    static uint8_t At(int x, int y) { return pc::VideoMemory()[y * 360 + x]; }
    static std::vector<uint8_t> Screen() { return {pc::VideoMemory(), pc::VideoMemory() + 360 * 480}; }

    // Every pixel of text's glyphs (font 1..5) that is set is ink; the others are not checked,
    // so that a backdrop behind the text does not matter.
    static int WrongInk(int x, int y, std::string_view text, int font, uint8_t ink) {
        int wrong = 0;
        for (size_t k = 0; k < text.size(); ++k) {
            const uint8_t* glyph = kFontData + (font - 1) * 4096 + static_cast<uint8_t>(text[k]) * 16;
            for (int r = 1; r <= 16; ++r)
                for (int c = 1; c <= 8; ++c)
                    if ((glyph[r - 1] & (0x80 >> (c - 1))) &&
                        At(x + 8 * static_cast<int>(k) + c, y + r) != ink)
                        ++wrong;
        }
        return wrong;
    }
    // Pixels of text's set glyph pixels on the screen: none when the text is drawn elsewhere.
    static int LitPixels(std::string_view text, int font) {
        int lit = 0;
        for (size_t k = 0; k < text.size(); ++k) {
            const uint8_t* glyph = kFontData + (font - 1) * 4096 + static_cast<uint8_t>(text[k]) * 16;
            for (int r = 0; r < 16; ++r)
                lit += __builtin_popcount(glyph[r]);
        }
        return lit;
    }

    std::optional<testing_support::CurrentScratchDirectory> scratch;
};
