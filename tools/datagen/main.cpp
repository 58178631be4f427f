// dm-datagen: turns the editable sources of the built-in fonts, the start-up logo and the
// closing lines into C++, and draws them as pictures for checking a design by eye.
//
//   dm-datagen fonts OUT.cpp FONT1 FONT2 FONT3 FONT4 FONT5
//   dm-datagen textmode OUT.cpp LOGO LOGO-FG LOGO-BG CLOSING ISSUE   ISSUE: the issue's issue.txt
//   dm-datagen sheet FONT OUT.png [SCALE]          the 16x16 glyph sheet
//   dm-datagen sample FONT OUT.png TEXT...         lines of text set in the font
//   dm-datagen logo FONT1 LOGO LOGO-FG LOGO-BG OUT.png [SCALE]
//   dm-datagen review OUT.cpp BACKDROP.png CORNERS.png   the review screen's pictures as C++
//   dm-datagen review-art BACKDROP.png CORNERS.png       paint those two pictures afresh
//   dm-datagen picture-art DIR FONTS [ADS]  paint the title picture and its mask into DIR and the
//                                          two advertisements into ADS (DIR unless given;
//                                          FONTS: data/fonts)
//   dm-datagen picture-check DIR [ADS]     check those four files
//   dm-datagen picture-preview DIR FONTS   paint them and draw them as the screen shows them,
//                                          at a few steps of their animation, into DIR
//   dm-datagen picture-art-93-11 DIR FONTS      the same for the advertisement of issue 93-11
//   dm-datagen picture-preview-93-11 DIR FONTS  (its ad1.png alone)
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "datagen.h"
#include "hostfiles.h"
#include "icons.h"
#include "implode.h"
#include "picturedata.h"
#include "pictures.h"
#include "review.h"

namespace {

using namespace datagen;

datagen::TextFile Read(const std::string& path) {
    datagen::TextFile file{path, {}};
    if (!hosttool::ReadWholeFile(path, file.text)) throw std::runtime_error(path + ": cannot be read");
    return file;
}

void Write(const std::string& path, const std::string& content) {
    if (!hosttool::WriteFileIfChanged(path, content)) throw std::runtime_error(path + ": cannot be written");
}

void WritePng(const std::string& path, const Image& img) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(img.width);
    image.height = static_cast<png_uint_32>(img.height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, img.rgb.data(), img.width * 3, nullptr))
        throw std::runtime_error(path + ": " + image.message);
}

Font LoadFont(const std::string& path) {
    const auto src = Read(path);
    return ParseFont(src.text, src.file);
}

// The first advertisement after a few rotations, with the pulse at both ends, as ad1-R-P.png.
void PreviewFirstAdvertisement(const std::string& dir, const IndexedPicture& ad, const std::string& ticker,
                               const PictureFonts& fonts) {
    for (int rotation : {0, 40, 120})
        for (int pulse : {0, 63})
            WritePng(dir + "/ad1-" + std::to_string(rotation) + "-" + std::to_string(pulse) + ".png",
                     AdvertisementScreen(ad, rotation, pulse, ticker, fonts.plain));
}

void PrintStreamSize(const char* name, const IndexedPicture& ad) {
    const auto stream = implode::Implode(ad.pixels.data(), ad.pixels.size(), implode::Options{});
    std::cout << name << ": " << ad.pixels.size() << " bytes, " << stream.size() << " stream bytes\n";
}

// The four pictures as the screen shows them, and the compressed size of each advertisement.
void Preview(const std::string& dir, const PictureFonts& fonts) {
    const IndexedPicture title = PaintTitlePicture(), mask = PaintTitleMask();
    const IndexedPicture ads[2] = {PaintLamplitVault(fonts), PaintGreyHarbour(fonts)};
    for (int step : {0, 20, 40, 80})
        WritePng(dir + "/title-" + std::to_string(step) + ".png", TitleScreen(title, mask, step));
    PreviewFirstAdvertisement(
        dir, ads[0], " THE LAMPLIT VAULT BBS \xF9 Sysop: Corwin Ashby \xF9 4 nodes, 24 hours \xF9", fonts);
    WritePng(dir + "/ad2.png", StillScreen(ads[1]));
    PrintStreamSize("ad1", ads[0]);
    PrintStreamSize("ad2", ads[1]);
}

// Issue 93-11's advertisement the same way.
void PreviewNovember(const std::string& dir, const PictureFonts& fonts) {
    const IndexedPicture ad = PaintFrozenOrbit(fonts);
    PreviewFirstAdvertisement(
        dir, ad, " THE FROZEN ORBIT BBS \xF9 Sysop: Tamsin Greaves \xF9 3 nodes, 24 hours \xF9", fonts);
    PrintStreamSize("ad1", ad);
}

int Usage() {
    std::cerr
        << "usage:\n"
           "  dm-datagen fonts OUT.cpp FONT1 FONT2 FONT3 FONT4 FONT5\n"
           "  dm-datagen textmode OUT.cpp LOGO LOGO-FG LOGO-BG CLOSING ISSUE\n"
           "  dm-datagen sheet FONT OUT.png [SCALE]\n"
           "  dm-datagen sample FONT OUT.png TEXT...\n"
           "  dm-datagen logo FONT1 LOGO LOGO-FG LOGO-BG OUT.png [SCALE]\n"
           "  dm-datagen review OUT.cpp BACKDROP.png CORNERS.png\n"
           "  dm-datagen review-art BACKDROP.png CORNERS.png\n"
           "  dm-datagen picture-art DIR FONTS [ADS]\n"
           "  dm-datagen picture-check DIR [ADS]\n"
           "  dm-datagen picture-preview DIR FONTS\n"
           "  dm-datagen picture-art-93-11 DIR FONTS\n"
           "  dm-datagen picture-preview-93-11 DIR FONTS\n"
           "  dm-datagen icons MASK.png OUTDIR [WINDOW-ICON.cpp]\n"
           "  dm-datagen title OUT.cpp TITLE.png MASK.png\n"
           "  dm-datagen ad-pixels N AD.png OUT.BIN\n"
           "  dm-datagen advertisements OUT.cpp AD1.png AD1.IMP AD2.png AD2.IMP   (- - for a missing one)\n";
    return 2;
}

