// DOS-style files: the error codes the host's failures map to, and DOS names.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/dosfile.h"
#include "platform_fixture.h"

namespace {

using pc::DosFile;
using pc::OpenMode;

class DosFiles : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        WriteFile("DATA.TXT", "0123456789");
        std::filesystem::create_directory("SUBDIR");
    }
};

uint16_t OpenCode(const char* name, OpenMode mode) {
    DosFile f;
    const uint16_t code = pc::FileOpen(name, mode, f);
    if (code == 0) pc::FileClose(f);
    return code;
}

uint16_t CreateCode(const char* name) {
    DosFile f;
    const uint16_t code = pc::FileCreate(name, f);
    if (code == 0) pc::FileClose(f);
    return code;
}

uint16_t WriteCode(const char* name, OpenMode mode) {
    DosFile f;
    const uint16_t open = pc::FileOpen(name, mode, f);
    if (open != 0) return 1000 + open;
    const uint16_t code = pc::FileWrite(f, "abc", 3);
    pc::FileClose(f);
    return code;
}

TEST_F(DosFiles, HostFailuresGiveTheirDosCodes) {
    struct Case {
        const char* what;
        std::function<uint16_t()> run;
        uint16_t code;
    };
    const Case cases[] = {
        {"open a missing file", [] { return OpenCode("NOFILE.TXT", OpenMode::Read); }, 2},
        {"open in a missing directory", [] { return OpenCode("NODIR\\DATA.TXT", OpenMode::Read); }, 3},
        {"create in a missing directory", [] { return CreateCode("NODIR\\NEW.TXT"); }, 3},
        {"a file used as a directory", [] { return OpenCode("DATA.TXT\\X", OpenMode::Read); }, 3},
        {"open a directory for reading", [] { return OpenCode("SUBDIR", OpenMode::Read); }, 5},
        {"open a directory for writing", [] { return OpenCode("SUBDIR", OpenMode::ReadWrite); }, 5},
        {"create over a directory", [] { return CreateCode("SUBDIR"); }, 5},
        {"erase a directory", [] { return pc::FileErase("SUBDIR"); }, 5},
        {"erase a missing file", [] { return pc::FileErase("NOFILE.TXT"); }, 2},
        {"erase in a missing directory", [] { return pc::FileErase("NODIR\\DATA.TXT"); }, 3},
        {"write to a full disk", [] { return WriteCode("/dev/full", OpenMode::ReadWrite); }, 101},
        {"write to a file open for reading", [] { return WriteCode("DATA.TXT", OpenMode::Read); }, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.code) << c.what;
}

TEST_F(DosFiles, TooManyOpenFilesIsCode4) {
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = 32;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<DosFile> open;
    uint16_t code = 0;
    while (code == 0 && open.size() < 64) {
        DosFile f;
        code = pc::FileOpen("DATA.TXT", OpenMode::Read, f);
        if (code == 0) open.push_back(f);
    }
    for (DosFile& f : open) pc::FileClose(f);
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(code, 4);
}

TEST(DosErrorMapping, ErrnoValuesWithoutAnEasyFixture) {
    struct Case {
        int err;
        bool writing;
        uint16_t code;
    };
    const Case cases[] = {
        {ENFILE, false, 4}, {EPERM, true, 5},   {EBADF, false, 6}, {ENOMEM, false, 8},
        {ENOSPC, true, 101}, {EFBIG, true, 101}, {EROFS, true, 150}, {EIO, false, 100},
        {EIO, true, 101},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc::DosErrorFromErrno(c.err, c.writing), c.code) << std::strerror(c.err);
}

TEST_F(DosFiles, HandlesThatAreNotOpen) {
    DosFile never;
    uint32_t got = 0;
    char buffer[4];
    EXPECT_EQ(pc::FileRead(never, buffer, 4, got), 103);
    EXPECT_EQ(pc::FileClose(never), 103);
    const int fd = ::open("DATA.TXT", O_RDONLY);
    ::close(fd);
    DosFile stale{fd};   // closed behind the program's back
    EXPECT_EQ(pc::FileRead(stale, buffer, 4, got), 6);
}

TEST_F(DosFiles, ReadSeekWriteAndSize) {
    DosFile f;
    ASSERT_EQ(pc::FileOpen("DATA.TXT", OpenMode::ReadWrite, f), 0);
    char buffer[16] = {};
    uint32_t got = 0;
    ASSERT_EQ(pc::FileSeek(f, 7), 0);
    EXPECT_EQ(pc::FileRead(f, buffer, 16, got), 0);   // a short read at the end is no error
    EXPECT_EQ(std::string(buffer, got), "789");
    ASSERT_EQ(pc::FileWrite(f, "AB", 2), 0);
    uint32_t size = 0;
    EXPECT_EQ(pc::FileSize(f, size), 0);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(pc::FileClose(f), 0);
    EXPECT_EQ(ReadFile("DATA.TXT"), "0123456789AB");
}

TEST_F(DosFiles, NamesMatchRegardlessOfCaseButAnExactEntryWins) {
    WriteFile("Mixed.Txt", "mixed");
    DosFile f;
    ASSERT_EQ(pc::FileOpen("MIXED.TXT", OpenMode::Read, f), 0);
    char buffer[8];
    uint32_t got = 0;
    pc::FileRead(f, buffer, 8, got);
    pc::FileClose(f);
    EXPECT_EQ(std::string(buffer, got), "mixed");

    WriteFile("MIXED.TXT", "upper");
    ASSERT_EQ(pc::FileErase("Mixed.Txt"), 0);
    EXPECT_FALSE(std::filesystem::exists("Mixed.Txt"));
    EXPECT_TRUE(std::filesystem::exists("MIXED.TXT"));

    ASSERT_EQ(CreateCode("data.txt"), 0);   // truncates the existing DATA.TXT
    EXPECT_EQ(ReadFile("DATA.TXT"), "");
    EXPECT_FALSE(std::filesystem::exists("data.txt"));
}

TEST_F(DosFiles, FindFirstSeesFilesAndDirectories) {
    struct Case {
        const char* name;
        uint16_t code;
    };
    const Case cases[] = {
        {"DATA.TXT", 0}, {"data.txt", 0}, {"SUBDIR", 0}, {"D*.T?T", 0},
        {"NOFILE.DAT", 18}, {"*.DAT", 18}, {"NODIR\\DATA.TXT", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::FindFirst(c.name), c.code) << c.name;
}

} // namespace
