// Inputs for the compression tests, the ratio report and the benchmark: generated data of the
// kinds the magazine embeds, and stand-ins for the issue's images made from its sources.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace samples {

using Bytes = std::vector<uint8_t>;

Bytes Random(size_t size, uint32_t seed);
Bytes Repeated(uint8_t value, size_t size);
// Prose from a fixed vocabulary, words drawn with falling frequencies, lines of at most 60
// characters ending in CR LF.
Bytes EnglishText(size_t size, uint32_t seed);
// A drawn scene of palette indices, one byte a pixel: a dithered sky, hills, a sun, a textured
// ground and block lettering.
Bytes Picture(unsigned width, unsigned height, uint32_t seed);
// A shaded surface over 24 colours of a ramp with error-diffusion dithering: the noisy kind of
// picture that compresses least.
Bytes DitheredPicture(unsigned width, unsigned height, uint32_t seed);
// `count` fixed records of 433 bytes: length-prefixed strings padded with zeros, small numbers.
Bytes Records(unsigned count, uint32_t seed);

// The whole file at `path`; false when it cannot be read.
bool ReadFile(const std::string& path, Bytes& out);

struct Named {
    std::string name;
    Bytes bytes;
};

// The five blobs of the issue. Taken from `imagesDir` (REZUDURU.IDX and REZUDURU.TXT as the pack
// writes them) where they exist there; otherwise the index and texts are built from the release
// files under `issueDir` in the same layout (36 records of 433 bytes; 60-byte zero-padded text
// lines, split at 64000). The two full-screen pictures are generated: a dithered 320x200 and a drawn 320x199
// one.
std::vector<Named> IssueBlobs(const std::string& issueDir, const std::string& imagesDir);

// The review texts of the release files under `issueDir` as plain text, CR LF line ends, cut
// to `size` bytes.
Bytes IssueProse(const std::string& issueDir, size_t size);

// The inputs the compressor's round trips go through: single bytes, runs about the match
// lengths' edges, and each kind above.
std::vector<Named> RoundTripInputs();
// The inputs the ZIP cross-check packs as members (their names end up in the members' names).
std::vector<Named> ZipMemberInputs();

} // namespace samples
