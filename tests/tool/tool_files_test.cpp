// diskmag-tool against the file system: source folders with entries it cannot examine, and packs
// that cannot complete or that find something other than their images at the images' names.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tool_support.h"

namespace fs = std::filesystem;

namespace {

using tool_test::CopyFixture;
using tool_test::Lines;
using tool_test::ReadFile;
using tool_test::RunTool;
using tool_test::RunToolInChild;
using tool_test::TempDir;
using tool_test::ToolRun;
using tool_test::WriteFile;

// What a pack writes, in the order it writes them.
const std::vector<std::string> kImages = {"REZUDURU.IDX", "REZUDURU.TXT", "TEXTS1.BIN", "TEXTS2.BIN",
                                          "GROUPS.BIN",   "PRIORS.BIN",   "MENUS.BIN",  "TICKER.BIN"};

std::vector<std::string> NamesIn(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Just the images in out: no new file of a pack left beside them.
void ExpectOnlyTheImages(const fs::path& out) {
    std::vector<std::string> images = kImages;
    std::sort(images.begin(), images.end());
    EXPECT_EQ(NamesIn(out), images);
}

std::map<std::string, std::string> ImagesIn(const fs::path& out) {
    std::map<std::string, std::string> images;
    for (const std::string& name : kImages)
        images[name] = ReadFile(out / name);
    return images;
}

void ExpectImages(const fs::path& out, const std::map<std::string, std::string>& expected,
                  const char* which) {
    for (const auto& [name, bytes] : expected)
        EXPECT_TRUE(ReadFile(out / name) == bytes) << name << " does not hold the " << which << " bytes";
}

ToolRun Pack(const fs::path& sources, const fs::path& out) {
    return RunTool("pack " + sources.string() + " " + out.string());
}

// Review lines appended until the release has 100, the most a review holds.
void FillReview(const fs::path& file) {
    const std::vector<std::string> lines = Lines(ReadFile(file));
    const size_t separator = std::find(lines.begin(), lines.end(), "---") - lines.begin() + 1;
    std::string text = ReadFile(file);
    for (size_t n = lines.size() - separator; n < 100; ++n)
        text += "More of the review.\n";
    WriteFile(file, text);
}

// A copy of the fixture from which every image comes out different: full reviews (12,000 bytes of
// REZUDURU.TXT), another group name, prior score, label, ticker and texts of both stores.
fs::path ChangedSources(const TempDir& temp) {
    const fs::path dir = CopyFixture(temp);
    FillReview(dir / "releases/01-alpha.txt");
    FillReview(dir / "releases/02-beta.txt");
    const auto replace = [&](const char* file, const std::string& from, const std::string& to) {
        std::string text = ReadFile(dir / file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        WriteFile(dir / file, text.replace(at, from.size(), to));
    };
    replace("groups.txt", "Alpha Crew", "Alpha Krew");
    replace("groups.txt", "4 | D4 | Delta | 4 | 4", "4 | D4 | Delta | 4 | 44");
    replace("menus.txt", "Grey board", "Gray board");
    replace("ticker.txt", "FIXTURE", "FIXTURF");
    replace("texts/200-notes.txt", "Hello", "Hallo");
    replace("texts/210-vell-1.txt", "Vell", "Well");
    return dir;
}

// The child's user becomes nobody; a root test sees permissions through that user's eyes.
bool BecomeNobody() {
    return setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 &&
           setresuid(65534, 65534, 65534) == 0;
}

// ---- source folders ---------------------------------------------------------------------------

struct EntryCase {
    const char* name;
    // Makes the sources in temp; returns them and the path the error must name.
    std::function<std::pair<fs::path, fs::path>(const TempDir&)> make;
    const char* fragment;
    bool asAnotherUser;  // permissions, which root does not meet
    bool reportsTheRest; // the sources have a fault in texts/203 too, found after this one
};

// A second fault, in a file read after every folder entry.
const char* const kLaterFault = "texts/203-disclaimer.txt:2:44: error: line is 44 characters wide";

fs::path CopyWithLaterFault(const TempDir& temp) {
    const fs::path dir = CopyFixture(temp);
    WriteFile(dir / "texts/203-disclaimer.txt", "ok\n" + std::string(44, 'w') + "\n");
    return dir;
}

std::vector<EntryCase> EntryCases() {
    // A broken copy whose error is at `entry` (relative to the sources).
    const auto at = [](const char* entry, std::function<void(const fs::path&)> breakIt) {
        return [=](const TempDir& temp) {
            const fs::path dir = CopyWithLaterFault(temp);
            breakIt(dir);
            return std::make_pair(dir, dir / entry);
        };
    };
    const auto symlink = [](const char* target, const char* link) {
        return [=](const fs::path& d) { fs::create_symlink(target, d / link); };
    };
    const auto fifo = [](const char* name) {
        return [=](const fs::path& d) {
            fs::remove(d / name);
            ASSERT_EQ(mkfifo((d / name).c_str(), 0644), 0);
        };
    };
    const auto lockUp = [](const char* name) {
        return [=](const fs::path& d) { fs::permissions(d / name, fs::perms::none); };
    };
    return {
        {"a link to itself among the release files", at("releases/loop", symlink("loop", "releases/loop")),
         "cannot examine the entry: Too many levels of symbolic links", false, true},
        {"a link to itself named as a text",
         at("texts/204-loop.txt", symlink("204-loop.txt", "texts/204-loop.txt")),
         "cannot examine the entry: Too many levels of symbolic links", false, true},
        {"two links in a loop",
         at("releases/03-a.txt",
            [](const fs::path& d) {
                fs::create_symlink("03-b.txt", d / "releases/03-a.txt");
                fs::create_symlink("03-a.txt", d / "releases/03-b.txt");
            }),
         "cannot examine the entry: Too many levels of symbolic links", false, true},
        {"the releases folder a link to itself",
         at("releases",
            [](const fs::path& d) {
                fs::remove_all(d / "releases");
                fs::create_symlink("releases", d / "releases");
            }),
         "cannot examine the folder of release files: Too many levels of symbolic links", false, true},
        {"the issue folder a link to itself",
         [](const TempDir& temp) {
             const fs::path dir = temp.Path() / "loop";
             fs::create_symlink("loop", dir);
             return std::make_pair(dir, dir);
         },
         "cannot examine the folder of issue sources: Too many levels of symbolic links", false, false},
        {"a FIFO named as a text", at("texts/209-pipe.txt", fifo("texts/209-pipe.txt")),
         "not a regular file: it is a FIFO", false, true},
        {"groups.txt a FIFO", at("groups.txt", fifo("groups.txt")),
         "cannot read the file: it is a FIFO, not a regular file", false, true},
        {"a link to a missing file named as a release",
         at("releases/03-gone.txt", symlink("nowhere", "releases/03-gone.txt")),
         "cannot read the file: it is a link to a missing file", false, true},
        {"a link into a folder the user cannot enter",
         at("releases/in",
            [](const fs::path& d) {
                fs::create_directories(d.parent_path() / "locked/inner");
                fs::permissions(d.parent_path() / "locked", fs::perms::none);
                fs::create_symlink(d.parent_path() / "locked/inner", d / "releases/in");
            }),
         "cannot examine the entry: Permission denied", true, true},
        {"a release file the user cannot read", at("releases/02-beta.txt", lockUp("releases/02-beta.txt")),
         "cannot read the file: Permission denied", true, true},
        {"a releases folder the user cannot read", at("releases", lockUp("releases")),
         "cannot read the folder: Permission denied", true, true},
    };
}

// Each entry is an error that names it, the tool goes on to the rest, and it ends with exit 1:
// check and pack alike, the pack writing nothing.
TEST(DiskmagToolSources, EntriesThatCannotBeExaminedAreErrorsThatNameThem) {
    for (const EntryCase& c : EntryCases())
        for (const char* command : {"check", "pack"}) {
            SCOPED_TRACE(std::string(command) + ": " + c.name);
            TempDir temp;
            const auto [dir, entry] = c.make(temp);
            if (c.asAnotherUser && geteuid() == 0) fs::permissions(temp.Path(), fs::perms(0755));
            const fs::path out = temp.Path() / "out";
            std::vector<std::string> args = {command, dir.string()};
            if (std::string(command) == "pack") args.push_back(out.string());
            const ToolRun run = RunToolInChild(args, temp.Path() / "log", [&] {
                return !c.asAnotherUser || geteuid() != 0 || BecomeNobody();
            });
            EXPECT_EQ(run.exitCode, 1) << run.output;
            EXPECT_NE(run.output.find(entry.string() + ": error: " + c.fragment), std::string::npos)
                << run.output;
            if (c.reportsTheRest) {
                EXPECT_NE(run.output.find(dir.string() + "/" + kLaterFault), std::string::npos) << run.output;
            }
            // An unreadable release is not reported again as a listed title without its file.
            EXPECT_EQ(run.output.find("no release file has that title"), std::string::npos) << run.output;
            if (std::string(command) == "pack") {
                EXPECT_NE(run.output.find("nothing written"), std::string::npos) << run.output;
                EXPECT_FALSE(fs::exists(out));
            }
        }
}

// ---- packs that cannot complete ----------------------------------------------------------------

// The test process's own mount namespace (which ends with it) and in it a tmpfs of `bytes` at dir.
// False where mounting is not permitted.
bool MountSmallDisk(const fs::path& dir, size_t bytes) {
    if (unshare(CLONE_NEWNS) != 0) return false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) == 0;
}

struct Unmount {
    fs::path dir;
    ~Unmount() {
        if (!dir.empty()) umount2(dir.c_str(), MNT_DETACH);
    }
};

// Fills the file system of `file` with it, then frees one page: room for one small file.
bool FillAllButOnePage(const fs::path& file) {
    const long page = sysconf(_SC_PAGESIZE);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string chunk(static_cast<size_t>(page), 'f');
    off_t size = 0;
    while (write(fd, chunk.data(), chunk.size()) == page)
        size += page;
    const bool ok = size >= page && ftruncate(fd, size - page) == 0;
    close(fd);
    return ok;
}

// The new sources give a REZUDURU.IDX that fits what is left and a REZUDURU.TXT of 12,000 bytes that
// does not: the pack fails after one new image is complete. The folder keeps its old images, no
// new file is left, and a folder the pack made is gone again.
void ExpectFailedPackLeavesTheOldImages(const TempDir& temp, const fs::path& out, bool fresh,
                                        const char* fault, const std::function<bool()>& runOutOfRoom,
                                        size_t fileSizeLimit) {
    std::map<std::string, std::string> old;
    if (!fresh) {
        ASSERT_EQ(Pack(FIXTURE_DIR, out).exitCode, 0);
        old = ImagesIn(out);
    }
    const fs::path sources = ChangedSources(temp);
    ASSERT_TRUE(runOutOfRoom());
    const ToolRun run = RunToolInChild({"pack", sources.string(), out.string()}, temp.Path() / "log", [&] {
        // No limit but the file system's when none is given; a limit raises SIGXFSZ, left to its
        // default (the end of the process) to show that the tool does not die of it.
        return fileSizeLimit == 0 ||
               (testing_support::LimitFileSize(fileSizeLimit) && signal(SIGXFSZ, SIG_DFL) != SIG_ERR);
    });
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(
        run.output.find((out / "REZUDURU.TXT").string() + ": error: cannot write the new image: " + fault),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("nothing written"), std::string::npos) << run.output;
    if (fresh) {
        EXPECT_FALSE(fs::exists(out)) << "the folder made for the pack is left";
        EXPECT_FALSE(fs::exists(out.parent_path())) << "the folder made for the pack is left";
    } else {
        ExpectImages(out, old, "old");
        ExpectOnlyTheImages(out);
    }
}

TEST(DiskmagToolPack, AFullDiskLeavesTheOldImages) {
    TempDir temp;
    const fs::path disk = temp.Path() / "disk";
    fs::create_directory(disk);
    Unmount unmount;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    if (MountSmallDisk(disk, 32 * page)) {
        unmount.dir = disk;
        ExpectFailedPackLeavesTheOldImages(
            temp, disk / "out", false, "No space left on device",
            [&] { return FillAllButOnePage(disk / "filler"); }, 0);
    } else {
        // Where mounting is not permitted, the size limit of a file makes the writes fail instead.
        std::cout << "no tmpfs can be mounted here: a file size limit stands in for the full disk\n";
        ExpectFailedPackLeavesTheOldImages(
            temp, disk / "out", false, "File too large", [] { return true; }, 4096);
    }
}

TEST(DiskmagToolPack, AFileSizeLimitLeavesTheOldImages) {
    for (const bool fresh : {false, true}) {
        SCOPED_TRACE(fresh ? "into folders it makes" : "over the old images");
        TempDir temp;
        const fs::path out = fresh ? temp.Path() / "made/out" : temp.Path() / "out";
        ExpectFailedPackLeavesTheOldImages(
            temp, out, fresh, "File too large", [] { return true; }, 4096);
    }
}

// Sets or clears the immutable attribute, which makes a rename over the file fail even for root.
bool SetImmutable(const fs::path& file, bool on) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
}

// The images are renamed into place in their order; one that cannot be replaced ends the pack
// there, which says which images are new and which old, and leaves no new file behind.
TEST(DiskmagToolPack, AFailedRenameSaysWhichImagesAreNew) {
    for (size_t stuck : {size_t{0}, size_t{4}, kImages.size() - 1}) {
        SCOPED_TRACE(kImages[stuck]);
        TempDir temp;
        const fs::path out = temp.Path() / "out", reference = temp.Path() / "reference";
        const fs::path sources = ChangedSources(temp);
        ASSERT_EQ(Pack(sources, reference).exitCode, 0);
        const std::map<std::string, std::string> fresh = ImagesIn(reference);
        ASSERT_EQ(Pack(FIXTURE_DIR, out).exitCode, 0);
        const std::map<std::string, std::string> old = ImagesIn(out);
        struct Mutable {
            fs::path file;
            ~Mutable() { SetImmutable(file, false); }
        } guard{out / kImages[stuck]};
        if (!SetImmutable(guard.file, true)) GTEST_SKIP() << "the immutable attribute cannot be set here";

        const ToolRun run = Pack(sources, out);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        const std::string message = (out / kImages[stuck]).string() +
                                    ": error: cannot put the new image in place: Operation not permitted";
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
        std::string said;
        for (const std::string& line : Lines(run.output))
            if (line.rfind(message, 0) == 0) said = line;
        for (size_t i = 0; i < kImages.size(); ++i) {
            const bool replaced = i < stuck;
            EXPECT_TRUE(ReadFile(out / kImages[i]) == (replaced ? fresh : old).at(kImages[i]))
                << kImages[i] << " should hold its " << (replaced ? "new" : "old") << " bytes";
            if (stuck > 0) {
                EXPECT_NE(said.find(kImages[i]), std::string::npos) << kImages[i] << " unnamed: " << said;
            }
        }
        if (stuck == 0) {
            EXPECT_NE(said.find("no image was replaced"), std::string::npos) << said;
            EXPECT_NE(run.output.find("nothing written"), std::string::npos) << run.output;
        } else {
            EXPECT_NE(said.find("now holds the new " + kImages[0]), std::string::npos) << said;
            EXPECT_NE(said.find("but still the old " + kImages[stuck]), std::string::npos) << said;
            EXPECT_EQ(run.output.find("nothing written"), std::string::npos) << run.output;
        }
        ExpectOnlyTheImages(out);

        // Once the image can be replaced again, the next pack completes the set.
        SetImmutable(guard.file, false);
        EXPECT_EQ(Pack(sources, out).exitCode, 0);
        ExpectImages(out, fresh, "new");
    }
}

// ---- what is at the images' names --------------------------------------------------------------

// A FIFO would block the pack for good, a folder or a socket cannot be a file: each is refused,
// named, before anything is written.
TEST(DiskmagToolPack, NamesThatAreNotRegularFilesAreRefusedBeforeAnythingIsWritten) {
    const struct {
        const char* what;
        const char* image;
        std::function<bool(const fs::path&)> make;
        fs::file_type type;
    } cases[] = {
        {"a FIFO", "TEXTS1.BIN", [](const fs::path& p) { return mkfifo(p.c_str(), 0644) == 0; },
         fs::file_type::fifo},
        {"a folder", "MENUS.BIN", [](const fs::path& p) { return fs::create_directory(p); },
         fs::file_type::directory},
        {"a socket", "TICKER.BIN",
         [](const fs::path& p) {
             const int s = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, p.c_str(), sizeof address.sun_path - 1);
             const bool ok = s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             if (s >= 0) close(s);
             return ok;
         },
         fs::file_type::socket},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir temp;
        const fs::path out = temp.Path() / "out";
        ASSERT_EQ(Pack(FIXTURE_DIR, out).exitCode, 0);
        std::map<std::string, std::string> old = ImagesIn(out);
        old.erase(c.image);
        fs::remove(out / c.image);
        ASSERT_TRUE(c.make(out / c.image));

        const ToolRun run =
            RunToolInChild({"pack", ChangedSources(temp).string(), out.string()}, temp.Path() / "log");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(
            run.output.find((out / c.image).string() + ": error: this is " + c.what + ", not a regular file"),
            std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("nothing written"), std::string::npos) << run.output;
        ExpectImages(out, old, "old");
        EXPECT_EQ(fs::symlink_status(out / c.image).type(), c.type);
        ExpectOnlyTheImages(out);
    }
}

