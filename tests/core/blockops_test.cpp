// Block copy and block fill touch exactly count bytes, on the 32-bit and on the 16-bit path.
#include <gtest/gtest.h>

#include <array>

#include "core/shared.h"

namespace {

// Runs each block routine once for every processor class and compares the whole target buffer, so
// a stray write outside the range shows up as well as a missing one. The fixture puts the class
// into the global Shared record before a test body runs, because BlockCopy and BlockFill take no
// class argument. Small counts are crossed with four target offsets, and one further test uses
// long runs.
constexpr uint8_t kUntouched = 0xEE;
constexpr uint16_t kCounts[] = {0, 1, 2, 3, 5, 7};
// 0 is the value before detection; 3 announces 32 bits but copies two bytes a step.
constexpr uint8_t kClasses[] = {0, 1, 2, 3, 4};

class BlockOps : public ::testing::TestWithParam<uint8_t> {
  protected:
    void SetUp() override {
        ResetShared();
        // Set after the reset so that the reset cannot undo it.
        Shared.CpuClass = GetParam();
    }
    void TearDown() override { ResetShared(); }
};

} // namespace

TEST_P(BlockOps, CopyTouchesExactlyCountBytes) {
    for (uint16_t count : kCounts)
        for (int misalign = 0; misalign < 4; ++misalign) {
            // With offset 3 and count 7 the last byte written is index 13, which leaves guard
            // bytes on both sides.
            std::array<uint8_t, 24> source{}, target{};
            for (size_t i = 0; i < source.size(); ++i)
                source[i] = static_cast<uint8_t>(i + 1);
            target.fill(kUntouched);
            BlockCopy(source.data() + 1, target.data() + 4 + misalign, count);
            for (size_t i = 0; i < target.size(); ++i) {
                // For count 3 and offset 2 the range is 6 to 8, which must hold source[1] to
                // source[3], that is 2, 3 and 4.
                const bool inside = i >= size_t(4 + misalign) && i < size_t(4 + misalign + count);
                const uint8_t expected = inside ? source[1 + i - (4 + misalign)] : kUntouched;
                ASSERT_EQ(target[i], expected)
                    << "count " << count << " offset " << misalign << " byte " << i;
            }
        }
}

TEST_P(BlockOps, FillTouchesExactlyCountBytes) {
    for (uint16_t count : kCounts)
        for (int misalign = 0; misalign < 4; ++misalign) {
            std::array<uint8_t, 24> target{};
            target.fill(kUntouched);
            BlockFill(target.data() + 4 + misalign, count, 0x5A);
            for (size_t i = 0; i < target.size(); ++i) {
                const bool inside = i >= size_t(4 + misalign) && i < size_t(4 + misalign + count);
                ASSERT_EQ(target[i], inside ? 0x5A : kUntouched)
                    << "count " << count << " offset " << misalign << " byte " << i;
            }
        }
}

TEST_P(BlockOps, LargeCountsCopyAndFillEveryByte) {
    std::array<uint8_t, 1003> source{}, target{};
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i * 7 + 3);
    // 1001 is odd, so a trailing byte remains after steps of two or four. source[1001] is 98, so
    // copying one byte too many would break the zero check.
    BlockCopy(source.data(), target.data(), 1001);
    for (size_t i = 0; i < 1001; ++i)
        ASSERT_EQ(target[i], source[i]) << i;
    EXPECT_EQ(target[1001], 0);
    BlockFill(target.data(), 1002, 0xFF);
    for (size_t i = 0; i < 1002; ++i)
        ASSERT_EQ(target[i], 0xFF) << i;
    EXPECT_EQ(target[1002], 0);
}

INSTANTIATE_TEST_SUITE_P(ByProcessorClass, BlockOps, ::testing::ValuesIn(kClasses),
                         [](const auto& info) { return "Class" + std::to_string(info.param); });
