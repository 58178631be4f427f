// An independent check of the streams: wrapped as method-6 members of a ZIP archive (the flag
// word as the general purpose bits), they must pass Info-ZIP's and 7-Zip's tests and extract to
// the original bytes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "files.h"
#include "implode.h"
#include "samples.h"

namespace {

using samples::Bytes;

// Compresses the sample inputs under all four settings of the two flag bits, lays the streams out
// as one archive in memory and writes it to a temporary directory. That happens once, before the
// first test, and the members stay in statics until the last test is over. Both tests then run an
// external tool on that same file, first in its test mode and then to extract into a folder of
// their own, and compare the extracted files with the inputs still held in memory. A test is
// skipped when its tool is not installed.
void Put16(Bytes& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so 0x04034B50 goes out as the bytes 50 4B 03 04, the "PK" signature.
void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The flags are written into the two headers, not in front of the stream; the input is kept for
// the checksum and for the comparison after extraction.
struct Member {
    std::string name;
    Bytes input;
    uint16_t flags;
    Bytes stream;
};

// Local headers with the data, the central directory, the end record.
Bytes Archive(const std::vector<Member>& members) {
    Bytes zip, directory;
    for (const Member& m : members) {
        // Taken over the uncompressed bytes, because that is what an extractor checks its output
        // against.
        const uint32_t crc =
            static_cast<uint32_t>(crc32(0, m.input.data(), static_cast<uInt>(m.input.size())));
        // Must be read before the local header is appended: the directory entry has to point at
        // the header's signature. The first member gets 0.
        const uint32_t offset = static_cast<uint32_t>(zip.size());
        // The 26 bytes that both headers have in common; sharing them keeps the local and the
        // central copy from disagreeing.
        auto common = [&](Bytes& out) {
            Put16(out, 10);      // version needed: 1.0
            Put16(out, m.flags); // general purpose bits 1 and 2: window and literal tree
            Put16(out, 6);       // imploded
            Put16(out, 0);       // time
            Put16(out, 0x21);    // date: 1 January 1980
            Put32(out, crc);
            Put32(out, static_cast<uint32_t>(m.stream.size()));
            Put32(out, static_cast<uint32_t>(m.input.size()));
            Put16(out, static_cast<unsigned>(m.name.size()));
            Put16(out, 0); // extra field
        };
        Put32(zip, 0x04034B50);
        common(zip);
        zip.insert(zip.end(), m.name.begin(), m.name.end());
        zip.insert(zip.end(), m.stream.begin(), m.stream.end());

        // Collected apart from the data, since the directory may only follow the last member.
        Put32(directory, 0x02014B50);
        Put16(directory, 10); // made by: MS-DOS, 1.0
        common(directory);
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, 0); // external attributes
        Put32(directory, offset);
        directory.insert(directory.end(), m.name.begin(), m.name.end());
    }
    // Read before the directory is appended, so it is the total size of the local headers, names
    // and streams.
    const uint32_t directoryOffset = static_cast<uint32_t>(zip.size());
    zip.insert(zip.end(), directory.begin(), directory.end());
    Put32(zip, 0x06054B50);
    // This disk and the disk where the directory starts: both 0 for an archive in one piece.
    Put16(zip, 0);
    Put16(zip, 0);
    // Entries on this disk, then entries in total; both fields have 16 bits.
    Put16(zip, static_cast<unsigned>(members.size()));
    Put16(zip, static_cast<unsigned>(members.size()));
    Put32(zip, static_cast<uint32_t>(directory.size()));
    Put32(zip, directoryOffset);
    Put16(zip, 0);
    return zip;
}

std::vector<Member> Members() {
    const std::vector<samples::Named> inputs = samples::ZipMemberInputs();
    std::vector<Member> members;
    for (uint16_t flags : {0, 2, 4, 6})
        for (const auto& in : inputs) {
            implode::Options o;
            o.largeWindow = flags & 2;
            o.literalTree = flags & 4;
            // The flags are part of the name because the same input is packed four times, and
            // equal names would overwrite one another when extracted.
            Member m{"flags" + std::to_string(flags) + "-" + in.name + ".bin", in.bytes, flags, {}};
            m.stream = implode::Implode(in.bytes.data(), in.bytes.size(), o);
            members.push_back(std::move(m));
        }
    return members;
}

class ZipCheck : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        members_ = new std::vector<Member>(Members());
        dir_ = new files::TempDir();
        files::Write(*dir_ / "streams.zip", Archive(*members_));
    }
    static void TearDownTestSuite() {
        delete dir_;
        delete members_;
    }
    static void ExpectExtracted(const std::string& folder) {
        // A mismatch does not stop the loop, so one run reports all the members that differ.
        for (const Member& m : *members_)
            EXPECT_EQ(files::Read(*dir_ / folder / m.name), m.input)
                << m.name << " as extracted into " << folder;
    }
    static inline std::vector<Member>* members_ = nullptr;
    static inline files::TempDir* dir_ = nullptr;
};

} // namespace

TEST_F(ZipCheck, InfoZipUnzipTestsAndExtractsEveryMember) {
    if (!files::Executable(DM_UNZIP)) GTEST_SKIP() << "Info-ZIP unzip is not installed";
    const std::string zip = (*dir_ / "streams.zip").string();
    const files::Run test = files::Command(std::string(DM_UNZIP) + " -t '" + zip + "'", *dir_);
    EXPECT_EQ(test.exitCode, 0) << test.out << test.err;
    // The summary line is wanted as well as the exit status.
    EXPECT_NE(test.out.find("No errors detected"), std::string::npos) << test.out;
    // With -o the tool overwrites without asking, so it cannot stop at a prompt.
    const files::Run extract = files::Command(
        std::string(DM_UNZIP) + " -o -d '" + (*dir_ / "unzip").string() + "' '" + zip + "'", *dir_);
    ASSERT_EQ(extract.exitCode, 0) << extract.out << extract.err;
    ExpectExtracted("unzip");
    // And through a pipe, as `unzip -p` gives it.
    const Member& text = (*members_)[members_->size() - 4];
    // Naming the member limits the output to its bytes, which can then be compared directly. It is
    // the fourth from the end, so there must be at least four members.
    const files::Run piped = files::Command(std::string(DM_UNZIP) + " -p '" + zip + "' " + text.name, *dir_);
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(Bytes(piped.out.begin(), piped.out.end()), text.input) << text.name;
}

TEST_F(ZipCheck, SevenZipTestsAndExtractsEveryMember) {
    if (!files::Executable(DM_7Z)) GTEST_SKIP() << "7-Zip (7z) is not installed";
    const std::string zip = (*dir_ / "streams.zip").string();
    const files::Run test = files::Command(std::string(DM_7Z) + " t '" + zip + "'", *dir_);
    EXPECT_EQ(test.exitCode, 0) << test.out << test.err;
    EXPECT_NE(test.out.find("Everything is Ok"), std::string::npos) << test.out;
    // The folder must follow -o without a space, hence the quotes around both; -y answers any
    // prompt.
    const files::Run extract =
        files::Command(std::string(DM_7Z) + " x -y '-o" + (*dir_ / "7z").string() + "' '" + zip + "'", *dir_);
    ASSERT_EQ(extract.exitCode, 0) << extract.out << extract.err;
    ExpectExtracted("7z");
}
