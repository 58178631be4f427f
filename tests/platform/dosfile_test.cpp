// DOS-style files: the error codes the host's failures map to, DOS names, the entries that are
// no DOS files, and the lock on the directory.
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "../support/child_process.h"
#include "platform/dosfile.h"
#include "platform/machine.h"
#include "platform/present.h"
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
        {"write to a file open for reading", [] { return WriteCode("DATA.TXT", OpenMode::Read); }, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.run(), c.code) << c.what;
}

// Writes 64 KiB to a new file: the code of the write (1000 + the code of a failed create).
int WriteBigFile() {
    DosFile f;
    if (const uint16_t code = pc::FileCreate("BIG.DAT", f)) return 1000 + code;
    static const std::vector<char> block(65536, 'x');
    const uint16_t code = pc::FileWrite(f, block.data(), static_cast<uint32_t>(block.size()));
    pc::FileClose(f);
    return code;
}

constexpr int kNoMount = 77;

// For the calling (child) process: the current directory becomes a tmpfs of 16 KiB, in a mount
// namespace of its own so that nothing outside sees it or has to unmount it.
bool MountSmallDisk() {
    char here[4096];
    if (!getcwd(here, sizeof here)) return false;
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", here, "tmpfs", 0, "size=16k") == 0 && chdir(here) == 0;
}

TEST_F(DosFiles, AWriteThatDoesNotFitIsADiskWriteError) {
    struct Case {
        const char* what;
        int (*run)();
    };
    const Case cases[] = {
        // A limit below the file's size: the first write is cut short, the next one fails.
        {"a file size limit",
         [] { return testing_support::LimitFileSize(4096) ? WriteBigFile() : kNoMount; }},
        // A disk that fills up during the write.
        {"a full disk", [] { return MountSmallDisk() ? WriteBigFile() : kNoMount; }},
    };
    std::string skipped;
    for (const Case& c : cases) {
        const int code = testing_support::InChild(c.run);
        if (code == kNoMount && geteuid() != 0) {
            skipped += std::string(c.what) + ": cannot be set up without root; ";
            continue;
        }
        EXPECT_EQ(code, 101) << c.what << (code == kNoMount ? ": cannot be set up although root" : "");
    }
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// The entries a DOS file cannot be: each is set up under the name ENTRY.TXT.
class NoDosFiles : public DosFiles {
  protected:
    void SetUp() override {
        DosFiles::SetUp();
        std::ofstream(outside_ / "TARGET.TXT") << "outside";
    }
    testing_support::ScratchDirectory outside_{"outside"};
};

TEST_F(NoDosFiles, LinksFifosAndDevicesAreAccessDenied) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<bool()> make; // false: cannot be made here (a device without root)
        fs::file_type type;         // of the entry, still there afterwards
    };
    const Case cases[] = {
        {"a link to a file outside",
         [&] {
             fs::create_symlink(outside_ / "TARGET.TXT", "ENTRY.TXT");
             return true;
         },
         fs::file_type::symlink},
        {"a dangling link",
         [&] {
             fs::create_symlink(outside_ / "NEW.TXT", "ENTRY.TXT");
             return true;
         },
         fs::file_type::symlink},
        {"a FIFO", [] { return mkfifo("ENTRY.TXT", 0666) == 0; }, fs::file_type::fifo},
        {"a link to a device",
         [] {
             fs::create_symlink("/dev/null", "ENTRY.TXT");
             return true;
         },
         fs::file_type::symlink},
        {"a device", [] { return mknod("ENTRY.TXT", S_IFCHR | 0666, makedev(1, 3)) == 0; },
         fs::file_type::character},
    };
    struct Operation {
        const char* what;
        uint16_t (*run)();
    };
    const Operation operations[] = {
        {"create", [] { return CreateCode("ENTRY.TXT"); }},
        {"open for reading", [] { return OpenCode("ENTRY.TXT", OpenMode::Read); }},
        {"open for writing", [] { return OpenCode("ENTRY.TXT", OpenMode::ReadWrite); }},
        {"erase", [] { return pc::FileErase("ENTRY.TXT"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("ENTRY.TXT");
        if (!c.make()) {
            ASSERT_NE(geteuid(), 0u) << "cannot make it as root";
            continue;
        }
        for (const Operation& op : operations)
            // In a child: an open that waits for the FIFO's other end must not hang the tests.
            EXPECT_EQ(testing_support::InChild([&] { return static_cast<int>(op.run()); }), 5) << op.what;
        EXPECT_EQ(fs::symlink_status("ENTRY.TXT").type(), c.type);
        EXPECT_EQ(ReadFile((outside_ / "TARGET.TXT").string()), "outside");
        EXPECT_FALSE(fs::exists(fs::symlink_status(outside_ / "NEW.TXT")));
    }
}

TEST_F(DosFiles, AReadOnlyFileIsReadButNotWrittenNorErasedAlsoByRoot) {
    struct Case {
        const char* what;
        uint16_t (*run)();
        uint16_t code;
    };
    const Case cases[] = {
        {"create over it", [] { return CreateCode("DATA.TXT"); }, 5},
        {"open it for writing", [] { return OpenCode("DATA.TXT", OpenMode::ReadWrite); }, 5},
        {"open it for writing by another case", [] { return OpenCode("data.txt", OpenMode::ReadWrite); }, 5},
        {"erase it", [] { return pc::FileErase("DATA.TXT"); }, 5},
        {"read it", [] { return OpenCode("DATA.TXT", OpenMode::Read); }, 0},
    };
    for (const mode_t mode : {0444, 0500}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod("DATA.TXT", mode), 0);
        for (const Case& c : cases)
            EXPECT_EQ(c.run(), c.code) << c.what;
        EXPECT_EQ(ReadFile("DATA.TXT"), "0123456789");
    }
}

TEST_F(DosFiles, AFileCreatedWithoutWriteBitsIsStillWritten) {
    const mode_t saved = umask(0777);
    DosFile f;
    const uint16_t created = pc::FileCreate("NEW.TXT", f);
    umask(saved);
    ASSERT_EQ(created, 0);
    EXPECT_EQ(pc::FileWrite(f, "new", 3), 0);
    EXPECT_EQ(pc::FileClose(f), 0);
    chmod("NEW.TXT", 0644);
    EXPECT_EQ(ReadFile("NEW.TXT"), "new");
}

// Sends SIGTERM to the process every 20 ms until the process ends.
void KeepSendingSigTerm() {
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGTERM;
    timer_t timer;
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) _exit(90);
    const itimerspec every{{0, 20000000}, {0, 20000000}};
    if (timer_settime(timer, 0, &every, nullptr) != 0) _exit(91);
}

