// Saving a review: the file's name from the title, its lines without codes, and the failures
// of writing it.
#include <sys/stat.h>

#include "content/extract.h"
#include "content/review.h"
#include "core/codes.h"
#include "viewer_fixture.h"

namespace {

using Extract = ViewerTest;

} // namespace

TEST(ReviewFileName, FirstEightBytesWithTheReplacements) {
    const struct {
        std::string title;
        std::string name;
    } cases[] = {
        {"Moon Base: Level 9", "Moon_Bas.REV"},
        {"Tiles", "Tiles.REV"},
        {"Abcdefg hij", "Abcdefg_.REV"},
        {"A\"B&C,D.", "A_B_C_D_.REV"},
        {"x:y;z", "x_y_z.REV"},
        {"12345678", "12345678.REV"},
        {"(*?!)", "(*?!).REV"}, // the host takes these
        // Nothing leads out of the current directory.
        {"..", "__.REV"},
        {".", "_.REV"},
        {"........", "________.REV"},
        {"../../etc", "______et.REV"},
        {"a/b\\c", "a_b_c.REV"},
        {std::string("a\0b\x1F\x7F", 5), "a_b__.REV"},
        {"\x07\x0A\x0D", "___.REV"},
        // Upper-half bytes are their code page 437 characters.
        {"M\x81nze", "M\xC3\xBCnze.REV"},                         // u with diaeresis
        {"\xE1\xDB\xFE", "\xC3\x9F\xE2\x96\x88\xE2\x96\xA0.REV"}, // sharp s, full block, square
        {"", ".REV"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReviewFileName(c.title), c.name) << c.title;
}

TEST(WithoutCodes, RemovesEveryCodePair) {
    const struct {
        std::string line, text;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"\xFA"
         "1Zip Size      :\xFA"
         "4999 bytes",
         "Zip Size      :999 bytes"},
        {"\xFA"
         "1\xFB"
         "5x",
         "x"}, // adjacent codes
        {"\xFA\xFA"
         "a",
         "a"}, // a code is the argument of the one before it
        {"a\xF9"
         "b",
         "a\xF9"
         "b"}, // 0xF9 is no code here
        {"ab\xFA", "ab"},
        {"\xFB"
         "2\xFA"
         "3Title\xFA",
         "Title"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutCodes(c.line), c.text);
}

TEST_F(Extract, TheWholePageWithoutCodesInCrLfLines) {
    ReleaseRecord r = Review("Moon Base: Level 9", 0, 3);
    r.zipSize = 1234567;
    r.reviewer.Assign("Ann");
    WriteIndex({r});
    WriteText({"First line",
               "\xFA"
               "1Coloured \xFB"
               "2words\xF9",
               std::string(45, 'w')});
    LoadContent(0);
    ExtractReview();
    const std::string file = FileText("Moon_Bas.REV");

    std::string expected;
    for (unsigned i = 1; i <= ViewerLines.lineCount; ++i)
        expected += WithoutCodes(ViewerLines.line[i].View()) + "\r\n";
    EXPECT_EQ(file, expected);
    // 28 lines: the data sheet, three of text, the trailer.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 28);
    EXPECT_NE(file.find("\r\nZip Size      :1,234,567 bytes\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\nColoured words\xF9\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\n" + std::string(37, 'w') + "\r\n"), std::string::npos);
    EXPECT_TRUE(file.ends_with("\r\n\r\nReview Time: \r\nReviewed By: Ann\r\n"));
    EXPECT_EQ(file.find_first_of("\xFA\xFB"), std::string::npos);

    // A second extraction replaces the file with the same bytes; so does one over a longer file.
    ExtractReview();
    EXPECT_EQ(FileText("Moon_Bas.REV"), file);
    std::ofstream("Moon_Bas.REV") << std::string(10000, 'x');
    ExtractReview();
    EXPECT_EQ(FileText("Moon_Bas.REV"), file);
}

TEST_F(Extract, WaitsForTheTwoToneSignal) {
    WriteIndex({Review("Tiles", 0, 1)});
    WriteText({"x"});
    LoadContent(0);
    const uint64_t before = pc::headless::Now();
    ExtractReview();
    EXPECT_GE(pc::headless::Now() - before, 700000u);
    EXPECT_EQ(pc::TheMachine().speakerFreq, 0);
}

TEST_F(Extract, WhatIsNoWritableFileOfOursEndsTheProgram) {
    namespace fs = std::filesystem;
    WriteIndex({Review("Tiles", 0, 1)});
    WriteText({"x"});
    const struct {
        const char* what;
        void (*prepare)();
        int code;
    } cases[] = {
        {"a read-only file",
         [] {
             std::ofstream("Tiles.REV") << "older";
             fs::permissions("Tiles.REV", fs::perms::owner_read);
         },
         5},
        {"a directory", [] { fs::create_directory("Tiles.REV"); }, 5},
        {"a link to a file outside", [] { fs::create_symlink("../outside.txt", "Tiles.REV"); }, 5},
        {"a FIFO", [] { mkfifo("Tiles.REV", 0666); }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream("../outside.txt") << "outside";
        c.prepare();
        LoadContent(0);
        EXPECT_EQ(ExitCodeOf([] { ExtractReview(); }), c.code);
        EXPECT_EQ(FileText("../outside.txt"), "outside");
        fs::remove("../outside.txt");
        if (fs::is_regular_file(fs::symlink_status("Tiles.REV"))) {
            EXPECT_EQ(FileText("Tiles.REV"), "older");
        }
        if (!fs::is_symlink("Tiles.REV")) fs::permissions("Tiles.REV", fs::perms::owner_all);
        fs::remove_all("Tiles.REV");
    }
}
