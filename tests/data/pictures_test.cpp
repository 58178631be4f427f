// The full-screen pictures: the committed files against their checks and their generator, the
// checks against faulty files, and the advertisements through the build's compressor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "../support/scratch_directory.h"
#include "pictures.h"

namespace fs = std::filesystem;
using datagen::IndexedPicture;
using datagen::PictureError;

namespace {

const std::string kDataDir = DM_DATA_DIR;
const std::string kPictureDir = kDataDir + "/pictures";
const std::string kAdPictureDir = kDataDir + "/issue/pictures"; // the default issue's advertisements

std::vector<char> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Pictures : public ::testing::Test {
  protected:
    testing_support::ScratchDirectory dir{"pictures"};
};

const char* const kFiles[] = {datagen::kTitleFile, datagen::kMaskFile, datagen::kAdFile[0],
                              datagen::kAdFile[1]};

// Issue 93-11 carries one advertisement of its own, in its own folder.
const std::string kNovemberPictureDir = kDataDir + "/issue-93-11/pictures";
const std::string kNovemberAd = kNovemberPictureDir + "/" + datagen::kAdFile[0];

// Every advertisement picture with its number (which of the program's two it is shown as).
struct AdFile {
    std::string path;
    int number;
};
const AdFile kAdvertisements[] = {
    {kAdPictureDir + "/" + datagen::kAdFile[0], 1},
    {kAdPictureDir + "/" + datagen::kAdFile[1], 2},
    {kNovemberAd, 1},
};

// The title's two files are the magazine's, the advertisements the issue's.
std::string PictureDirOf(const char* name) {
    const std::string n = name;
    return n == datagen::kAdFile[0] || n == datagen::kAdFile[1] ? kAdPictureDir : kPictureDir;
}

} // namespace

TEST_F(Pictures, CommittedFilesPassTheChecks) {
    EXPECT_NO_THROW(datagen::CheckPictures(kPictureDir, kAdPictureDir));
    EXPECT_NO_THROW(datagen::CheckAdvertisement(datagen::ReadIndexedPng(kNovemberAd), kNovemberAd, 1));
}

TEST_F(Pictures, GeneratorRepaintsTheCommittedFilesByteForByte) {
    datagen::WritePictures(dir.Path().string(), dir.Path().string(),
                           datagen::LoadPictureFonts(kDataDir + "/fonts"));
    for (const char* name : kFiles) {
        const std::vector<char> painted = Bytes(dir / name),
                                committed = Bytes(fs::path(PictureDirOf(name)) / name);
        EXPECT_FALSE(committed.empty()) << name;
        EXPECT_TRUE(painted == committed) << name << ": the generator paints something else; run "
                                          << "`ninja dm-picture-art` and commit the result";
    }
}

