// The full-screen pictures: the first advertisement's rotation, pulse and ticker, the ways out of
// both advertisements, and the title picture drawn in its frame and ended by a key.
#include <string>
#include <vector>

#include "embedded/blobs.h"
#include "embedded/builtin.h"
#include "screen/bevelframe.h"
#include "screen/pictures.h"
#include "screen_fixture.h"

namespace {

class PictureScreens : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        InitFontLocator();
        InitTitlePictureLocator();
    }
    static void Run(const std::string& script) {
        std::vector<pc::headless::Command> commands;
        std::string error;
        ASSERT_TRUE(pc::headless::ParseScript(script + "wait 60000\n", "pictures", commands, error)) << error;
        Script(std::move(commands));
    }
    static Palette Dac() {
        Palette p;
        pc::ReadDac(0, 256, p.data());
        return p;
    }
};

// The stored palette of advertisement 1 rotated by `passes` places in entries 4..255.
Palette Rotated(int passes) {
    Palette p;
    std::copy(kAdvertisementPalettes[0], kAdvertisementPalettes[0] + 768, p.begin());
    Palette r = p;
    for (int k = 4; k <= 255; ++k) {
        const int from = 4 + ((k - 4 - passes) % 252 + 252) % 252;
        for (int c = 0; c < 3; ++c)
            r[size_t(3 * k + c)] = p[size_t(3 * from + c)];
    }
    return r;
}

// Entry 1's level after `passes` passes: 1, 2, .., 63, 62, .., 0, 1, .. (a period of 126).
int PulseAfter(int passes) {
    const int t = passes % 126;
    return t <= 63 ? t : 126 - t;
}

} // namespace

TEST_F(PictureScreens, TheAdvertisementsDecodeToTheirSizes) {
    struct Case {
        const EmbeddedBlob* blob;
        uint16_t size;
    };
    for (const Case& c : {Case{&AdvertisementBlob1, 64000}, Case{&AdvertisementBlob2, 63680}}) {
        EXPECT_EQ(DecodedSize(*c.blob), c.size);
        std::vector<uint8_t> out(c.size + 16, 0xEE);
        EXPECT_EQ(testing_support::ExitCodeOf([&] { DecodeInto(*c.blob, out.data()); }), -1)
            << "decodes whole";
        EXPECT_EQ(out[c.size], 0xEE) << "and no further";
    }
}

TEST_F(PictureScreens, TheFirstAdvertisementRotatesPulsesAndScrolls) {
    // Passes run until the key; the ticker's position tells how many there were.
    for (int seconds : {1, 5}) {
        SCOPED_TRACE(seconds);
        ResetPictures();
        Run("wait " + std::to_string(seconds * 1000) + "\nkey x\n");
        Layout();
        ShowAdvertisement(1);
        EXPECT_TRUE(pc::TheMachine().keys.empty()) << "the key was read";
        const int passes = Pictures.tickerPosition - 1;
        ASSERT_GT(passes, 30);
        Palette want = Rotated(passes);
        for (int c = 0; c < 3; ++c)
            want[size_t(3 + c)] = static_cast<uint8_t>(PulseAfter(passes));
        EXPECT_EQ(Pictures.advertisementPalette[1], want) << passes << " passes";
        EXPECT_EQ(pc::Display().biosMode, 0xFF) << "back to the interface layout";
    }
}

TEST_F(PictureScreens, AClickEndsTheFirstWithoutTakingAKeyAndTheSecondShowingGoesOn) {
    Run("wait 1000\nclick\n");
    Layout();
    ShowAdvertisement(1);
    const Palette after = Pictures.advertisementPalette[1];
    EXPECT_NE(after, Rotated(0));
    // A second showing starts from where the first ended: the first pass moves one place on.
    Run("key q\n");
    pc::PushKey('k'); // waiting already: the loop ends after the fade-in, with no pass
    ShowAdvertisement(1);
    EXPECT_EQ(Pictures.advertisementPalette[1], after);
    EXPECT_EQ(Pictures.tickerPosition, 1);
    EXPECT_EQ(pc::TheMachine().keys.size(), 0u);
}

