// diskmag-tool new: the skeleton it writes is an issue the check and the pack take as it stands,
// and it writes only into a folder that is new or empty.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tool_support.h"

namespace {

using namespace tool_test;

// Every file of a folder, relative to it, sorted.
std::vector<std::string> FilesUnder(const fs::path& dir) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), dir).string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(NewIssue, TheSkeletonChecksAndPacksWithoutAWarning) {
    TempDir temp;
    const fs::path dir = temp.Path() / "issue-94-01";
    const ToolRun made = RunTool("new " + dir.string());
    ASSERT_EQ(made.exitCode, 0) << made.output;
    EXPECT_EQ(FilesUnder(dir),
              (std::vector<std::string>{"groups.txt", "issue.txt", "menus.txt", "releases/01-first-light.txt",
                                        "texts/200-editor-notes.txt", "ticker.txt"}));

    const ToolRun check = RunTool("check " + dir.string());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output.find("warning"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("the sources are valid (1 releases, 1 texts)"), std::string::npos)
        << check.output;
    const ToolRun pack = RunTool("pack " + dir.string() + " " + (temp.Path() / "out").string());
    EXPECT_EQ(pack.exitCode, 0) << pack.output;
    // One record of 433 bytes; its review's seven lines of 60.
    EXPECT_EQ(fs::file_size(temp.Path() / "out/REZU9401.IDX"), 433u);
    EXPECT_EQ(fs::file_size(temp.Path() / "out/REZU9401.TXT"), 420u);
}

TEST(NewIssue, WritesOnlyIntoANewOrEmptyFolder) {
    const struct Case {
        const char* name;
        void (*prepare)(const fs::path& target);
        int exitCode;
    } cases[] = {
        {"a new folder", [](const fs::path&) {}, 0},
        {"an empty folder", [](const fs::path& t) { fs::create_directory(t); }, 0},
        {"a folder with a file",
         [](const fs::path& t) {
             fs::create_directory(t);
             WriteFile(t / "notes.txt", "mine\n");
         },
         1},
        {"a file", [](const fs::path& t) { WriteFile(t, "mine\n"); }, 1},
        {"a link to an empty folder",
         [](const fs::path& t) {
             fs::create_directory(t.parent_path() / "elsewhere");
             fs::create_directory_symlink(t.parent_path() / "elsewhere", t);
         },
         1},
        {"a dangling link", [](const fs::path& t) { fs::create_symlink(t.parent_path() / "nowhere", t); }, 1},
        {"in a missing folder", [](const fs::path&) {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        const fs::path target = std::string(c.name) == "in a missing folder" ? temp.Path() / "missing/issue"
                                                                             : temp.Path() / "issue";
        c.prepare(target);
        const std::vector<std::string> before = FilesUnder(temp.Path());
        const ToolRun run = RunTool("new " + target.string());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        if (c.exitCode == 0) {
            EXPECT_EQ(RunTool("check " + target.string()).exitCode, 0);
        } else {
            EXPECT_EQ(FilesUnder(temp.Path()), before) << "nothing written";
            EXPECT_NE(run.output.find("diskmag-tool new: "), std::string::npos) << run.output;
        }
        EXPECT_FALSE(fs::exists(temp.Path() / "elsewhere/issue.txt")) << "never through a link";
    }
}

TEST(NewIssue, BadUsage) {
    EXPECT_EQ(RunTool("new").exitCode, 2);
    EXPECT_EQ(RunTool("new a b").exitCode, 2);
}

} // namespace
