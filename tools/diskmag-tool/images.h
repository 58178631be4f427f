// The byte images that the pack writes, made from the checked sources.
#pragma once
#include "sources.h"
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tool {

using Bytes = std::string;

// MENUS.BIN: the static menus 1..6 and the places of the texts, for embed-tables.
//   menu m (1..6) at (m - 1) * kMenuImageMenuBytes: its title (a length byte and 40 bytes), its
//     item count (0: the issue has no menu m), then 30 items of a label (a length byte and 40
//     bytes), the action kind and the argument; the "Reviews" item has kind 1 and argument 0.
//   then text id 200 + k (k 0..55) at kMenuImagePlacesOffset + 2k: its store (1 or 2; 0 for an id
//     the issue has no text of) and its entry number in the store, from 1.
// Unused bytes are zero.
inline constexpr size_t kMenuImageTextBytes = kMenuTextCapacity + 1;
inline constexpr size_t kMenuImageItemBytes = kMenuImageTextBytes + 2;
inline constexpr size_t kMenuImageMenuBytes = kMenuImageTextBytes + 1 + kMenuItemSlots * kMenuImageItemBytes;
inline constexpr size_t kMenuImagePlacesOffset = kStaticMenuCount * kMenuImageMenuBytes;
inline constexpr size_t kMenuImageSize = kMenuImagePlacesOffset + 2 * kTextIdCount;
static_assert(kMenuImageMenuBytes == 1332 && kMenuImageSize == 8104);

struct Image {
    std::string name; // file name in the output folder
    Bytes bytes;
};

// One record of the issue's index for release r, whose review text starts at line textStart.
Bytes EncodeRecord(const Release& r, int32_t textStart);

// GROUPS.BIN, PRIORS.BIN, MENUS.BIN and TICKER.BIN.
std::vector<Image> BuildTableImages(const Issue& issue);
// Every image: the index INDEX.IDX and the text file INDEX.TXT (INDEX the identity's 'index'),
// TEXTS1.BIN, TEXTS2.BIN and the table images.
std::vector<Image> BuildAllImages(const Issue& issue);

enum class WriteOutcome {
    Written,        // every image is in place
    NothingWritten, // the folder is as it was (the reason is in the diagnostics)
    PartlyWritten,  // some images were replaced and some not: the diagnostics say which
};

// Writes the images into dir (created when missing) so that it holds either all of its old
// images or all of the new ones. An image file that already holds exactly its bytes is left
// untouched (its time stamp too); every other image is written to a new file of its own in dir,
// and only when all of them are complete is each renamed over its name. So the name is
// replaced, never written through: a symbolic link there is replaced by the image, not followed,
// and a file hard-linked to it elsewhere keeps its bytes. A name that holds anything else than a
// regular file or a symbolic link (a folder, a FIFO) is refused before anything is written.
WriteOutcome WriteImages(const std::string& dir, const std::vector<Image>& images, Diagnostics& diags);

// The summary printed after a pack: image sizes, texts, records per group and per game type.
void PrintInventory(std::ostream& out, const Issue& issue, const std::vector<Image>& images, bool tablesOnly);

} // namespace tool
