// diskmag-tool against the file system: source folders with entries it cannot examine.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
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
const char* const kLaterFault = "texts/203-disclaimer.txt:2:43: error: line is 43 characters wide";

fs::path CopyWithLaterFault(const TempDir& temp) {
    const fs::path dir = CopyFixture(temp);
    WriteFile(dir / "texts/203-disclaimer.txt", "ok\n" + std::string(43, 'w') + "\n");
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

} // namespace