TEST(DosFileSignals, ASignalEndsAReadOrWriteThatWouldWaitForever) {
    struct Case {
        const char* what;
        int (*run)(DosFile& readEnd, DosFile& writeEnd);
        int code;
    };
    const Case cases[] = {
        // Nothing ever comes.
        {"read",
         [](DosFile& r, DosFile&) {
             char byte;
             uint32_t got = 0;
             return static_cast<int>(pc::FileRead(r, &byte, 1, got));
         },
         100},
        // Nobody ever reads: more than the pipe holds.
        {"write",
         [](DosFile&, DosFile& w) {
             static const std::vector<char> block(1 << 20, 'x');
             return static_cast<int>(pc::FileWrite(w, block.data(), static_cast<uint32_t>(block.size())));
         },
         101},
    };
    for (const Case& c : cases) {
        const int code = testing_support::InChild([&] {
            int fds[2];
            if (pipe(fds) != 0) return 92;
            DosFile r{fds[0]}, w{fds[1]};
            pc::InstallHostSignals();
            KeepSendingSigTerm();
            return c.run(r, w);
        });
        EXPECT_EQ(code, c.code) << c.what << (code == testing_support::kChildHung ? " did not end" : "");
    }
}

TEST_F(DosFiles, TheDirectoryLockKeepsOutASecondProgram) {
    struct Case {
        const char* what;
        bool heldByAnother;
        int locks; // what LockCurrentDirectory says in a process of its own
    };
    const Case cases[] = {
        {"a free directory", false, 1},
        {"a directory another process holds", true, 0},
    };
    for (const Case& c : cases) {
        const int other = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        if (c.heldByAnother) {
            ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
        }
        EXPECT_EQ(testing_support::InChild([] { return pc::LockCurrentDirectory() ? 1 : 0; }), c.locks)
            << c.what;
        ::close(other);
    }
    // A program holding it keeps others out for as long as it runs, also after it has opened,
    // closed and erased files there.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const char locked = pc::LockCurrentDirectory() ? 'y' : 'n';
        CreateCode("FILE.TXT");
        pc::FileErase("FILE.TXT");
        (void)!write(ready[1], &locked, 1);
        char end;
        (void)!read(done[0], &end, 1);
        _exit(0);
    }
    char locked = 0;
    ASSERT_EQ(read(ready[0], &locked, 1), 1);
    EXPECT_EQ(locked, 'y');
    const int mine = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_NE(flock(mine, LOCK_EX | LOCK_NB), 0) << "the lock went with the files";
    (void)!write(done[1], "x", 1);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(flock(mine, LOCK_EX | LOCK_NB), 0) << "the lock outlived its program";
    for (int fd : {mine, ready[0], ready[1], done[0], done[1]})
        ::close(fd);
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
    for (DosFile& f : open)
        pc::FileClose(f);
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
        {ENFILE, false, 4}, {EPERM, true, 5},   {EBADF, false, 6}, {ENOMEM, false, 8}, {ENOSPC, true, 101},
        {EFBIG, true, 101}, {EROFS, true, 150}, {EIO, false, 100}, {EIO, true, 101},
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
    DosFile stale{fd}; // closed behind the program's back
    EXPECT_EQ(pc::FileRead(stale, buffer, 4, got), 6);
}

