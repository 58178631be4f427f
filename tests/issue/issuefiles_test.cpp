// The embedded issue: its blobs and texts, the issue files written at start-up and erased at
// shutdown, and how writing them fails.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../frame/frame_fixture.h"
#include "../support/child_process.h"
#include "content/releases.h"
#include "embedded/blobs.h"
#include "embedded/issuefiles.h"
#include "frame/lifecycle.h"
#include "platform/halt.h"
#include "platform/heap.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The images diskmag-tool packs from data/issue.
std::vector<uint8_t> PackedImage(const std::string& name) {
    return Bytes(fs::path(DM_ISSUE_IMAGES_DIR) / name);
}

using testing_support::ExitCodeOf;

class Extraction : public FrameTest {};

} // namespace

TEST(EmbeddedBlobs, DecodeToThePackedImages) {
    const std::vector<uint8_t> text = PackedImage("REZUDURU.TXT");
    ASSERT_EQ(text.size(), 76380u);
    struct Case {
        const EmbeddedBlob& blob;
        uint16_t flagWord;
        std::vector<uint8_t> image;
    };
    const Case cases[] = {
        {IssueIndexBlob, 0x0006, PackedImage("REZUDURU.IDX")},
        {IssueTextBlob1, 0x0000, {text.begin(), text.begin() + 64000}},
        {IssueTextBlob2, 0x0000, {text.begin() + 64000, text.end()}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.blob.data[0] | (c.blob.data[1] << 8), c.flagWord);
        ASSERT_EQ(DecodedSize(c.blob), c.image.size());
        std::vector<uint8_t> out(DecodedSize(c.blob));
        DecodeInto(c.blob, out.data());
        EXPECT_TRUE(out == c.image) << "blob of " << c.image.size() << " bytes";
    }
    EXPECT_EQ(DecodedSize(IssueIndexBlob), 15588);
}

TEST(EmbeddedBlobs, DamagedDataEndsWithACrcError) {
    std::vector<uint8_t> out(IssueIndexBlob.decodedSize + 8);
    const EmbeddedBlob cases[] = {
        // Decodes to more than its stated size.
        {IssueIndexBlob.data, IssueIndexBlob.streamLength,
         static_cast<uint16_t>(IssueIndexBlob.decodedSize - 1)},
        // The stream cut short: fewer bytes, or codes no symbol owns.
        {IssueIndexBlob.data, static_cast<uint16_t>(IssueIndexBlob.streamLength / 2),
         IssueIndexBlob.decodedSize},
        // Decodes to less than its stated size.
        {IssueIndexBlob.data, IssueIndexBlob.streamLength,
         static_cast<uint16_t>(IssueIndexBlob.decodedSize + 8)},
    };
    for (const EmbeddedBlob& blob : cases)
        EXPECT_EQ(ExitCodeOf([&] { DecodeInto(blob, out.data()); }), 154);
}

