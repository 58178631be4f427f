// diskmag-tool implode and explode, run as the build and an editor run them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "files.h"
#include "late_symbol.h"
#include "samples.h"

namespace {

using samples::Bytes;

// Runs the command-line tool on files in a temporary directory and judges it by exit code, printed
// text and the file it leaves behind. Each test writes its inputs, then walks a table of cases,
// building a command line with Quoted paths and passing it to Tool. The tables expect exit code 1
// when the data or files are at fault and 2 when the arguments are. A failing run must print
// exactly one line on standard error and leave no output file.
files::Run Tool(const std::string& args, const files::TempDir& dir) {
    return files::Command(std::string(DM_TOOL) + " " + args, dir);
}

// The quotes keep a path with spaces together as one argument.
std::string Quoted(const files::fs::path& p) {
    return "'" + p.string() + "'";
}

// Counts newline characters, so a message without its final newline counts as no line at all.
size_t Lines(const std::string& s) {
    return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
}

} // namespace

TEST(BlobCommands, ImplodeWritesTheFlagWordThenAStreamThatExplodeDecodes) {
    files::TempDir dir;
    const Bytes input = samples::EnglishText(12000, 3);
    files::Write(dir / "in.txt", input);
    // The last two rows give the same options in opposite order and expect the same flag word.
    const struct {
        const char* options;
        uint16_t flags;
    } cases[] = {{"", 0x0000},
                 {"--large-window", 0x0002},
                 {"--literal-tree", 0x0004},
                 {"--large-window --literal-tree", 0x0006},
                 {"--literal-tree --large-window", 0x0006}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const files::Run implode = Tool(std::string("implode ") + c.options + " " + Quoted(dir / "in.txt") +
                                            " " + Quoted(dir / "in.blob"),
                                        dir);
        // Stops the test here on failure, since the steps below read the file this run should have
        // written.
        ASSERT_EQ(implode.exitCode, 0) << implode.err;
        const Bytes blob = files::Read(dir / "in.blob");
        ASSERT_GT(blob.size(), 2u);
        // The flag word is stored low byte first: the bytes 06 00 give 0x0006.
        EXPECT_EQ(blob[0] | (blob[1] << 8), c.flags);
        // Even without a literal tree, the 12000 bytes of text must shrink to fewer than 6000.
        EXPECT_LT(blob.size(), input.size() / 2);

        const files::Run explode = Tool("explode " + Quoted(dir / "in.blob") + " " + Quoted(dir / "out.txt") +
                                            " " + std::to_string(input.size()),
                                        dir);
        ASSERT_EQ(explode.exitCode, 0) << explode.err;
        EXPECT_EQ(files::Read(dir / "out.txt"), input);
        EXPECT_NE(explode.out.find(std::to_string(input.size()) + " bytes decoded"), std::string::npos)
            << explode.out;
    }
}

TEST(BlobCommands, ExplodeReportsADamagedBlobInOneLineAndFails) {
    files::TempDir dir;
    const Bytes input = samples::Records(4, 1);
    files::Write(dir / "in.bin", input);
    // With the literal tree chosen, its description comes straight after the flag word, which puts
    // its first byte at index 2, the one damaged below.
    ASSERT_EQ(Tool("implode --literal-tree " + Quoted(dir / "in.bin") + " " + Quoted(dir / "good.blob"), dir)
                  .exitCode,
              0);
    const Bytes good = files::Read(dir / "good.blob");
    Bytes badTree = good;
    badTree[2] = 0; // the literal tree description: one entry, far fewer than 256 symbols
    files::Write(dir / "bad-tree.blob", badTree);
    // Only a flag word, so the stream after it is empty.
    files::Write(dir / "short.blob", Bytes{0x06, 0x00});
    // The two SIZE rows use the good blob, so only the argument can cause the failure. 65536 is
    // the first value past the 16-bit limit, while the first row's 65535 is still accepted as a
    // size.
    const struct {
        const char* what;
        const char* blob;
        const char* size;
        const char* message; // part of the line on standard error
        int exitCode;
    } cases[] = {
        {"a tree that does not add up", "bad-tree.blob", "65535", "tree description", 1},
        {"a destination too small", "good.blob", "100", "more bytes than the destination holds", 1},
        {"a flag word without a stream", "short.blob", "100", "at least one stream byte", 1},
        {"a missing file", "missing.blob", "100", "cannot read", 1},
        {"a size that is no number", "good.blob", "lots", "SIZE", 2},
        {"a size beyond 16 bits", "good.blob", "65536", "SIZE", 2},
    };
    for (const auto& c : cases) {
        // Clears any output of an earlier case, so the check at the end of the loop speaks for
        // this run alone. Removing a file that doesn't exist is no error.
        files::fs::remove(dir / "out.bin");
        const files::Run r = Tool(std::string("explode ") + Quoted(dir / c.blob) + " " +
                                      Quoted(dir / "out.bin") + " " + c.size,
                                  dir);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
        EXPECT_EQ(Lines(r.err), 1u) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        EXPECT_FALSE(files::fs::exists(dir / "out.bin")) << c.what;
    }
    // The exact size is enough.
    const files::Run exact = Tool("explode " + Quoted(dir / "good.blob") + " " + Quoted(dir / "out.bin") +
                                      " " + std::to_string(input.size()),
                                  dir);
    EXPECT_EQ(exact.exitCode, 0) << exact.err;
    EXPECT_EQ(files::Read(dir / "out.bin"), input);
}