TEST_F(DosFiles, ReadSeekWriteAndSize) {
    DosFile f;
    ASSERT_EQ(pc::FileOpen("DATA.TXT", OpenMode::ReadWrite, f), 0);
    char buffer[16] = {};
    uint32_t got = 0;
    ASSERT_EQ(pc::FileSeek(f, 7), 0);
    EXPECT_EQ(pc::FileRead(f, buffer, 16, got), 0); // a short read at the end is no error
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

    ASSERT_EQ(CreateCode("data.txt"), 0); // truncates the existing DATA.TXT
    EXPECT_EQ(ReadFile("DATA.TXT"), "");
    EXPECT_FALSE(std::filesystem::exists("data.txt"));
}

TEST_F(DosFiles, FindFirstSeesFilesAndDirectories) {
    struct Case {
        const char* name;
        uint16_t code;
    };
    const Case cases[] = {
        {"DATA.TXT", 0},    {"data.txt", 0}, {"SUBDIR", 0},          {"D*.T?T", 0},
        {"NOFILE.DAT", 18}, {"*.DAT", 18},   {"NODIR\\DATA.TXT", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc::FindFirst(c.name), c.code) << c.name;
}

} // namespace

TEST_F(DosFiles, TheAppendDirectoryServesReadsOfPlainNames) {
    std::filesystem::create_directory("share");
    WriteFile("share/SIDE.DAT", "installed");
    WriteFile("share/BOTH.DAT", "installed");
    WriteFile("BOTH.DAT", "here");
    pc::SetAppendDirectory((std::filesystem::current_path() / "share").string());
    struct Case {
        const char* name;
        uint16_t found;   // FindFirst
        std::string read; // what an open for reading reads; "" when it fails
    };
    const Case cases[] = {
        {"SIDE.DAT", pc::kDosOk, "installed"},
        {"BOTH.DAT", pc::kDosOk, "here"}, // the current directory first
        {"NONE.DAT", pc::kDosNoMoreFiles, ""},
        {"SIDE.*", pc::kDosNoMoreFiles, ""}, // only a plain name is looked up there
        {"x/SIDE.DAT", pc::kDosPathNotFound, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pc::FindFirst(c.name), c.found) << c.name;
        pc::DosFile f;
        if (pc::FileOpen(c.name, pc::OpenMode::Read, f) == pc::kDosOk) {
            char buffer[16] = {};
            uint32_t got = 0;
            pc::FileRead(f, buffer, sizeof buffer, got);
            pc::FileClose(f);
            EXPECT_EQ(std::string(buffer, got), c.read) << c.name;
        } else {
            EXPECT_EQ(c.read, "") << c.name;
        }
    }
    // Writing, creating and erasing stay in the current directory.
    pc::DosFile f;
    EXPECT_EQ(pc::FileOpen("SIDE.DAT", pc::OpenMode::ReadWrite, f), pc::kDosFileNotFound);
    EXPECT_EQ(pc::FileErase("SIDE.DAT"), pc::kDosFileNotFound);
    EXPECT_TRUE(std::filesystem::exists("share/SIDE.DAT"));
    pc::SetAppendDirectory("");
    EXPECT_EQ(pc::FindFirst("SIDE.DAT"), pc::kDosNoMoreFiles);
}

namespace {
std::vector<std::string> closedCreations;
void RecordCreation(const std::string& name) {
    closedCreations.push_back(name);
}
} // namespace

