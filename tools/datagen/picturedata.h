// The full-screen pictures as the program carries them: the title picture and its logo mask
// (raw bytes, built in), and the two advertisements (imploded blobs with their palettes, issue
// content). Their editable form is the indexed PNG files that pictures.h checks; this header
// writes them as C++.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pictures.h"
#include "review.h"

namespace datagen {

inline constexpr size_t kMaxStream = 65535; // a blob's stream length is 16 bits

// The C++ of the title picture and its mask (into the built-in data).
std::string TitleSource(const IndexedPicture& title, const IndexedPicture& mask, const std::string& titleFile,
                        const std::string& maskFile);

// An advertisement's pixels, one byte each, row after row: what the blob decodes to.
std::vector<uint8_t> AdvertisementPixels(const IndexedPicture& picture);

// The C++ of both advertisements: each blob (the flag word and the stream, read from the
// imploder's output) with its stream length and decoded size, and the palettes at 6-bit levels.
// An issue may lack one or both: an empty file name stands for a missing picture, which becomes
// a blob of decoded size 0 without data and a black palette. A stream longer than 16 bits hold
// throws PictureError.
std::string AdvertisementsSource(const IndexedPicture ads[2], const std::vector<uint8_t> blobs[2],
                                 const std::string files[2]);

} // namespace datagen