// An editor checks any method-6 stream against the size it must give: the end test alone stops
// one symbol short on a stream whose last symbol lies in the last byte's spare bits.
TEST(BlobCommands, ExplodeCountsTheBytesAndFailsShortOfSize) {
    files::TempDir dir;
    const std::optional<late::Blob> lateBlob = late::Make(samples::EnglishText(600, 7), 300);
    // Make returns nothing when no prefix of the text suits, so this must hold before lateBlob is
    // dereferenced.
    ASSERT_TRUE(lateBlob) << "no prefix of the text leaves room for its last byte";
    files::Write(dir / "late.blob", lateBlob->blob);
    const Bytes own = samples::Records(3, 2);
    files::Write(dir / "own.bin", own);
    ASSERT_EQ(Tool("implode " + Quoted(dir / "own.bin") + " " + Quoted(dir / "own.blob"), dir).exitCode, 0);
    const std::string n = std::to_string(lateBlob->decoded.size());
    // The end test misses just the last symbol, a single byte: if the blob decodes to 400 bytes,
    // the tool must report that it ends after 399 of 400.
    const std::string shortOfN = std::to_string(lateBlob->decoded.size() - 1);
    const std::string ownSize = std::to_string(own.size());
    // The late blob and the tool's own blob each run with and without --to-size. Asking for 65535
    // bytes fails in both modes but with different messages: the end test stops early, while
    // --to-size reads on until the bits run out.
    const struct {
        const char* what;
        std::string args; // before IN OUT SIZE
        const char* blob;
        std::string size;
        int exitCode;
        std::string message;  // on standard output when 0, on standard error otherwise
        // Points at lateBlob's bytes or at own, both of which outlive the loop; null means that no
        // file may exist.
        const Bytes* written; // OUT, or nothing
    } cases[] = {
        {"late symbol, end test", "", "late.blob", n, 1, "ends after " + shortOfN + " of " + n + " bytes",
         nullptr},
        {"late symbol, to the size", "--to-size", "late.blob", n, 0, n + " bytes decoded",
         &lateBlob->decoded},
        {"own blob, end test", "", "own.blob", ownSize, 0, ownSize + " bytes decoded", &own},
        {"own blob, to the size", "--to-size", "own.blob", ownSize, 0, ownSize + " bytes decoded", &own},
        {"own blob, a size beyond it", "", "own.blob", "65535", 1,
         "ends after " + ownSize + " of 65535 bytes", nullptr},
        {"own blob, to a size beyond it", "--to-size", "own.blob", "65535", 1, "bits run out", nullptr},
        {"an unknown option", "--to-end", "own.blob", ownSize, 2, "unknown option", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files::fs::remove(dir / "out.bin");
        const files::Run r = Tool("explode " + c.args + " " + Quoted(dir / c.blob) + " " +
                                      Quoted(dir / "out.bin") + " " + c.size,
                                  dir);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        // Success is reported on standard output and failure on standard error, with one line
        // expected in either case.
        const std::string& said = c.exitCode == 0 ? r.out : r.err;
        EXPECT_EQ(Lines(said), 1u) << said;
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        if (c.written)
            EXPECT_EQ(files::Read(dir / "out.bin"), *c.written);
        else
            EXPECT_FALSE(files::fs::exists(dir / "out.bin"));
    }
}

TEST(BlobCommands, ImplodeRefusesWhatNoBlobCanHold) {
    files::TempDir dir;
    files::Write(dir / "empty", Bytes{});
    // One byte more than the largest input allowed.
    files::Write(dir / "big", samples::Repeated(1, 65536));
    // The input is itself below the 65535-byte limit, so the length of the stream is what gets
    // refused: 65000 × 9 / 8 is 73125 bytes.
    files::Write(dir / "noise", samples::Random(65000, 3)); // 9 bits a byte: over 65535 stream bytes
    const std::string out = Quoted(dir / "out.blob");
    // The unknown option is paired with the empty file on purpose: exit code 2 and its message
    // show that options are checked before the input's content.
    const struct {
        const char* what;
        // Holds the whole rest of the command line, because one case passes a single file instead
        // of two.
        std::string args;
        const char* message;
        int exitCode;
    } cases[] = {
        {"an empty input", Quoted(dir / "empty") + " " + out, "empty", 1},
        {"more than 65535 bytes", Quoted(dir / "big") + " " + out, "at most 65535", 1},
        {"a stream over 16 bits long", Quoted(dir / "noise") + " " + out, "must fit 16 bits", 1},
        {"an unknown option", "--small-window " + Quoted(dir / "empty") + " " + out, "unknown option", 2},
        {"one file only", Quoted(dir / "empty"), "usage", 2},
        {"a missing input", Quoted(dir / "missing") + " " + out, "cannot read", 1},
    };
    for (const auto& c : cases) {
        const files::Run r = Tool("implode " + c.args, dir);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
        EXPECT_EQ(Lines(r.err), 1u) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        // No case here may create the output, so nothing needs removing between runs.
        EXPECT_FALSE(files::fs::exists(dir / "out.blob")) << c.what;
    }
}