// The hook hears of a created file once it is closed, complete, under its host name; files only
// opened, creations that failed and closes that come after a failed create are not reported.
TEST_F(DosFiles, TheCreatedFileHookHearsOfEachCreatedFileWhenItIsClosed) {
    closedCreations.clear();
    pc::SetCreatedFileHook(RecordCreation);
    WriteFile("Review.rev", "old");
    DosFile a, b, c;
    ASSERT_EQ(pc::FileCreate("REVIEW.REV", a), 0); // the existing entry, found without regard to case
    ASSERT_EQ(pc::FileWrite(a, "new text", 8), 0);
    ASSERT_EQ(pc::FileOpen("DATA.TXT", OpenMode::ReadWrite, b), 0);
    EXPECT_TRUE(closedCreations.empty()) << "nothing is reported while the file is open";
    ASSERT_EQ(pc::FileClose(a), 0);
    ASSERT_EQ(closedCreations, std::vector<std::string>{"Review.rev"});
    std::ifstream saved("Review.rev", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "new text") << "complete when reported";
    ASSERT_EQ(pc::FileClose(b), 0);
    EXPECT_EQ(pc::FileCreate("NODIR\\NEW.TXT", c), 3);
    EXPECT_EQ(pc::FileClose(c), pc::kDosFileNotOpen);
    EXPECT_EQ(closedCreations.size(), 1u) << "opened, and failed, files are not reported";
    pc::SetCreatedFileHook(nullptr);
    EXPECT_EQ(CreateCode("OTHER.REV"), 0);
    EXPECT_EQ(closedCreations.size(), 1u) << "no hook, no report";
}

namespace {
// The host's side of a file on its way: ARRIVES.DAT comes with these bytes when an open waits
// for it, FAILS.DAT never comes; each question is recorded.
std::vector<std::string> arrivalQuestions;
bool ArriveOnOpen(const std::string& name, bool wait) {
    arrivalQuestions.push_back(name + (wait ? " wait" : " ask"));
    if (name != "ARRIVES.DAT" && name != "FAILS.DAT") return false;
    if (wait && name == "ARRIVES.DAT") {
        std::ofstream out(name, std::ios::binary);
        out << "arrived";
    }
    return true;
}
} // namespace

// A file on its way is found by FindFirst before it is there, and an open of it for reading waits
// for it: it reads what arrived, or fails as a missing file does when it never came. Other names,
// paths, wildcards and opens for writing are not held up.
TEST_F(DosFiles, AFileOnItsWayIsFoundAndAnOpenWaitsForIt) {
    arrivalQuestions.clear();
    pc::SetArrivingFileHook(ArriveOnOpen);
    struct Case {
        const char* name;
        uint16_t found;   // FindFirst, before any open
        uint16_t opened;  // an open for reading after it
        std::string read; // what that open reads
    };
    const Case cases[] = {
        {"ARRIVES.DAT", pc::kDosOk, pc::kDosOk, "arrived"},
        {"FAILS.DAT", pc::kDosOk, pc::kDosFileNotFound, ""},
        {"NONE.DAT", pc::kDosNoMoreFiles, pc::kDosFileNotFound, ""},
        {"*.XYZ", pc::kDosNoMoreFiles, pc::kDosFileNotFound, ""},
        {"DATA.TXT", pc::kDosOk, pc::kDosOk, "0123456789"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pc::FindFirst(c.name), c.found) << c.name;
        pc::DosFile f;
        EXPECT_EQ(pc::FileOpen(c.name, OpenMode::Read, f), c.opened) << c.name;
        if (c.opened != pc::kDosOk) continue;
        char buffer[16] = {};
        uint32_t got = 0;
        pc::FileRead(f, buffer, sizeof buffer, got);
        pc::FileClose(f);
        EXPECT_EQ(std::string(buffer, got), c.read) << c.name;
    }
    // FindFirst asks only about plain names it did not find; every open for reading of a plain
    // name waits first.
    const std::vector<std::string> asked = {"ARRIVES.DAT ask", "ARRIVES.DAT wait", "FAILS.DAT ask",
                                            "FAILS.DAT wait",  "NONE.DAT ask",     "NONE.DAT wait",
                                            "*.XYZ wait",      "DATA.TXT wait"};
    EXPECT_EQ(arrivalQuestions, asked);
    arrivalQuestions.clear();
    DosFile f;
    EXPECT_EQ(pc::FileOpen("SUBDIR/FAILS.DAT", OpenMode::Read, f), pc::kDosFileNotFound);
    EXPECT_EQ(pc::FindFirst("SUBDIR/FAILS.DAT"), pc::kDosNoMoreFiles);
    ASSERT_EQ(pc::FileOpen("DATA.TXT", OpenMode::ReadWrite, f), pc::kDosOk);
    pc::FileClose(f);
    EXPECT_TRUE(arrivalQuestions.empty()) << "paths and writes are not held up";
    pc::SetArrivingFileHook(nullptr);
    EXPECT_EQ(pc::FindFirst("FAILS.DAT"), pc::kDosNoMoreFiles) << "no hook, nothing on its way";
}