// An image's name is replaced, never written through: a link there, symbolic or hard, leaves
// the file it leads to as it was, and the name then holds the image as a file of its own.
TEST(DiskmagToolPack, LinksAtTheImagesNamesAreReplacedNotWrittenThrough) {
    const char* const kPrecious = "not an image\n";
    const struct {
        const char* what;
        const char* image;
        // Plants the link at `name`; `outside` is a file beside the output folder.
        std::function<void(const fs::path& name, const fs::path& outside, const std::string& image)> plant;
    } cases[] = {
        {"a symbolic link to a file outside", "GROUPS.BIN",
         [](const fs::path& name, const fs::path& outside, const std::string&) {
             fs::create_symlink(outside, name);
         }},
        {"a hard link to a file outside", "MENUS.BIN",
         [](const fs::path& name, const fs::path& outside, const std::string&) {
             fs::create_hard_link(outside, name);
         }},
        {"a symbolic link to nothing", "TICKER.BIN",
         [](const fs::path& name, const fs::path& outside, const std::string&) {
             fs::create_symlink(outside.parent_path() / "nowhere", name);
         }},
        {"a symbolic link to a file holding the image's bytes", "REZUDURU.IDX",
         [](const fs::path& name, const fs::path& outside, const std::string& image) {
             WriteFile(outside, image);
             fs::create_symlink(outside, name);
         }},
        {"a symbolic link to a folder outside", "PRIORS.BIN",
         [](const fs::path& name, const fs::path& outside, const std::string&) {
             fs::create_directory(outside.string() + ".d");
             fs::create_symlink(outside.string() + ".d", name);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir temp;
        const fs::path out = temp.Path() / "out", reference = temp.Path() / "reference";
        const fs::path outside = temp.Path() / "outside";
        ASSERT_EQ(Pack(FIXTURE_DIR, reference).exitCode, 0);
        const std::map<std::string, std::string> images = ImagesIn(reference);
        WriteFile(outside, kPrecious);
        fs::create_directory(out);
        c.plant(out / c.image, outside, images.at(c.image));
        const std::string outsideBefore = ReadFile(outside);

        const ToolRun run = Pack(FIXTURE_DIR, out);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(ReadFile(outside), outsideBefore) << "written through the link";
        EXPECT_EQ(fs::hard_link_count(outside), 1u);
        EXPECT_EQ(fs::symlink_status(out / c.image).type(), fs::file_type::regular);
        ExpectImages(out, images, "new");
        ExpectOnlyTheImages(out);
        if (fs::exists(outside.string() + ".d")) {
            EXPECT_TRUE(fs::is_empty(outside.string() + ".d")) << "written into the folder";
        }
    }
}

// An image that already holds its bytes is not written again (what the build makes from it is not
// made again); a changed one is a new file.
TEST(DiskmagToolPack, UnchangedImagesKeepTheirFiles) {
    TempDir temp;
    const fs::path out = temp.Path() / "out";
    const fs::path sources = CopyFixture(temp);
    ASSERT_EQ(Pack(sources, out).exitCode, 0);
    const auto files = [&] {
        std::map<std::string, std::pair<ino_t, long long>> ids; // inode and modification time
        for (const std::string& name : kImages) {
            struct stat st {};
            EXPECT_EQ(stat((out / name).c_str(), &st), 0) << name;
            ids[name] = {st.st_ino,
                         static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
        }
        return ids;
    };
    const auto before = files();
    ASSERT_EQ(Pack(sources, out).exitCode, 0);
    EXPECT_EQ(files(), before) << "an unchanged image was written again";

    std::string ticker = ReadFile(sources / "ticker.txt");
    ticker[0] = 'X';
    WriteFile(sources / "ticker.txt", ticker);
    ASSERT_EQ(Pack(sources, out).exitCode, 0);
    const auto after = files();
    for (const std::string& name : kImages)
        if (name == "TICKER.BIN")
            EXPECT_NE(after.at(name).first, before.at(name).first) << name << " was not replaced";
        else
            EXPECT_EQ(after.at(name), before.at(name)) << name << " was written again";
    ExpectOnlyTheImages(out);
}

} // namespace
