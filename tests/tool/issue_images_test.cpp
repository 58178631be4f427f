// The packed images of the real issue (data/issue) against the fixed sizes the program is built
// around: the decoded sizes of the index and text blobs and the entry sizes of the two text stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Image(const char* name) {
    std::ifstream in(std::string(ISSUE_IMAGE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

unsigned U8(const std::string& s, size_t at) {
    return static_cast<unsigned char>(s[at]);
}
uint32_t U32(const std::string& s, size_t at) {
    return U8(s, at) | U8(s, at + 1) << 8 | U8(s, at + 2) << 16 | static_cast<uint32_t>(U8(s, at + 3)) << 24;
}

TEST(IssueImages, IndexAndTextsHaveTheShippedSizes) {
    const std::string index = Image("REZUDURU.IDX");
    const std::string text = Image("REZUDURU.TXT");
    ASSERT_EQ(index.size(), 15588u); // 36 records of 433 bytes
    ASSERT_EQ(text.size(), 76380u);  // 64,000 + 12,380: the two decoded text parts
    // textStart runs back to back in record order; the longest review has 84 lines.
    uint32_t next = 0;
    unsigned longest = 0;
    for (size_t r = 0; r < 36; ++r) {
        EXPECT_EQ(U32(index, r * 433), next) << "record " << r;
        const unsigned lines = U8(index, r * 433 + 252);
        next += lines;
        longest = std::max(longest, lines);
    }
    EXPECT_EQ(next, 1273u);
    EXPECT_EQ(longest, 84u);
}

TEST(IssueImages, TextStoresHoldTheEntriesInTheirPositions) {
    const struct {
        const char* image;
        size_t size;
        std::vector<unsigned> entries; // entry sizes in store order
    } stores[] = {
        {"TEXTS1.BIN", 11297, {1256, 387, 2684, 2572, 3157, 1241}},        // 200 202 201 204 205 203
        {"TEXTS2.BIN", 20523, {3258, 3207, 2044, 2755, 4257, 3483, 1519}}, // 210 208 206 211 209 207 212
    };
    for (const auto& store : stores) {
        const std::string bytes = Image(store.image);
        EXPECT_EQ(bytes.size(), store.size) << store.image;
        size_t at = 0;
        for (unsigned expected : store.entries) {
            ASSERT_LE(at + 2, bytes.size()) << store.image;
            const unsigned size = U8(bytes, at) | U8(bytes, at + 1) << 8;
            EXPECT_EQ(size, expected) << store.image << " at " << at;
            at += size;
        }
        EXPECT_EQ(at, bytes.size()) << store.image;
    }
    // Text 209, the fifth entry of the second store, has 122 carriage returns.
    const std::string second = Image("TEXTS2.BIN");
    const size_t start = 3258 + 3207 + 2044 + 2755 + 2;
    EXPECT_EQ(std::count(second.begin() + start, second.begin() + start + 4255, '\r'), 122);
}

TEST(IssueImages, TickerIs162Bytes) {
    EXPECT_EQ(Image("TICKER.BIN").size(), 162u);
}

} // namespace
