// The fuzz target's seeds and every input that ever made it fail, replayed under the normal build
// (and the sanitizer build of the tests).
#include <gtest/gtest.h>

#include <filesystem>

#include "files.h"
#include "harness.h"

TEST(ExplodeFuzzCases, SeedsAndFormerCrashersDecodeSafelyAndAgreeWithTheReference) {
    size_t seeds = 0;
    for (const char* folder : {"seeds", "crashers"}) {
        for (const auto& e : std::filesystem::directory_iterator(std::string(DM_FUZZ_DIR) + "/" + folder)) {
            if (e.path().extension() == ".md") continue;
            const auto bytes = files::Read(e.path());
            EXPECT_EQ(ExplodeOneInput(bytes.data(), bytes.size()), "") << e.path();
            seeds += std::string(folder) == "seeds";
        }
    }
    EXPECT_GE(seeds, 20u) << "the seed corpus is missing";
}
