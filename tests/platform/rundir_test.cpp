// Where a private run keeps its files and where the reader's saved files go at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "platform/rundir.h"
#include "platform_fixture.h"

namespace fs = std::filesystem;

class RunDirectory : public ScratchDir {
  protected:
    void TearDown() override {
        for (const char* v : {"HOME", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            if (saved_.count(v))
                setenv(v, saved_[v].c_str(), 1);
            else
                unsetenv(v);
        }
        ScratchDir::TearDown();
    }
    void Set(const char* name, const std::string& value) {
        if (!saved_.count(name) && std::getenv(name)) saved_[name] = std::getenv(name);
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }
    std::map<std::string, std::string> saved_;
};

TEST_F(RunDirectory, SavedFilesGoToTheDocumentsFolder) {
    const std::string home = (fs::current_path() / "home").string();
    fs::create_directories(home + "/.config");
    struct Case {
        std::string documentsEnv, userDirs, expected;
    };
    const Case cases[] = {
        {"/srv/docs", "", "/srv/docs/diskmag"},
        {"", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", home + "/Papers/diskmag"},
        {"", "# nothing\n", home + "/Documents/diskmag"},
        {"", "XDG_DOCUMENTS_DIR=\"relative\"\n", home + "/Documents/diskmag"},
    };
    for (const Case& c : cases) {
        Set("HOME", home);
        Set("XDG_CONFIG_HOME", "");
        Set("XDG_DOCUMENTS_DIR", c.documentsEnv);
        std::ofstream(home + "/.config/user-dirs.dirs") << c.userDirs;
        EXPECT_EQ(pc::SavedFilesDirectory(), c.expected) << c.userDirs;
    }
}

TEST_F(RunDirectory, OnlySavedFilesAreMovedAndNamesAreNotOverwritten) {
    fs::create_directories("run");
    fs::create_directories("docs");
    for (const char* name : {"A.REV", "B.REV", "diskmag-0001.png", "REZUDURU.IDX", "other.png"})
        std::ofstream(std::string("run/") + name) << name;
    fs::create_symlink("/etc/passwd", "run/LINK.REV");
    const auto moved = pc::MoveSavedFiles("run", "docs/diskmag");
    EXPECT_EQ(moved.moved.size(), 3u);
    EXPECT_TRUE(moved.left.empty());
    EXPECT_TRUE(fs::exists("docs/diskmag/A.REV"));
    EXPECT_TRUE(fs::exists("docs/diskmag/B.REV"));
    EXPECT_TRUE(fs::exists("docs/diskmag/diskmag-0001.png"));
    EXPECT_TRUE(fs::exists("run/REZUDURU.IDX")) << "not a saved file";
    EXPECT_TRUE(fs::exists("run/other.png"));
    EXPECT_TRUE(fs::is_symlink("run/LINK.REV")) << "a link is not followed or moved";
    // A second run's files with the same names get numbers.
    std::ofstream("run/A.REV") << "newer";
    const auto again = pc::MoveSavedFiles("run", "docs/diskmag");
    ASSERT_EQ(again.moved.size(), 1u);
    EXPECT_EQ(fs::path(again.moved[0]).filename(), "A-2.REV");
    EXPECT_EQ(ReadFile("docs/diskmag/A.REV"), "A.REV");
    pc::RemoveRunDirectory("run");
    EXPECT_FALSE(fs::exists("run"));
    EXPECT_TRUE(fs::exists("/etc/passwd"));
}

// A documents folder that cannot be made or written: every saved file stays where it was and is
// named as left, so that the caller keeps the run directory.
TEST_F(RunDirectory, SavedFilesThatCannotBeMovedStayAndAreNamed) {
    struct Case {
        const char* what;
        std::string to;
    };
    fs::create_directories("blocked");
    std::ofstream("blocked/file") << "a file where the folder would go";
    std::vector<Case> cases = {
        {"no documents folder at all", ""},
        {"a file in the way", "blocked/file/diskmag"},
    };
    // Permissions do not stop root: a read-only home only where they apply.
    if (geteuid() != 0) {
        fs::create_directories("readonly-home");
        fs::permissions("readonly-home", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"a read-only home", "readonly-home/Documents/diskmag"});
        fs::create_directories("readonly-docs/diskmag");
        fs::permissions("readonly-docs/diskmag", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"a read-only documents folder", "readonly-docs/diskmag"});
    }
    for (const Case& c : cases) {
        fs::create_directories("run");
        for (const char* name : {"A.REV", "diskmag-0001.png", "REZUDURU.IDX"})
            std::ofstream(std::string("run/") + name) << name;
        const auto result = pc::MoveSavedFiles("run", c.to);
        EXPECT_TRUE(result.moved.empty()) << c.what;
        EXPECT_EQ(result.left.size(), 2u) << c.what;
        EXPECT_EQ(ReadFile("run/A.REV"), "A.REV") << c.what;
        EXPECT_EQ(ReadFile("run/diskmag-0001.png"), "diskmag-0001.png") << c.what;
        pc::RemoveRunDirectory("run");
    }
    for (const char* dir : {"readonly-home", "readonly-docs/diskmag"})
        if (fs::exists(dir)) fs::permissions(dir, fs::perms::owner_all);
}