TEST_F(PictureScreens, TheSecondEndsOnAnExtendedKeyOrAClick) {
    struct Case {
        const char* script;
        size_t keysLeft;
    };
    const Case cases[] = {{"wait 500\nkey Up\n", 0}, {"wait 500\nkey Esc\n", 0}, {"wait 500\nclick\n", 0}};
    for (const Case& c : cases) {
        Run(c.script);
        Layout();
        ShowAdvertisement(2);
        EXPECT_EQ(pc::TheMachine().keys.size(), c.keysLeft) << c.script;
        EXPECT_EQ(pc::Display().biosMode, 0xFF);
    }
}

TEST_F(PictureScreens, TheTickerEntersAtTheRightEdgeAColumnAStep) {
    ASSERT_TRUE(SetTweakedMode(7, 360, 480, 1)); // any mode; the ticker writes the 320x200 screen
    pc::BiosSetMode(0x13);
    const std::string text = "AB";
    Pictures.tickerPosition = 1;
    const uint8_t* glyphA = FontBlock + 'A' * 16;
    ScrollTicker(text, 2, 179);
    for (int i = 1; i <= 16; ++i) {
        const bool set = (glyphA[i - 1] >> 7) & 1;
        EXPECT_EQ(Mem()[(179 + i + 1) * 320 + 319], set ? 2 + i + 1 : 0) << "row " << i;
    }
    // After 8n steps every column has entered once, in order: the screen's right end shows the
    // text's last columns, and the next step starts again at the first character.
    for (int step = 2; step <= 16; ++step)
        ScrollTicker(text, 2, 179);
    EXPECT_EQ(Pictures.tickerPosition, 1);
    for (int i = 1; i <= 16; ++i)
        for (int col = 0; col < 16; ++col) {
            const uint8_t bits = FontBlock[uint8_t(text[size_t(col / 8)]) * 16 + i - 1];
            const bool set = (bits >> (7 - col % 8)) & 1;
            ASSERT_EQ(Mem()[(179 + i + 1) * 320 + 304 + col], set ? 2 + i + 1 : 0)
                << "row " << i << " col " << col;
        }
}

TEST_F(PictureScreens, TheTitlePictureInItsFrameUntilAKey) {
    // A click does nothing; the key ends it and is returned.
    Run("wait 1500\nclick\nwait 1500\nkey z\n");
    Layout();
    ClearScreen(0);
    EXPECT_EQ(ShowTitlePicture(), 'z');
    EXPECT_EQ(pc::TheMachine().mouse.presses, 1) << "the click is left alone";
    for (int r = 0; r <= 198; r += 7)
        for (int c = 0; c < 320; c += 3) {
            const uint8_t v = kTitlePicture[r * 320 + c];
            ASSERT_EQ(At(20 + c, 45 + 2 * r), v) << "even row of picture row " << r << ", column " << c;
            const bool logo =
                c >= 82 && c <= 238 && r >= 45 && r <= 146 && kTitleMask[(r - 45) * 158 + c - 82];
            if (logo) {
                ASSERT_EQ(At(20 + c, 46 + 2 * r), v) << "the logo shows solid at " << r << ", " << c;
            }
            if (!logo && c >= 30 && c < 290 && r >= 30 && r < 168) { // inside the frame
                ASSERT_EQ(At(20 + c, 46 + 2 * r), 0)
                    << "the odd rows stay black inside at " << r << ", " << c;
            }
        }
    // The frame's greys and the cyan bands are faded out again at the end.
    const Palette p = Dac();
    for (int i = 120 * 3; i <= 178 * 3 + 2; ++i)
        EXPECT_EQ(p[size_t(i)], 0);
    for (int i = 224 * 3; i <= 235 * 3 + 2; ++i)
        EXPECT_EQ(p[size_t(i)], 0);
}