TEST_F(Pictures, GeneratorRepaintsTheNovemberAdvertisementByteForByte) {
    datagen::WriteNovemberPictures(dir.Path().string(), datagen::LoadPictureFonts(kDataDir + "/fonts"));
    const std::vector<char> painted = Bytes(dir / datagen::kAdFile[0]), committed = Bytes(kNovemberAd);
    EXPECT_FALSE(committed.empty());
    EXPECT_TRUE(painted == committed) << kNovemberAd << ": the generator paints something else; run "
                                      << "`ninja dm-picture-art-93-11` and commit the result";
    // Its one picture and nothing else.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// Each advertisement's pixels, imploded with the flag word the program's blobs have (0x0000: a
// 4 KiB window and two trees), take a stream whose length fits 16 bits, and the stream decodes
// back to the same pixels where the program's decoder stops.
TEST_F(Pictures, AdvertisementsImplodeToStreamsThatFitSixteenBits) {
    for (const AdFile& file : kAdvertisements) {
        SCOPED_TRACE(file.path);
        const IndexedPicture ad = datagen::ReadIndexedPng(file.path);
        ASSERT_EQ(ad.pixels.size(),
                  static_cast<size_t>(datagen::kPictureWidth) * datagen::kAdHeight[file.number - 1]);
        const fs::path raw = dir / "pixels.bin", blob = dir / "pixels.imp", back = dir / "back.bin";
        std::ofstream(raw, std::ios::binary)
            .write(reinterpret_cast<const char*>(ad.pixels.data()),
                   static_cast<std::streamsize>(ad.pixels.size()));
        const std::string tool = DM_DISKMAG_TOOL;
        const std::string implode = "'" + tool + "' implode '" + raw.string() + "' '" + blob.string() + "'";
        ASSERT_EQ(std::system(implode.c_str()), 0) << implode;
        const std::vector<char> bytes = Bytes(blob);
        ASSERT_GE(bytes.size(), 3u);
        EXPECT_EQ(bytes[0], 0);
        EXPECT_EQ(bytes[1], 0);
        EXPECT_LE(bytes.size() - 2, 65535u) << "stream bytes";
        const std::string explode = "'" + tool + "' explode '" + blob.string() + "' '" + back.string() +
                                    "' " + std::to_string(ad.pixels.size());
        ASSERT_EQ(std::system(explode.c_str()), 0) << explode;
        const std::vector<char> decoded = Bytes(back);
        EXPECT_TRUE(std::vector<uint8_t>(decoded.begin(), decoded.end()) == ad.pixels);
    }
}

namespace {

enum class Kind { Title, Mask, Ad1, Ad2 };

IndexedPicture Valid(Kind kind) {
    IndexedPicture p;
    p.width = kind == Kind::Mask ? datagen::kMaskWidth : datagen::kPictureWidth;
    p.height = kind == Kind::Mask ? datagen::kMaskHeight : kind == Kind::Ad2 ? 199 : 200;
    p.pixels.assign(static_cast<size_t>(p.width) * p.height, kind == Kind::Title ? 150 : 0);
    if (kind == Kind::Mask) p.pixels[5 * p.width + 5] = 1;
    for (int e = 0; e < 256; ++e) // a bright yellow throughout
        for (int c = 0; c < 3; ++c)
            p.palette[3 * e + c] = datagen::Level8(c < 2 ? 63 : 0);
    return p;
}

void Check(Kind kind, const IndexedPicture& p, const std::string& file) {
    switch (kind) {
    case Kind::Title:
        datagen::CheckTitlePicture(p, file);
        break;
    case Kind::Mask:
        datagen::CheckTitleMask(p, file);
        break;
    case Kind::Ad1:
        datagen::CheckAdvertisement(p, file, 1);
        break;
    case Kind::Ad2:
        datagen::CheckAdvertisement(p, file, 2);
        break;
    }
}

void SetGrey(IndexedPicture& p, int entry, int level) {
    for (int c = 0; c < 3; ++c)
        p.palette[3 * entry + c] = datagen::Level8(level);
}

struct FaultCase {
    const char* name;
    Kind kind;
    void (*spoil)(IndexedPicture&);
    const char* message; // what follows "file: "; nullptr: the picture passes
};

const FaultCase kCases[] = {
    {"title at the range's ends", Kind::Title,
     [](IndexedPicture& p) {
         p.pixels.front() = 121;
         p.pixels.back() = 178;
     },
     nullptr},
    {"title below", Kind::Title, [](IndexedPicture& p) { p.pixels[3 * 320 + 7] = 120; },
     "pixel (7, 3) is index 120; the title picture uses indices 121 to 178"},
    {"title above", Kind::Title, [](IndexedPicture& p) { p.pixels.back() = 179; },
     "pixel (319, 199) is index 179"},
    {"title short", Kind::Title,
     [](IndexedPicture& p) {
         p.height = 199;
         p.pixels.resize(320 * 199);
     },
     "the picture is 320x199; the title picture is 320x200"},
    {"mask at its used edge", Kind::Mask, [](IndexedPicture& p) { p.pixels[101 * 158 + 156] = 1; }, nullptr},
    {"mask in the unused column", Kind::Mask, [](IndexedPicture& p) { p.pixels[10 * 158 + 157] = 1; },
     "pixel (157, 10) is inside the logo; the last column and row are never shown"},
    {"mask in the unused row", Kind::Mask, [](IndexedPicture& p) { p.pixels[102 * 158 + 3] = 1; },
     "pixel (3, 102) is inside the logo"},
    {"mask other value", Kind::Mask, [](IndexedPicture& p) { p.pixels[20] = 255; },
     "pixel (20, 0) is index 255; the mask holds 1 inside the logo and 0 elsewhere"},
    {"mask empty", Kind::Mask, [](IndexedPicture& p) { p.pixels.assign(p.pixels.size(), 0); },
     "the mask holds no logo"},
    {"mask size", Kind::Mask,
     [](IndexedPicture& p) {
         p.width = 157;
         p.pixels.resize(157 * 103, 0);
     },
     "the picture is 157x103; the logo mask is 158x103"},
    {"ad1 at the brightness limit", Kind::Ad1,
     [](IndexedPicture& p) {
         SetGrey(p, 4, 28);
         SetGrey(p, 255, 28);
         SetGrey(p, 3, 0); // the fixed entries may be dark
         SetGrey(p, 1, 0);
     },
     nullptr},
    {"ad1 dark rotating entry", Kind::Ad1, [](IndexedPicture& p) { SetGrey(p, 255, 27); },
     "palette entry 255 (27, 27, 27) is too dark"},
    {"ad1 dark ticker entry", Kind::Ad1,
     [](IndexedPicture& p) { p.palette[3 * 4] = p.palette[3 * 4 + 1] = 0; },
     "palette entry 4 (0, 0, 0) is too dark"},
    {"ad1 short palette", Kind::Ad1, [](IndexedPicture& p) { p.paletteEntries = 255; },
     "the palette has 255 entries; an advertisement's palette has all 256"},
    {"ad1 size", Kind::Ad1,
     [](IndexedPicture& p) {
         p.height = 199;
         p.pixels.resize(320 * 199);
     },
     "the picture is 320x199; the first advertisement is 320x200"},
    {"ad2 dark colours are its own", Kind::Ad2, [](IndexedPicture& p) { SetGrey(p, 200, 0); }, nullptr},
    {"ad2 size", Kind::Ad2,
     [](IndexedPicture& p) {
         p.height = 200;
         p.pixels.resize(320 * 200);
     },
     "the picture is 320x200; the second advertisement is 320x199"},
};

} // namespace

// Each case goes through a PNG file, as the build reads it.
TEST_F(Pictures, ChecksNameTheFileAndTheFault) {
    for (const FaultCase& f : kCases) {
        IndexedPicture p = Valid(f.kind);
        f.spoil(p);
        const std::string path = (dir / "case.png").string();
        std::string error;
        ASSERT_TRUE(datagen::WriteIndexedPng(path, p, error)) << f.name << ": " << error;
        std::string message;
        try {
            Check(f.kind, datagen::ReadIndexedPng(path), path);
        } catch (const PictureError& e) {
            message = e.what();
        }
        if (f.message == nullptr) {
            EXPECT_EQ(message, "") << f.name;
            continue;
        }
        EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << f.name << ": " << message;
        EXPECT_NE(message.find(f.message), std::string::npos) << f.name << ": " << message;
    }
}

TEST_F(Pictures, AMissingFileIsNamed) {
    for (const char* name : kFiles)
        if (std::string(name) != datagen::kTitleFile)
            fs::copy_file(fs::path(PictureDirOf(name)) / name, dir / name);
    try {
        datagen::CheckPictures(dir.Path().string(), dir.Path().string());
        ADD_FAILURE() << "no error for a missing title.png";
    } catch (const PictureError& e) {
        EXPECT_EQ(std::string(e.what()).rfind((dir / "title.png").string() + ": not a readable PNG file", 0),
                  0u)
            << e.what();
    }
}