TEST_F(RunDirectory, APrivateDirectoryIsMadeUnderTheRuntimeDirectory) {
    fs::create_directories("runtime");
    Set("XDG_RUNTIME_DIR", (fs::current_path() / "runtime").string());
    const std::string dir = pc::MakePrivateRunDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(fs::path(dir).parent_path(), fs::current_path() / "runtime");
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_NE(pc::MakePrivateRunDirectory(), dir) << "fresh each time";
}

// Private directories that no magazine holds any more give up their saved files and go; one held
// by a running magazine, one too young, one that is not a run directory, stay as they are.
TEST_F(RunDirectory, AbandonedRunsAreRecoveredAndRunningOnesLeftAlone) {
    fs::create_directories("runtime");
    Set("XDG_RUNTIME_DIR", (fs::current_path() / "runtime").string());
    const auto make = [](const std::string& name, const char* review) {
        fs::create_directories("runtime/" + name);
        std::ofstream("runtime/" + name + "/REZUDURU.IDX") << "index";
        if (review) std::ofstream("runtime/" + name + "/" + review) << review;
    };
    make("diskmag-killed", "A.REV");
    make("diskmag-crash2", "B.REV");
    make("diskmag-inuse1", "C.REV");
    make("diskmag-other", "D.REV"); // not a name the magazine makes
    fs::create_symlink(fs::current_path() / "runtime/diskmag-other", "runtime/diskmag-linked");
    // A running magazine's lock on its directory.
    const int held = open("runtime/diskmag-inuse1", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

    // Empty and young: a magazine that has made its directory may not have locked it yet.
    fs::create_directories("runtime/diskmag-young1");
    pc::RecoveredRuns found = pc::RecoverAbandonedRuns("docs/diskmag", 3600);
    EXPECT_EQ(found.directories, 2u);
    EXPECT_TRUE(fs::exists("runtime/diskmag-young1"));
    fs::remove("runtime/diskmag-young1");
    EXPECT_EQ(found.moved.size(), 2u);
    EXPECT_TRUE(found.kept.empty());
    EXPECT_EQ(ReadFile("docs/diskmag/A.REV"), "A.REV");
    EXPECT_EQ(ReadFile("docs/diskmag/B.REV"), "B.REV");
    EXPECT_FALSE(fs::exists("runtime/diskmag-killed"));
    EXPECT_FALSE(fs::exists("runtime/diskmag-crash2"));
    EXPECT_TRUE(fs::exists("runtime/diskmag-inuse1/C.REV")) << "held by a running magazine";
    EXPECT_TRUE(fs::exists("runtime/diskmag-other/D.REV"));
    EXPECT_TRUE(fs::is_symlink("runtime/diskmag-linked"));
    close(held);

    // Once its magazine has ended without clearing up, that one goes too; a documents folder that
    // cannot be made keeps it, named.
    std::ofstream("blocked") << "a file";
    found = pc::RecoverAbandonedRuns("blocked/diskmag", 3600);
    EXPECT_EQ(found.directories, 1u);
    ASSERT_EQ(found.kept.size(), 1u);
    EXPECT_EQ(fs::path(found.kept[0]).filename(), "diskmag-inuse1");
    EXPECT_TRUE(fs::exists("runtime/diskmag-inuse1/C.REV"));
}