// A create makes a new file that takes its name when it is closed: until then the old file (and
// every other name of it) keeps its bytes, and a program that dies in between (killed, say)
// leaves the old file, not half of the new one. An end through an error leaves the partly
// written file under its name, as DOS left it.
TEST_F(DosFiles, ACreatedFileTakesItsNameWhenItIsClosed) {
    WriteFile("../outside.txt", "kept");
    std::filesystem::create_hard_link("../outside.txt", "LINKED.TXT");
    DosFile f;
    ASSERT_EQ(pc::FileCreate("LINKED.TXT", f), 0);
    ASSERT_EQ(pc::FileWrite(f, "half", 4), 0);
    EXPECT_EQ(ReadFile("LINKED.TXT"), "kept") << "the name shows the new file only once it is closed";
    ASSERT_EQ(pc::FileClose(f), 0);
    EXPECT_EQ(ReadFile("LINKED.TXT"), "half");
    EXPECT_EQ(ReadFile("../outside.txt"), "kept") << "another name of the old file";
    EXPECT_EQ(std::filesystem::hard_link_count("LINKED.TXT"), 1u);
    std::filesystem::remove("../outside.txt");

    // Killed while writing: the old file stays whole, and only a temporary name is left.
    WriteFile("OLD.TXT", "old contents");
    const int status = testing_support::InChild([] {
        DosFile g;
        if (pc::FileCreate("OLD.TXT", g) != 0 || pc::FileWrite(g, "new", 3) != 0) return 90;
        _exit(9);
    });
    EXPECT_EQ(status, 9);
    EXPECT_EQ(ReadFile("OLD.TXT"), "old contents");

    // Ended by an error while writing: the part written is left under the name.
    ASSERT_EQ(pc::FileCreate("PART.TXT", f), 0);
    ASSERT_EQ(pc::FileWrite(f, "part", 4), 0);
    pc::LeaveCreatedFiles();
    EXPECT_EQ(ReadFile("PART.TXT"), "part");

    // A read-only file is not created over, and a name that became a directory is not replaced.
    WriteFile("RO.TXT", "ro");
    chmod("RO.TXT", 0444);
    EXPECT_EQ(CreateCode("RO.TXT"), 5);
    EXPECT_EQ(ReadFile("RO.TXT"), "ro");
    ASSERT_EQ(pc::FileCreate("LATER.TXT", f), 0);
    std::filesystem::create_directory("LATER.TXT");
    EXPECT_EQ(pc::FileClose(f), 5);
    EXPECT_TRUE(std::filesystem::is_directory("LATER.TXT"));
}

// Captures are written whole and renamed into place: a link or another name of an old file at
// the capture's name is replaced, never written through; a device takes the bytes as they come.
TEST_F(DosFiles, CapturesReplaceLinksAndLeaveNoPartialFile) {
    WriteFile("../target", "target");
    std::filesystem::create_symlink("../target", "soft.bin");
    WriteFile("../other", "other");
    std::filesystem::create_hard_link("../other", "hard.bin");
    std::string error;
    for (const char* name : {"soft.bin", "hard.bin", "new.bin"}) {
        EXPECT_TRUE(pc::WriteWhole(name, "bytes", 5, error)) << name << ": " << error;
        EXPECT_EQ(ReadFile(name), "bytes") << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(name))) << name;
    }
    EXPECT_EQ(ReadFile("../target"), "target");
    EXPECT_EQ(ReadFile("../other"), "other");
    std::filesystem::remove("../target");
    std::filesystem::remove("../other");
    EXPECT_TRUE(pc::WriteWhole("/dev/null", "bytes", 5, error)) << error;
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_FALSE(pc::WriteWhole("SUBDIR", "bytes", 5, error));
    EXPECT_NE(error.find("SUBDIR"), std::string::npos) << error;
    EXPECT_FALSE(pc::WriteWhole("missing/file.bin", "bytes", 5, error));
    // Nothing of the temporary names is left.
    for (const auto& e : std::filesystem::directory_iterator("."))
        EXPECT_NE(e.path().filename().string().rfind(".~", 0), 0u) << e.path();
}
