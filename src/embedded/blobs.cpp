#include "embedded/blobs.h"

#include "embedded/explode.h"
#include "platform/dosfile.h"
#include "platform/halt.h"

namespace {

struct TextPlace {
    uint8_t store;    // 1 or 2
    uint8_t position; // entry number within the store, from 1
};

// Texts 200..212 by id.
constexpr TextPlace kTextPlaces[13] = {
    {1, 1}, {1, 3}, {1, 2}, {1, 6}, {1, 4}, {1, 5}, // 200..205
    {2, 3}, {2, 6}, {2, 2}, {2, 5}, {2, 1}, {2, 4}, // 206..211
    {2, 7},                                         // 212
};

} // namespace

uint16_t DecodedSize(const EmbeddedBlob& blob) {
    return blob.decodedSize;
}

void DecodeInto(const EmbeddedBlob& blob, uint8_t* destination) {
    uint32_t produced = 0;
    const ExplodeResult result =
        Explode(blob.data + 2, destination, blob.streamLength, DecodedSize(blob), &produced);
    // The stored blobs decode to exactly their size; anything else is damaged data.
    // quirk(blob-size-error-154)
    if (result != ExplodeResult::Ok || produced != DecodedSize(blob)) pc::RunError(pc::kDosCrcError, PC_HERE);
}

bool EmbeddedTextEntry(uint8_t id, const uint8_t*& text, uint16_t& length) {
    if (id < 200 || id > 212) return false;
    const TextPlace place = kTextPlaces[id - 200];
    const uint8_t* store = place.store == 1 ? EmbeddedTextStore1 : EmbeddedTextStore2;
    const uint32_t size = place.store == 1 ? EmbeddedTextStore1Size : EmbeddedTextStore2Size;

    uint32_t at = 0;
    for (uint8_t entry = 1;; ++entry) {
        if (at + 2 > size) return false;
        const uint32_t entrySize = store[at] | (store[at + 1] << 8);
        if (entrySize < 2 || at + entrySize > size) return false;
        if (entry == place.position) {
            text = store + at + 2;
            length = static_cast<uint16_t>(entrySize - 2);
            return true;
        }
        at += entrySize;
    }
}
