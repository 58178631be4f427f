// The byte images that the pack writes, made from the checked sources.
#pragma once
#include "sources.h"
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tool {

// The position of each text in the two stores of entries.
inline constexpr int kFirstStore[] = {200, 202, 201, 204, 205, 203};
inline constexpr int kSecondStore[] = {210, 208, 206, 211, 209, 207, 212};

using Bytes = std::string;

struct Image {
    std::string name; // file name in the output folder
    Bytes bytes;
};

// One record of REZUDURU.IDX for release r, whose review text starts at line textStart.
Bytes EncodeRecord(const Release& r, int32_t textStart);

// GROUPS.BIN, PRIORS.BIN, LABELS.BIN and TICKER.BIN.
std::vector<Image> BuildTableImages(const Issue& issue);
// Every image: REZUDURU.IDX, REZUDURU.TXT, TEXTS1.BIN, TEXTS2.BIN and the table images.
std::vector<Image> BuildAllImages(const Issue& issue);

// Writes the images into dir (created when missing), leaving an image file that already holds
// exactly its bytes untouched; false with a message on failure.
bool WriteImages(const std::string& dir, const std::vector<Image>& images, std::string& error);

// The summary printed after a pack: image sizes, texts, records per group and per game type.
void PrintInventory(std::ostream& out, const Issue& issue, const std::vector<Image>& images, bool tablesOnly);

} // namespace tool
