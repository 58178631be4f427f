/*
 * Unpacks the imploded blobs and finds single texts in the two embedded stores. A blob that fails
 * to decode ends the program, while a text that cannot be found only gives false.
 */
#include "embedded/blobs.h"

#include "embedded/explode.h"
#include "embedded/textplaces.h"
#include "platform/dosfile.h"
#include "platform/halt.h"

uint16_t DecodedSize(const EmbeddedBlob& blob) {
    return blob.decodedSize;
}

void DecodeInto(const EmbeddedBlob& blob, uint8_t* destination) {
    uint32_t produced = 0;
    // Explode reads the flag word from the two bytes before its source pointer, hence the step of
    // 2.
    const ExplodeResult result =
        Explode(blob.data + 2, destination, blob.streamLength, DecodedSize(blob), &produced);
    // The stored blobs decode to exactly their size; anything else is damaged data.
    // quirk(blob-size-error-154)
    if (result != ExplodeResult::Ok || produced != DecodedSize(blob)) pc::RunError(pc::kDosCrcError, PC_HERE);
}

bool EmbeddedTextEntry(uint8_t id, const uint8_t*& text, uint16_t& length) {
    if (id < kFirstTextId || id > kLastTextId) return false;
    const TextPlace place = kTextPlaces[id - kFirstTextId];
    if (place.store == 0) return false;
    const uint8_t* store = place.store == 1 ? EmbeddedTextStore1 : EmbeddedTextStore2;
    const uint32_t size = place.store == 1 ? EmbeddedTextStore1Size : EmbeddedTextStore2Size;

    uint32_t at = 0;
    // Entries are counted from 1 and reached by adding up sizes: after one of size 5, the second
    // text starts at byte 7.
    for (uint8_t entry = 1;; ++entry) {
        if (at + 2 > size) return false;
        const uint32_t entrySize = store[at] | (store[at + 1] << 8);
        // A size below 2 would make the length below wrap around.
        if (entrySize < 2 || at + entrySize > size) return false;
        if (entry == place.position) {
            text = store + at + 2;
            length = static_cast<uint16_t>(entrySize - 2);
            return true;
        }
        at += entrySize;
    }
}
