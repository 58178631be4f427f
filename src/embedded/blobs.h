// The issue carried inside the program: the compressed index and text file, and the two
// stores of embedded texts. The data is generated at build time from the issue's sources
// (data/issue/ unless the build is given another issue).
#pragma once
#include <cstdint>

// One imploded item: the 16-bit flag word (little-endian) followed directly by the stream.
struct EmbeddedBlob {
    const uint8_t* data;   // flag word, then streamLength stream bytes
    uint16_t streamLength; // bytes of stream after the flag word
    uint16_t decodedSize;  // bytes it decodes to
};

// The issue index and the two parts of the text file (bytes 0..63,999 and 64,000 onward). A
// part that holds nothing is a blob of decoded size 0 without data, never decoded.
extern const EmbeddedBlob IssueIndexBlob;
extern const EmbeddedBlob IssueTextBlob1;
extern const EmbeddedBlob IssueTextBlob2;

// The two advertisement pictures, 320 pixels a row: 64,000 and 63,680 bytes (200 and 199 rows),
// decoded straight into the 320x200 screen; and their palettes, 256 entries of red, green and
// blue at 0..63. An issue without one has a blob of decoded size 0 and a black palette in its
// place: its menus offer no item that shows it.
extern const EmbeddedBlob AdvertisementBlob1;
extern const EmbeddedBlob AdvertisementBlob2;
extern const uint8_t kAdvertisementPalettes[2][768];

uint16_t DecodedSize(const EmbeddedBlob& blob);
// Decodes the blob into destination, which holds DecodedSize(blob) bytes. A stream that does
// not decode to exactly that size ends the program with run-time error 154.
void DecodeInto(const EmbeddedBlob& blob, uint8_t* destination);

// The embedded text stores: entries end to end, each a 16-bit little-endian entry size that
// counts its own two bytes, then the text.
extern const uint8_t EmbeddedTextStore1[];
extern const uint16_t EmbeddedTextStore1Size;
extern const uint8_t EmbeddedTextStore2[];
extern const uint16_t EmbeddedTextStore2Size;

// The issue's texts by id (embedded/textplaces.h): their bytes (inline colour codes included) and
// length. False for an id the issue has no text of, or when the store does not hold the entry whole.
bool EmbeddedTextEntry(uint8_t id, const uint8_t*& text, uint16_t& length);
