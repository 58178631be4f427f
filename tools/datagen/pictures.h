// The full-screen pictures: the title picture and its logo mask, and the two BBS
// advertisements. Their editable form is four indexed PNG files, the magazine's two in
// data/pictures/ and the advertisements in data/issue/pictures/ (see the README in
// data/pictures/); this header holds their checks, the generator that painted them and the
// previews that show them as the program animates them.
#pragma once
#include <cstdint>
#include <string>

#include "datagen.h"
#include "review.h"

namespace datagen {

inline constexpr int kPictureWidth = 320;

// The title picture: 320x200, every pixel an index of the cycling cyan entries.
inline constexpr int kTitleHeight = 200;
inline constexpr int kTitleFirst = 121, kTitleLast = 178;
// The logo mask: 158x103, 1 inside the logo and 0 elsewhere. Mask pixel (column n, row m)
// lies over title pixel (n + 82, m + 45); only columns 0..156 and rows 0..101 are used.
inline constexpr int kMaskWidth = 158, kMaskHeight = 103;
inline constexpr int kMaskUsedWidth = 157, kMaskUsedHeight = 102;
inline constexpr int kMaskLeft = 82, kMaskTop = 45;
// The cycle table of the title's colours: 118 levels up and down again, 0..58..0.
inline constexpr int kCycleLength = 118;

// The advertisements: the first 320x200 and animated, the second 320x199 and still.
inline constexpr int kAdHeight[2] = {200, 199};
// Entries of the first advertisement's palette: 0, 2 and 3 fixed, 1 pulses grey, 4..255 rotate
// one place a frame; rows 181..197 are blacked and carry the ticker in entries 4..19.
inline constexpr int kPulseEntry = 1;
inline constexpr int kRotateFirst = 4, kRotateCount = 252;
inline constexpr int kTickerFirstRow = 181, kTickerLastRow = 197;
inline constexpr int kTickerColourFirst = 4, kTickerColourCount = 16;
// Every rotating colour must read on black, wherever the rotation puts it: its brightness
// ((30 R + 59 G + 11 B) / 100, DAC levels) at least this.
inline constexpr int kMinRotatingBrightness = 28;

// The file names: the title's in data/pictures/, the advertisements' in the pictures/.
inline constexpr const char* kTitleFile = "title.png";
inline constexpr const char* kMaskFile = "title-mask.png";
inline constexpr const char* kAdFile[2] = {"ad1.png", "ad2.png"};

// The brightness used by the rotating-colour check, from DAC levels.
int DacBrightness(int r, int g, int b);

// Each throws PictureError naming the file and the fault.
void CheckTitlePicture(const IndexedPicture& picture, const std::string& file);
void CheckTitleMask(const IndexedPicture& picture, const std::string& file);
// number 1 or 2; all 256 palette entries; the first's rotating colours bright enough.
void CheckAdvertisement(const IndexedPicture& picture, const std::string& file, int number);
// Reads and checks the title and its mask in `dir` and the two advertisements in `adDir`.
void CheckPictures(const std::string& dir, const std::string& adDir);

// The fonts the pictures' lettering is set in: font files 1 (plain), 2 (bold) and 4 (display).
struct PictureFonts {
    Font plain, bold, display;
};
PictureFonts LoadPictureFonts(const std::string& fontDir);

// The generator; the same pixels on every run.
IndexedPicture PaintTitlePicture();
IndexedPicture PaintTitleMask();
IndexedPicture PaintLamplitVault(const PictureFonts& fonts);
IndexedPicture PaintGreyHarbour(const PictureFonts& fonts);
// Paints the title and its mask into `dir` and the two advertisements into `adDir`; throws on a
// write failure.
void WritePictures(const std::string& dir, const std::string& adDir, const PictureFonts& fonts);
// Issue 93-11 carries one advertisement of its own, The Frozen Orbit BBS (its ad1.png, in
// data/issue-93-11/pictures/); `WriteNovemberPictures` paints it into `dir`.
IndexedPicture PaintFrozenOrbit(const PictureFonts& fonts);
void WriteNovemberPictures(const std::string& dir, const PictureFonts& fonts);

// Previews, for judging the design by eye.
// The title inside its frame as the screen shows it (360x480, every row of the picture on an
// even screen row, the logo solid), with the cycle table rotated `step` places.
Image TitleScreen(const IndexedPicture& title, const IndexedPicture& mask, int step);
// The first advertisement after `rotation` palette rotations, with entry 1 at `pulse` and a
// line of `ticker` (code page 437 bytes) scrolled in as the program draws it.
Image AdvertisementScreen(const IndexedPicture& ad, int rotation, int pulse, const std::string& ticker,
                          const Font& tickerFont);
// A still picture in its own palette.
Image StillScreen(const IndexedPicture& picture);

} // namespace datagen