TEST(EmbeddedTexts, ThirteenTextsByIdFromTheTwoStores) {
    // Text bytes of ids 200..212.
    const uint16_t lengths[13] = {1254, 2682, 385,  1239, 2570, 3155, 2042,
                                  3481, 3205, 4255, 3256, 2753, 1517};
    const uint8_t* ends1 = EmbeddedTextStore1 + EmbeddedTextStore1Size;
    const uint8_t* ends2 = EmbeddedTextStore2 + EmbeddedTextStore2Size;
    std::vector<const uint8_t*> seen;
    for (uint8_t id = 200; id <= 212; ++id) {
        const uint8_t* text = nullptr;
        uint16_t length = 0;
        ASSERT_TRUE(EmbeddedTextEntry(id, text, length)) << int(id);
        EXPECT_EQ(length, lengths[id - 200]) << int(id);
        // Within its store, right behind its own entry size.
        const bool first = id <= 205;
        EXPECT_GE(text, (first ? EmbeddedTextStore1 : EmbeddedTextStore2) + 2) << int(id);
        EXPECT_LE(text + length, first ? ends1 : ends2) << int(id);
        EXPECT_EQ(text[-2] | (text[-1] << 8), length + 2) << int(id);
        seen.push_back(text);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "two ids share an entry";
    // First store: 200, 202, 201, 204, 205, 203 in this order.
    const uint8_t* t200;
    const uint8_t* t202;
    uint16_t n;
    ASSERT_TRUE(EmbeddedTextEntry(200, t200, n));
    ASSERT_TRUE(EmbeddedTextEntry(202, t202, n));
    EXPECT_EQ(t200, EmbeddedTextStore1 + 2);
    EXPECT_EQ(t202, EmbeddedTextStore1 + 1256 + 2);

    for (uint8_t id : {0, 150, 199, 213, 255}) {
        const uint8_t* text = nullptr;
        uint16_t length = 0;
        EXPECT_FALSE(EmbeddedTextEntry(id, text, length)) << int(id);
    }
}

TEST_F(Extraction, WritesBothFilesOverWhateverWasThere) {
    std::ofstream(dir / "REZUDURU.IDX") << std::string(20000, 'x');
    std::ofstream(dir / "REZUDURU.TXT") << std::string(90000, 'y');
    pc::HeapReset(pc::kDefaultHeapCap);
    const uint32_t before = pc::HeapMemAvail();
    ExtractIssueFiles();
    EXPECT_TRUE(Bytes(dir / "REZUDURU.IDX") == PackedImage("REZUDURU.IDX"));
    EXPECT_TRUE(Bytes(dir / "REZUDURU.TXT") == PackedImage("REZUDURU.TXT"));
    EXPECT_EQ(pc::HeapMemAvail(), before);
}

// An issue whose review texts are 64,000 bytes or less has an empty second text part (and one
// without review text an empty first part too): a blob of decoded size 0, which is not decoded
// (its bytes here are no stream: decoding them ends the program with 154) and adds nothing.
TEST_F(Extraction, AnEmptyTextPartIsWrittenAsNothing) {
    static const uint8_t kNoStream[] = {0x00, 0x00, 0xFF};
    const EmbeddedBlob empty{kNoStream, 1, 0};
    const std::vector<uint8_t> text = PackedImage("REZUDURU.TXT");
    const std::vector<uint8_t> firstPart(text.begin(), text.begin() + 64000);
    struct Case {
        const char* what;
        const EmbeddedBlob& text1;
        const EmbeddedBlob& text2;
        std::vector<uint8_t> written;
    };
    const Case cases[] = {
        {"an empty second part", IssueTextBlob1, empty, firstPart},
        {"both parts empty", empty, empty, {}},
        {"both parts", IssueTextBlob1, IssueTextBlob2, text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "REZUDURU.TXT");
        // The largest part's buffer is all the heap must hold; an empty part takes none.
        pc::HeapReset(64000);
        const uint32_t before = pc::HeapMemAvail();
        EXPECT_EQ(ExitCodeOf([&] { ExtractIssueFiles({IssueIndexBlob, c.text1, c.text2}); }), -1);
        EXPECT_TRUE(Bytes(dir / "REZUDURU.IDX") == PackedImage("REZUDURU.IDX"));
        EXPECT_TRUE(Bytes(dir / "REZUDURU.TXT") == c.written) << fs::file_size(dir / "REZUDURU.TXT");
        EXPECT_EQ(pc::HeapMemAvail(), before);
    }
    // The stand-in is no stream indeed.
    std::vector<uint8_t> out(64);
    EXPECT_EQ(ExitCodeOf([&] { DecodeInto(EmbeddedBlob{kNoStream, 1, 1}, out.data()); }), 154);
}

TEST_F(Extraction, TheHeapIsTakenOneBufferAtATime) {
    struct Case {
        uint32_t heap;
        int code;             // -1: no error
        uintmax_t indexBytes; // of the index file
        bool textFile;        // the text file exists
    };
    const Case cases[] = {
        {15584, 203, 0, false},    // not even the index buffer: created, nothing written
        {15592, 203, 15588, true}, // the index, then an empty text file
        {63992, 203, 15588, true},
        {64000, -1, 15588, true}, // the largest buffer is all it needs
    };
    for (const Case& c : cases) {
        fs::remove(dir / "REZUDURU.IDX");
        fs::remove(dir / "REZUDURU.TXT");
        pc::HeapReset(c.heap);
        EXPECT_EQ(ExitCodeOf([] { ExtractIssueFiles(); }), c.code) << c.heap;
        EXPECT_EQ(fs::file_size(dir / "REZUDURU.IDX"), c.indexBytes) << c.heap;
        ASSERT_EQ(fs::exists(dir / "REZUDURU.TXT"), c.textFile) << c.heap;
        if (c.textFile) {
            EXPECT_EQ(fs::file_size(dir / "REZUDURU.TXT"), c.code == -1 ? 76380u : 0u) << c.heap;
        }
    }
}

TEST_F(Extraction, FileErrorsEndTheProgramWithTheirCodes) {
    const std::string kept(100, 'k'); // an older file that must stay as it is
    struct Case {
        const char* what;
        const char* readOnly; // an older file of this name, without write bits
        bool directoryIndex;  // a directory named like the index
        uint64_t sizeLimit;   // a file size limit (0: none), what a full disk does to the file
        int code;
        uintmax_t indexBytes; // of REZUDURU.IDX afterwards (a directory: 0)
        int textBytes;        // of REZUDURU.TXT afterwards, -1: none there
    };
    const Case cases[] = {
        {"a directory named like the index", nullptr, true, 0, 5, 0, -1},
        {"no room for the index", nullptr, false, 8192, 101, 8192, -1},
        // The index is written first.
        {"no room for the text", nullptr, false, 20000, 101, 15588, 20000},
        {"a read-only index", "REZUDURU.IDX", false, 0, 5, kept.size(), -1},
        {"a read-only text", "REZUDURU.TXT", false, 0, 5, 15588, static_cast<int>(kept.size())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "REZUDURU.IDX");
        fs::remove(dir / "REZUDURU.TXT");
        if (c.directoryIndex) fs::create_directory(dir / "REZUDURU.IDX");
        if (c.readOnly) {
            std::ofstream(dir / c.readOnly) << kept;
            fs::permissions(dir / c.readOnly,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        // In a child: the limit must not hold for the test itself.
        const int code = testing_support::InChild([&] {
            if (c.sizeLimit && !testing_support::LimitFileSize(c.sizeLimit)) return 90;
            pc::HeapReset(pc::kDefaultHeapCap);
            return ExitCodeOf([] { ExtractIssueFiles(); });
        });
        EXPECT_EQ(code, c.code);
        if (c.directoryIndex) {
            EXPECT_TRUE(fs::is_directory(dir / "REZUDURU.IDX"));
        } else {
            EXPECT_EQ(fs::file_size(dir / "REZUDURU.IDX"), c.indexBytes);
        }
        ASSERT_EQ(fs::exists(dir / "REZUDURU.TXT"), c.textBytes >= 0);
        if (c.textBytes >= 0) {
            EXPECT_EQ(fs::file_size(dir / "REZUDURU.TXT"), static_cast<uintmax_t>(c.textBytes));
        }
        if (c.readOnly) {
            EXPECT_TRUE(Bytes(dir / c.readOnly) == std::vector<uint8_t>(kept.begin(), kept.end()));
        }
    }
}

TEST_F(Extraction, StartupWritesTheFilesAndListsEveryRecordOnce) {
    RunInitialisers();
    RunStartup();
    const std::vector<uint8_t> index = PackedImage("REZUDURU.IDX");
    EXPECT_TRUE(Bytes(dir / "REZUDURU.IDX") == index);
    EXPECT_TRUE(Bytes(dir / "REZUDURU.TXT") == PackedImage("REZUDURU.TXT"));

    // Sort type 1: every record exactly once, in record order, under its group or "Other".
    const size_t records = index.size() / kReleaseRecordSize;
    std::vector<int> listedIn(records, 0);
    for (uint8_t m = 10; m <= 20; ++m) {
        if (m == 20 && MenuState[7].itemCount == 10) break;
        int last = -1;
        for (uint8_t i = 1; i <= MenuState[m].itemCount; ++i) {
            const MenuItem* item = MenuTable[m][i];
            if (item->kind == kKindInert) {
                EXPECT_EQ(item->label.View(), "No new releases");
                EXPECT_EQ(MenuState[m].itemCount, 1);
                continue;
            }
            ASSERT_EQ(item->kind, kKindContent);
            const uint8_t n = item->argument;
            ASSERT_LT(n, records);
            EXPECT_GT(n, last) << "menu " << int(m);
            last = n;
            const uint8_t group = index[n * kReleaseRecordSize + 251];
            EXPECT_EQ(m, group == 0 ? 20 : 9 + group) << "record " << int(n);
            listedIn[n] += 1;
        }
    }
    for (size_t n = 0; n < records; ++n)
        EXPECT_EQ(listedIn[n], 1) << "record " << n;
}

TEST_F(Extraction, ShutdownStopsAtAMissingIndex) {
    RunInitialisers();
    RunStartup();
    fs::remove(dir / "REZUDURU.IDX");
    EXPECT_EQ(ExitCodeOf([] { RunShutdown(); }), 2);
    EXPECT_TRUE(fs::exists(dir / "REZUDURU.TXT"));
}