int Run(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string cmd = argv[1];
    if (cmd == "fonts" && argc == 8) {
        std::array<Font, kFontCount> fonts;
        for (int f = 0; f < kFontCount; ++f) {
            fonts[f] = LoadFont(argv[3 + f]);
            CheckFontRules(fonts[f], f + 1);
        }
        Write(argv[2], FontsSource(fonts));
        return 0;
    }
    if (cmd == "textmode" && argc == 8) {
        auto logo = ParseLogo(Read(argv[3]), Read(argv[4]), Read(argv[5]));
        SetLogoIssueLine(logo, Read(argv[7]));
        const auto closing = ParseClosingLines(Read(argv[7]), Read(argv[6]));
        Write(argv[2], TextModeSource(logo, closing));
        return 0;
    }
    if (cmd == "sheet" && (argc == 4 || argc == 5)) {
        WritePng(argv[3], FontSheet(LoadFont(argv[2]), argc == 5 ? std::atoi(argv[4]) : 3));
        return 0;
    }
    if (cmd == "sample" && argc >= 5) {
        WritePng(argv[3], TextSample(LoadFont(argv[2]), std::vector<std::string>(argv + 4, argv + argc), 3));
        return 0;
    }
    if (cmd == "logo" && (argc == 7 || argc == 8)) {
        const auto logo = ParseLogo(Read(argv[3]), Read(argv[4]), Read(argv[5]));
        WritePng(argv[6], LogoPicture(logo, LoadFont(argv[2]), argc == 8 ? std::atoi(argv[7]) : 1));
        return 0;
    }
    if (cmd == "review" && argc == 5) {
        Write(argv[2], ReviewSource(ReadReviewArt(argv[3], argv[4]), argv[3], argv[4]));
        return 0;
    }
    if (cmd == "review-art" && argc == 4) {
        std::string error;
        if (!WriteIndexedPng(argv[2], PaintReviewBackdrop(), error) ||
            !WriteIndexedPng(argv[3], PaintFrameCorners(), error))
            throw std::runtime_error(error);
        return 0;
    }
    if (cmd == "icons" && (argc == 4 || argc == 5)) {
        const IndexedPicture mask = ReadIndexedPng(argv[2]);
        CheckTitleMask(mask, argv[2]);
        WriteIcons(mask, argv[3]);
        if (argc == 5) Write(argv[4], WindowIconSource(mask, argv[2]));
        return 0;
    }
    if (cmd == "title" && argc == 5) {
        const IndexedPicture title = ReadIndexedPng(argv[3]), mask = ReadIndexedPng(argv[4]);
        CheckTitlePicture(title, argv[3]);
        CheckTitleMask(mask, argv[4]);
        Write(argv[2], TitleSource(title, mask, argv[3], argv[4]));
        return 0;
    }
    if (cmd == "ad-pixels" && argc == 5) {
        const int n = std::atoi(argv[2]);
        if (n != 1 && n != 2) return Usage();
        const IndexedPicture ad = ReadIndexedPng(argv[3]);
        CheckAdvertisement(ad, argv[3], n);
        const std::vector<uint8_t> pixels = AdvertisementPixels(ad);
        Write(argv[4], std::string(pixels.begin(), pixels.end()));
        return 0;
    }
    if (cmd == "advertisements" && argc == 7) {
        // "-" for both the picture and the blob: the issue has no such advertisement.
        IndexedPicture ads[2];
        std::vector<uint8_t> blobs[2];
        std::string files[2];
        for (int n = 0; n < 2; ++n) {
            const std::string png = argv[3 + 2 * n], blob = argv[4 + 2 * n];
            if ((png == "-") != (blob == "-")) return Usage();
            if (png == "-") continue;
            ads[n] = ReadIndexedPng(png);
            CheckAdvertisement(ads[n], png, n + 1);
            const std::string bytes = Read(blob).text;
            blobs[n].assign(bytes.begin(), bytes.end());
            files[n] = png;
        }
        Write(argv[2], AdvertisementsSource(ads, blobs, files));
        return 0;
    }
    if (cmd == "picture-art" && (argc == 4 || argc == 5)) {
        WritePictures(argv[2], argc == 5 ? argv[4] : argv[2], LoadPictureFonts(argv[3]));
        return 0;
    }
    if (cmd == "picture-art-93-11" && argc == 4) {
        WriteNovemberPictures(argv[2], LoadPictureFonts(argv[3]));
        return 0;
    }
    if (cmd == "picture-check" && (argc == 3 || argc == 4)) {
        CheckPictures(argv[2], argc == 4 ? argv[3] : argv[2]);
        return 0;
    }
    if (cmd == "picture-preview" && argc == 4) {
        Preview(argv[2], LoadPictureFonts(argv[3]));
        return 0;
    }
    if (cmd == "picture-preview-93-11" && argc == 4) {
        PreviewNovember(argv[2], LoadPictureFonts(argv[3]));
        return 0;
    }
    return Usage();
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
