// Scratch directories for the tests. Each is a fresh empty directory $TMPDIR/dm-PURPOSE-XXXXXX
// (under /tmp when TMPDIR is not set), removed with everything in it when its owner goes. A test
// that took permissions away from a folder inside (to see the code under test meet one it cannot
// enter or read) does not keep it from being removed: the folders are opened to their owner then.
//
// DM_KEEP_TEST_DIRS=1 keeps the directories of a test that failed, for a look at what was left
// in them; DM_KEEP_TEST_DIRS=all keeps every one. Each kept directory is named on standard error.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace testing_support {

class ScratchDirectory {
  public:
    // Throws std::system_error when the directory cannot be made (the test then fails with it).
    explicit ScratchDirectory(const std::string& purpose) : owner_(getpid()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("dm-" + purpose + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(),
                                    "cannot make the scratch directory " + pattern);
        path_ = pattern;
    }
    ~ScratchDirectory() {
        // A child forked by the test that ends by exit() leaves the directory to the test.
        if (getpid() != owner_) return;
        if (Keep()) {
            std::fprintf(stderr, "test directory kept: %s\n", path_.c_str());
            return;
        }
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        if (ec) {
            OpenToOwner(path_);
            std::filesystem::remove_all(path_, ec);
        }
        if (!ec) return;
        const std::string why = "cannot remove the test directory " + path_.string() + ": " + ec.message();
        if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
            ADD_FAILURE() << why;
        else
            std::fprintf(stderr, "%s\n", why.c_str());
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

  private:
    // Whether DM_KEEP_TEST_DIRS asks for this directory to stay. Outside a test (a directory a
    // whole suite or the program shares) a failure of any test keeps it.
    static bool Keep() {
        const char* keep = std::getenv("DM_KEEP_TEST_DIRS");
        if (keep == nullptr) return false;
        const std::string_view what(keep);
        if (what == "all") return true;
        if (what != "1") return false;
        const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
        return unit.current_test_info() != nullptr ? ::testing::Test::HasFailure() : unit.Failed();
    }
    // Gives the owner all permissions on dir and every folder below it; links are not followed.
    static void OpenToOwner(const std::filesystem::path& dir) {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (fs::symlink_status(dir, ec).type() != fs::file_type::directory) return;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            OpenToOwner(it->path());
    }

    pid_t owner_;
    std::filesystem::path path_;
};

// A scratch directory that is the current directory for as long as it lives; the directory that
// was current before is current again when it goes, before it is removed.
class CurrentScratchDirectory {
  public:
    explicit CurrentScratchDirectory(const std::string& purpose)
        : previous_(std::filesystem::current_path()), scratch_(purpose) {
        std::filesystem::current_path(scratch_.Path());
    }
    ~CurrentScratchDirectory() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
    }
    CurrentScratchDirectory(const CurrentScratchDirectory&) = delete;
    CurrentScratchDirectory& operator=(const CurrentScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return scratch_.Path(); }

  private:
    std::filesystem::path previous_;
    ScratchDirectory scratch_;
};

} // namespace testing_support
