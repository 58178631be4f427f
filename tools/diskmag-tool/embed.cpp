/*
 * Turns the four packed image files of a folder into one C++ source text that defines the issue's
 * constant tables. GenerateTablesSource reads the images into strings, then has the Append
 * functions write their definitions one after another into a single stream; EmbedTables puts the
 * result on disk. ReadImage compares each file's size with the layout constants first, and the
 * later code relies on that: it computes offsets into the strings without further bounds checks.
 * The layout has to match what BuildTableImages in images.cpp writes.
 */
#include "embed.h"
#include "hostfiles.h"
#include "hosttext.h"
#include "images.h"
#include "sources.h"
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace tool {
namespace {

// Fills bytes with the file dir/name. An expected size of 0 turns the size check off; otherwise a
// file of another length is refused, because the readers below index by fixed offsets.
bool ReadImage(const std::string& dir, const char* name, size_t expected, std::string& bytes,
               std::string& error) {
    const std::string path = dir + "/" + name;
    if (!hosttool::ReadWholeFile(path, bytes)) {
        error = path + ": cannot read the packed image (run diskmag-tool pack first)";
        return false;
    }
    if (expected && bytes.size() != expected) {
        error =
            path + ": is " + std::to_string(bytes.size()) + " bytes, expected " + std::to_string(expected);
        return false;
    }
    return true;
}

// Passes the length explicitly, since a string_view made from a bare literal would end at the
// first zero byte.
std::string View(std::string_view bytes) {
    return "std::string_view(" + hosttool::CppStringLiteral(bytes) + ", " + std::to_string(bytes.size()) +
           ")";
}

// A length-prefixed string of `capacity` at offset.
std::string_view PString(const std::string& image, size_t offset, size_t capacity) {
    // The length byte is capped at the capacity, so a larger value cannot reach into the next
    // field. The result points into image, which has to outlive it.
    const size_t n = std::min<size_t>(static_cast<unsigned char>(image[offset]), capacity);
    return std::string_view(image).substr(offset + 1, n);
}

// Reads an unsigned little-endian number by starting at its last, most significant byte: the bytes
// 01 02 give 0x02, then 0x0201 = 513. The cast to unsigned char keeps bytes from 0x80 up from
// being sign-extended.
uint64_t GetLE(const std::string& image, size_t offset, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(image[offset + i]);
    return v;
}

// The shortest text that reads back as exactly this double.
std::string DoubleText(double d) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    std::string s(buf, end);
    // A whole number such as 5 comes out as "5" and becomes "5.0", so that the generated literal
    // is a double and not an int.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

void AppendGroups(std::ostream& out, const std::string& groups) {
    out << "const GroupEntry GroupTable[kGroupCount + 1] = {\n";
    // Runs to kGroupCount inclusive: the image has a row 0 as well, and a group's number is its
    // index in the table.
    for (int g = 0; g <= kGroupCount; ++g) {
        const size_t row = static_cast<size_t>(g) * kGroupRowBytes;
        out << "    {MakePString<kGroupNameCapacity>(" << View(PString(groups, row, kGroupNameCapacity))
            << "), MakePString<kGroupNameCapacity>("
            << View(PString(groups, row + kGroupNameCapacity + 1, kGroupNameCapacity)) << ")},\n";
    }
    out << "};\n\n";
}

// PRIORS.BIN has no entry for group 0, so the leading zero stands in for it and image entry g
// becomes array element g + 1. The bound 11 is fixed text while the loops follow kGroupCount; the
// two have to agree.
void AppendPriors(std::ostream& out, const std::string& priors) {
    out << "const int32_t PriorMeggage[11] = {0";
    for (int g = 0; g < kGroupCount; ++g)
        out << ", "
            << static_cast<int32_t>(static_cast<uint32_t>(GetLE(priors, static_cast<size_t>(g) * 4, 4)));
    out << "};\n";
    out << "const double PriorScore[11] = {0.0";
    for (int g = 0; g < kGroupCount; ++g) {
        // The scores start after the whole block of 4-byte numbers, 8 bytes each. The bits are
        // copied into the double, as a conversion would take them for an integer's value.
        const uint64_t bits = GetLE(priors, kGroupCount * 4 + static_cast<size_t>(g) * 8, 8);
        double d;
        std::memcpy(&d, &bits, 8);
        out << ", " << DoubleText(d);
    }
    out << "};\n\n";
}

// The static menus and the places of the texts, from MENUS.BIN.
void AppendMenus(std::ostream& out, const std::string& menus) {
    const auto byte = [&](size_t offset) {
        return static_cast<unsigned>(static_cast<unsigned char>(menus[offset]));
    };
    unsigned reviewsMenu = 0, reviewsItem = 0;
    out << "namespace {\n\n";
    for (unsigned m = 1; m <= kStaticMenuCount; ++m) {
        const size_t at = (m - 1) * kMenuImageMenuBytes;
        const unsigned count = std::min<unsigned>(byte(at + kMenuImageTextBytes), kMenuItemSlots);
        // C++ has no arrays of length zero, so an empty menu gets none; the table below writes
        // nullptr for it, from the same count.
        if (count == 0) continue;
        out << "const StaticMenuItem kMenu" << m << "Items[" << count << "] = {\n";
        for (unsigned i = 0; i < count; ++i) {
            // A menu is its title field, one count byte, then the item slots; an item is its label
            // field followed by a kind byte and an argument byte.
            const size_t item = at + kMenuImageTextBytes + 1 + i * kMenuImageItemBytes;
            const unsigned kind = byte(item + kMenuImageTextBytes),
                           argument = byte(item + kMenuImageTextBytes + 1);
            // Remembers the place of the submenu item with argument 0, both numbers counted from
            // 1. If several match, the last one stands; if none does, ReviewsItem becomes {0, 0}.
            if (kind == kKindSubmenu && argument == 0) {
                reviewsMenu = m;
                reviewsItem = i + 1;
            }
            out << "    {" << View(PString(menus, item, kMenuTextCapacity)) << ", " << kind << ", "
                << argument << "},\n";
        }
        out << "};\n";
    }
    out << "\n} // namespace\n\n";
    out << "const StaticMenu StaticMenus[kStaticMenuCount + 1] = {\n    {std::string_view(), 0, nullptr},\n";
    for (unsigned m = 1; m <= kStaticMenuCount; ++m) {
        const size_t at = (m - 1) * kMenuImageMenuBytes;
        const unsigned count = std::min<unsigned>(byte(at + kMenuImageTextBytes), kMenuItemSlots);
        out << "    {" << View(PString(menus, at, kMenuTextCapacity)) << ", " << count << ", "
            << (count ? "kMenu" + std::to_string(m) + "Items" : std::string("nullptr")) << "},\n";
    }
    out << "};\n";
    out << "const MenuSlot ReviewsItem = {" << reviewsMenu << ", " << reviewsItem << "};\n\n";

    // The places from the lowest id of a text to the highest; an issue without texts has one
    // place, of none.
    unsigned first = kTextIdMax, last = kTextIdMax;
    // Counts down, so the last assignment is the lowest id that has a text; the loop after it
    // counts up and ends with the highest. A store byte of 0 marks an id without a text.
    for (unsigned k = kTextIdCount; k-- > 0;)
        if (byte(kMenuImagePlacesOffset + 2 * k) != 0) first = kTextIdMin + k;
    for (unsigned k = 0; k < kTextIdCount; ++k)
        if (byte(kMenuImagePlacesOffset + 2 * k) != 0) last = kTextIdMin + k;
    // A const at namespace scope has internal linkage by default; extern makes it visible to other
    // source files.
    out << "extern const uint8_t kFirstTextId = " << first << ";\n";
    out << "extern const uint8_t kLastTextId = " << last << ";\n";
    out << "extern const TextPlace kTextPlaces[" << last - first + 1 << "] = {\n";
    for (unsigned id = first; id <= last; ++id) {
        const size_t at = kMenuImagePlacesOffset + 2 * (id - kTextIdMin);
        out << "    {" << byte(at) << ", " << byte(at + 1) << "}, // " << id << "\n";
    }
    out << "};\n\n";
}

// The ticker has no length byte: the whole image is its text.
void AppendTicker(std::ostream& out, const std::string& ticker) {
    out << "const std::string_view TickerText = " << View(ticker) << ";\n";
}

} // namespace

bool GenerateTablesSource(const std::string& dir, std::string& source, std::string& error) {
    std::string groups, priors, menus, ticker;
    // The || chain stops at the first image that fails, so error holds that one's message and
    // source is left as it was.
    if (!ReadImage(dir, "GROUPS.BIN", static_cast<size_t>(kGroupCount + 1) * kGroupRowBytes, groups, error) ||
        !ReadImage(dir, "PRIORS.BIN", kGroupCount * 12, priors, error) ||
        !ReadImage(dir, "MENUS.BIN", kMenuImageSize, menus, error) ||
        !ReadImage(dir, "TICKER.BIN", kTickerBytes, ticker, error))
        return false;
    std::ostringstream out;
    out << "// Generated by diskmag-tool embed-tables from the packed issue images; edit data/issue/ "
           "instead.\n"
           "#include <cstdint>\n"
           "#include <string_view>\n"
           "#include \"core/issuedata.h\"\n"
           "#include \"embedded/textplaces.h\"\n\n";
    AppendGroups(out, groups);
    AppendPriors(out, priors);
    AppendMenus(out, menus);
    AppendTicker(out, ticker);
    source = out.str();
    return true;
}

bool EmbedTables(const std::string& imageDir, const std::string& cppPath, std::string& error) {
    std::string source;
    if (!GenerateTablesSource(imageDir, source, error)) return false;
    // Leave an unchanged file alone, so that the library is not rebuilt for nothing.
    if (!hosttool::WriteFileIfChanged(cppPath, source)) {
        error = cppPath + ": cannot write the file";
        return false;
    }
    return true;
}

} // namespace tool
