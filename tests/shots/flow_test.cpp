// The screen-shot flows: by number from a menu, a release's shots from its review, and the ways
// a shot cannot be shown (no archive, no GIF there, no VESA, no memory).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/shared.h"
#include "embedded/shotoffsets.h"
#include "gif_writer.h"
#include "platform/display.h"
#include "platform/heap.h"
#include "platform/machine.h"
#include "screen/pointer.h"
#include "screen/video.h"
#include "shots/gif.h"
#include "shots/shots.h"
#include "shots/vesa.h"
#include "shots_fixture.h"

namespace {

gif_test::Image Flat(uint16_t w, uint16_t h, uint8_t colour) {
    gif_test::Image im;
    im.width = w;
    im.height = h;
    im.palette = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    im.pixels.assign(size_t{w} * h, colour);
    return im;
}

// A dump of the script: its width and its first pixel.
struct Dumped {
    int width = 0;
    int first = -1;
};
Dumped ReadDump(const std::string& base) {
    std::ifstream in(base + ".pgm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, max = 0;
    in >> magic >> width >> height >> max;
    in.get();
    const int first = in.get();
    return {width, in ? first : -1};
}

class ShotFlow : public ShotsTest {
  protected:
    void SetUp() override { Start(""); }

    // A fresh machine whose user does what `script` says, in a fresh directory.
    void Start(const std::string& script, bool vesa = true) {
        scratch.reset();
        std::vector<pc::headless::Command> commands;
        std::string error;
        ASSERT_TRUE(pc::headless::ParseScript(script + "wait 60000\n", "shots", commands, error)) << error;
        pc::headless::Options options;
        options.noVesa = !vesa;
        pc::headless::StartWith(options, commands);
        ResetShots();
        scratch.emplace("shots");
    }
    // The archive with `shots[i]` at the offset of shot first + i; the bytes between are spaces.
    static void WriteArchive(uint8_t first, const std::vector<std::string>& shots) {
        std::string archive;
        for (size_t i = 0; i < shots.size(); ++i) {
            const uint32_t at = ScreenShotOffsets[first + i];
            if (archive.size() < at) archive.resize(at, ' ');
            archive.replace(at, std::min(shots[i].size(), archive.size() - at), shots[i]);
            if (archive.size() < at + shots[i].size()) archive.append(shots[i].substr(archive.size() - at));
        }
        std::ofstream(std::string(kArchiveFileName), std::ios::binary) << archive;
    }
    static int Presses() { return pc::TheMachine().mouse.presses; }
};

} // namespace

TEST_F(ShotFlow, WithoutTheArchiveAShotNumberDoesNothing) {
    ASSERT_TRUE(SetTweakedMode(7, 360, 480, 1));
    const uint64_t serial = pc::TheMachine().dirtySerial;
    ShowScreenShotByNumber(28);
    EXPECT_EQ(pc::TheMachine().dirtySerial, serial) << "no mode change, nothing drawn";
    EXPECT_EQ(pc::Display().biosMode, 0xFF);
}

TEST_F(ShotFlow, ByNumberShowsTheShotUntilAKeyThenTheMenuScreen) {
    Start("dump during\nkey Space\n");
    Shared.ScreenShotsAvailable = 1;
    WriteArchive(28, {gif_test::File(Flat(320, 200, 2))});
    ShowScreenShotByNumber(28);
    EXPECT_EQ(pc::Display().biosMode, 0xFF) << "the interface layout again";
    EXPECT_TRUE(pc::TheMachine().keys.empty()) << "the key was taken";
    const Dumped during = ReadDump("during");
    EXPECT_EQ(during.width, 320);
    EXPECT_EQ(during.first, 2) << "the shot, while the key was awaited";
}

TEST_F(ShotFlow, WhatCannotBeShownShowsNothingButTheCallerStillWaits) {
    struct Case {
        const char* what;
        bool archive;
        std::string bytes;
        uint16_t result;
    };
    const Case cases[] = {
        {"no archive", false, "", 2},
        {"no GIF at the offset", true, "PNG and more", 0},
        {"an offset past the end", true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start("key Space\n");
        Shared.ScreenShotsAvailable = 1;
        if (c.archive) WriteArchive(28, {c.bytes});
        if (c.archive && c.bytes.empty()) std::ofstream(std::string(kArchiveFileName)) << "GIF";
        const uint32_t free = pc::HeapMemAvail();
        ASSERT_TRUE(SetTweakedMode(7, 360, 480, 1));
        const uint64_t serial = pc::TheMachine().dirtySerial;
        EXPECT_EQ(ShowScreenShot(kArchiveFileName, ScreenShotOffsets[28]), c.result);
        EXPECT_EQ(pc::TheMachine().dirtySerial, serial) << "the screen stays as it was";
        EXPECT_EQ(pc::HeapMemAvail(), free) << "both buffers given back";
        ShowScreenShotByNumber(28);
        EXPECT_TRUE(pc::TheMachine().keys.empty()) << "the caller waited for the key";
        EXPECT_EQ(pc::Display().biosMode, 0xFF);
    }
}

TEST_F(ShotFlow, TheModeFollowsTheImageSize) {
    struct Case {
        uint16_t width, height;
        uint16_t screenWidth;
    };
    const Case cases[] = {{320, 200, 320}, {321, 200, 640}, {320, 201, 640}, {640, 400, 640}, {100, 50, 320}};
    for (const Case& c : cases) {
        Start("");
        WriteArchive(1, {gif_test::File(Flat(c.width, c.height, 3))});
        ASSERT_EQ(ShowScreenShot(kArchiveFileName, ScreenShotOffsets[1]), 0);
        EXPECT_EQ(pc::Display().width, c.screenWidth) << c.width << "x" << c.height;
        EXPECT_EQ(pc::Display().refreshHz, 70) << "both modes refresh at 70 Hz";
        EXPECT_EQ(pc::VideoMemory()[size_t(c.height - 1) * pc::Display().stride + c.width - 1], 3);
    }
}

TEST_F(ShotFlow, WithoutVesaALargeShotGivesTheTwoLines) {
    Start("key Space\n", false);
    Shared.ScreenShotsAvailable = 1;
    WriteArchive(28, {gif_test::File(Flat(640, 400, 1))});
    const uint32_t free = pc::HeapMemAvail();
    ASSERT_EQ(ShowScreenShot(kArchiveFileName, ScreenShotOffsets[28]), 0);
    EXPECT_EQ(pc::Display().kind, pc::DisplayKind::Text);
    EXPECT_EQ(testing_support::TextRow(0), "If you have a SVGA monitor, please install your VESA driver");
    EXPECT_EQ(testing_support::TextRow(1),
              "The VESA driver is required to view high resolution screen shots");
    EXPECT_EQ(pc::HeapMemAvail(), free);
    // A small one still shows in the VGA mode.
    WriteArchive(28, {gif_test::File(Flat(320, 200, 1))});
    ASSERT_EQ(ShowScreenShot(kArchiveFileName, ScreenShotOffsets[28]), 0);
    EXPECT_EQ(pc::Display().width, 320);
}

TEST_F(ShotFlow, TooLittleHeapStopsWithOutOfMemory) {
    // 128,000 bytes are needed in two blocks; with less the text screen says so and the program
    // stops with code 0.
    struct Case {
        uint32_t cap;
        bool stops;
    };
    const Case cases[] = {{128000, false}, {127992, true}, {64000, true}};
    for (const Case& c : cases) {
        Start("");
        WriteArchive(1, {gif_test::File(Flat(32, 32, 1))});
        pc::HeapReset(c.cap);
        const int code =
            testing_support::ExitCodeOf([] { ShowScreenShot(kArchiveFileName, ScreenShotOffsets[1]); });
        if (!c.stops) {
            EXPECT_EQ(code, -1) << c.cap;
            continue;
        }
        EXPECT_EQ(code, 0) << c.cap;
        EXPECT_EQ(pc::Display().kind, pc::DisplayKind::Text);
        EXPECT_EQ(testing_support::TextRow(0), "Out of MEMORY");
    }
}

TEST_F(ShotFlow, AReleaseShowsItsShotsInTurn) {
    // Three shots, each until its own key: the colours of the shots tell them apart.
    Start("dump one\nkey a\ndump two\nkey b\ndump three\nkey c\n");
    Shared.ScreenShotsAvailable = 1;
    WriteArchive(4, {gif_test::File(Flat(320, 200, 1)), gif_test::File(Flat(640, 400, 2)),
                     gif_test::File(Flat(320, 200, 3))});
    RecordBuffer.firstShot = 4;
    RecordBuffer.shotCount = 3;
    ShowReleaseScreenShots();
    EXPECT_TRUE(pc::TheMachine().keys.empty());
    EXPECT_EQ(pc::Display().biosMode, 0xFF);
    const Dumped one = ReadDump("one"), two = ReadDump("two"), three = ReadDump("three");
    EXPECT_EQ(one.width, 320);
    EXPECT_EQ(one.first, 1);
    EXPECT_EQ(two.width, 640);
    EXPECT_EQ(two.first, 2);
    EXPECT_EQ(three.width, 320);
    EXPECT_EQ(three.first, 3);
}
