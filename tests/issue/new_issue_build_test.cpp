// A new issue, end to end: the skeleton that `diskmag-tool new` writes, configured with -DDM_ISSUE
// in a build tree of its own, builds its read_issue_e2e_tests, and those (with that tree's
// headless magazine compiled in) read the skeleton from its sources and pass. The issue and the
// tree are in a scratch directory, removed afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "../support/run_command.h"
#include "../support/scratch_directory.h"

namespace {

using testing_support::CommandRun;
using testing_support::RunCommand;

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The last lines of a long output, which say what failed.
std::string Tail(const std::string& output, size_t lines = 40) {
    size_t at = output.size();
    for (size_t n = 0; n <= lines && at > 0; ++n)
        at = output.rfind('\n', at - 1);
    return at == std::string::npos ? output : output.substr(at + 1);
}

// The jobs of the build: DM_JOBS when set, else 2; empty when DM_JOBS is not a whole number from 1.
std::string Jobs() {
    const char* jobs = std::getenv("DM_JOBS");
    if (jobs == nullptr || *jobs == '\0') return "2";
    const std::string n = jobs;
    const bool whole =
        n[0] != '0' && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
    return whole ? n : "";
}

TEST(NewIssueRecipe, TheSkeletonBuildsAndItsReadIssueTestsPass) {
    const std::string jobs = Jobs();
    ASSERT_FALSE(jobs.empty()) << "DM_JOBS must be a whole number from 1 (it is '" << std::getenv("DM_JOBS")
                               << "')";
    testing_support::ScratchDirectory scratch("new-issue");
    const std::string issue = (scratch / "issue").string(), tree = (scratch / "build").string();

    const CommandRun made = RunCommand(Quoted(DM_TOOL) + " new " + Quoted(issue));
    ASSERT_EQ(made.exitCode, 0) << made.output;

    const CommandRun configured = RunCommand(
        Quoted(DM_CMAKE) + " -S " + Quoted(DM_SOURCE_DIR) + " -B " + Quoted(tree) + " -G " +
        Quoted(DM_GENERATOR) +
        " -DCMAKE_BUILD_TYPE=Release -DDM_BUILD_SDL=OFF -DDM_FUZZ_LIBXMP=system -DDM_ISSUE=" + Quoted(issue));
    ASSERT_EQ(configured.exitCode, 0) << Tail(configured.output);
    const CommandRun built = RunCommand(Quoted(DM_CMAKE) + " --build " + Quoted(tree) +
                                        " --target read_issue_e2e_tests -j " + jobs);
    ASSERT_EQ(built.exitCode, 0) << Tail(built.output);

    const CommandRun read = RunCommand(Quoted(tree + "/tests/issue/read_issue_e2e_tests"));
    EXPECT_EQ(read.exitCode, 0) << read.output;
    EXPECT_EQ(read.output.find("[  FAILED  ]"), std::string::npos) << read.output;
    EXPECT_NE(read.output.find("[  PASSED  ]"), std::string::npos) << read.output;
    // The skeleton has no screen shots: that case, and only that one, skips itself.
    EXPECT_NE(read.output.find("[  SKIPPED ] ReadTheIssue.AReviewsScreenShotAsGiflibDecodesIt"),
              std::string::npos)
        << read.output;
    EXPECT_NE(read.output.find("[  SKIPPED ] 1 test,"), std::string::npos) << read.output;
}

} // namespace
