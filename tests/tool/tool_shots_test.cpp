// diskmag-tool gif and archive on screen shots whose data end early: a picture is complete only
// when its last row has all its pixels, so a file that ends inside that row is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tool_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tool_test;

fs::path Shot(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "shot%02d.gif", number);
    return fs::path(SHOTS_DIR) / name;
}

TEST(DiskmagToolShots, AFileCutShortOfItsLastRowIsIncomplete) {
    const std::string whole = ReadFile(Shot(5));
    ASSERT_GT(whole.size(), 1000u);
    struct Case {
        size_t cut; // bytes taken off the end
        bool complete;
    };
    // The last byte is the trailer and the one before it the data's terminator: without them the
    // pixels are all there. Eight bytes short, the last row lacks pixels; 120 short, many rows.
    const std::vector<Case> cases = {{0, true}, {2, true}, {8, false}, {120, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("cut by " + std::to_string(c.cut));
        TempDir temp;
        const fs::path gif = temp.Path() / "shot05.gif";
        WriteFile(gif, whole.substr(0, whole.size() - c.cut));

        const ToolRun decoded = RunTool("gif " + gif.string() + " " + (temp.Path() / "out").string());
        EXPECT_EQ(decoded.exitCode, c.complete ? 0 : 1) << decoded.output;
        EXPECT_EQ(decoded.output.find("incomplete") == std::string::npos, c.complete) << decoded.output;

        std::string args =
            "archive " + (temp.Path() / "SHOTS.DAT").string() + " " + (temp.Path() / "offsets.cpp").string();
        for (int n = 1; n <= 29; ++n)
            args += " " + (n == 5 ? gif : Shot(n)).string();
        const ToolRun archived = RunTool(args);
        EXPECT_EQ(archived.exitCode, c.complete ? 0 : 1) << archived.output;
        EXPECT_EQ(archived.output.find(gif.string() + ": error: the image data end before the last row") ==
                      std::string::npos,
                  c.complete)
            << archived.output;
        EXPECT_EQ(fs::exists(temp.Path() / "SHOTS.DAT"), c.complete) << "a refused archive is not written";
    }
}

} // namespace
