#include "images.h"
#include "core/record.h"
#include "encode.h"
#include "hostfiles.h"
#include "platform/cp437.h"
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tool {
namespace {

void PutLE(Bytes& out, size_t offset, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A length-prefixed string of capacity `capacity` at offset; unused bytes stay zero.
void PutString(Bytes& out, size_t offset, const std::string& s, size_t capacity) {
    const size_t n = std::min(s.size(), capacity); // the checks keep every value within capacity
    out[offset] = static_cast<char>(n);
    std::memcpy(&out[offset + 1], s.data(), n);
}

Bytes Store(const Issue& issue, const int* ids, size_t count) {
    Bytes store;
    for (size_t i = 0; i < count; ++i) {
        const Text& t = issue.texts[ids[i] - kFirstTextId];
        const size_t entry = t.bytes.size() + 2;
        store += static_cast<char>(entry & 0xFF);
        store += static_cast<char>(entry >> 8);
        store += t.bytes;
    }
    return store;
}

std::string Thousands(long long v) {
    std::string digits = std::to_string(v < 0 ? -v : v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

// The visible form of a code page 437 string, inline codes removed, for the console.
std::string Plain(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b == kColourCode || b == kFontCode) {
            ++i;
            continue;
        }
        pc::AppendUtf8(out, pc::kCp437ToUnicode[b]);
    }
    return out;
}

std::string Pad(std::string s, size_t width) {
    // width in characters of UTF-8 text
    size_t chars = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++chars;
    if (chars < width) s.append(width - chars, ' ');
    return s;
}

} // namespace

Bytes EncodeRecord(const Release& r, int32_t textStart) {
    // The program's own record layout, filled field by field; unused string bytes stay zero.
    ReleaseRecord rec{};
    rec.textStart = textStart;
    rec.firstShot = r.firstShot;
    rec.shotCount = r.shotCount;
    rec.title.Assign(r.title);
    rec.fileName.Assign(r.fileName);
    rec.diskCount = r.diskCount;
    rec.groupText.Assign(r.groupText);
    rec.distributor.Assign(r.distributor);
    rec.releaseDate.Assign(r.releaseDate);
    rec.installedSize = r.installedSize;
    rec.zipSize = r.zipSize;
    rec.gameTypeText.Assign(r.gameTypeText);
    rec.soundSupport.Assign(r.soundSupport);
    rec.videoSupport.Assign(r.videoSupport);
    rec.gameType = r.gameType;
    rec.group = r.group;
    rec.textLineCount = static_cast<uint8_t>(r.lines.size());
    rec.installNote1.Assign(r.installNote1);
    rec.installNote2.Assign(r.installNote2);
    rec.reviewTime.Assign(r.reviewTime);
    rec.docs.Assign(r.docs);
    rec.cheats.Assign(r.cheats);
    rec.reviewer.Assign(r.reviewer);
    rec.playability = r.playability;
    rec.graphics = r.graphics;
    rec.originality = r.originality;
    rec.soundScore = r.soundScore;
    rec.bonus = r.bonus;
    rec.penalty = r.penalty;
    return Bytes(reinterpret_cast<const char*>(&rec), sizeof rec);
}

std::vector<Image> BuildTableImages(const Issue& issue) {
    std::vector<Image> images;
    Bytes groups(static_cast<size_t>(kGroupCount + 1) * kGroupRowBytes, '\0');
    for (int g = 0; g <= kGroupCount; ++g) {
        const size_t row = static_cast<size_t>(g) * kGroupRowBytes;
        PutString(groups, row, issue.groups[g].code, kGroupNameCapacity);
        PutString(groups, row + kGroupNameCapacity + 1, issue.groups[g].displayName, kGroupNameCapacity);
    }
    images.push_back({"GROUPS.BIN", groups});

    Bytes priors(kGroupCount * 12, '\0');
    for (int g = 1; g <= kGroupCount; ++g) {
        PutLE(priors, static_cast<size_t>(g - 1) * 4, static_cast<uint32_t>(issue.groups[g].priorMeggage), 4);
        uint64_t bits;
        std::memcpy(&bits, &issue.groups[g].priorScore, 8);
        PutLE(priors, kGroupCount * 4 + static_cast<size_t>(g - 1) * 8, bits, 8);
    }
    images.push_back({"PRIORS.BIN", priors});

    Bytes labels(static_cast<size_t>(kLabelCount) * (kLabelBytes + 1), '\0');
    for (int i = 0; i < kLabelCount; ++i)
        PutString(labels, static_cast<size_t>(i) * (kLabelBytes + 1), issue.labels[i], kLabelBytes);
    images.push_back({"LABELS.BIN", labels});

    images.push_back({"TICKER.BIN", issue.ticker});
    return images;
}

std::vector<Image> BuildAllImages(const Issue& issue) {
    Bytes index, text;
    int32_t textStart = 0;
    for (const Release& r : issue.releases) {
        index += EncodeRecord(r, textStart);
        for (const std::string& line : r.lines) {
            Bytes fixed(kFixedLineBytes, '\0');
            std::memcpy(fixed.data(), line.data(), std::min<size_t>(line.size(), kFixedLineBytes));
            text += fixed;
        }
        textStart += static_cast<int32_t>(r.lines.size());
    }
    std::vector<Image> images = {
        {"REZUDURU.IDX", index},
        {"REZUDURU.TXT", text},
        {"TEXTS1.BIN", Store(issue, kFirstStore, std::size(kFirstStore))},
        {"TEXTS2.BIN", Store(issue, kSecondStore, std::size(kSecondStore))},
    };
    for (Image& i : BuildTableImages(issue))
        images.push_back(std::move(i));
    return images;
}

bool WriteImages(const std::string& dir, const std::vector<Image>& images, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = dir + ": cannot create the folder: " + ec.message();
        return false;
    }
    for (const Image& image : images) {
        const std::string path = dir + "/" + image.name;
        // An unchanged image keeps its time stamp, so that what is made from it is not made again.
        if (!hosttool::WriteFileIfChanged(path, image.bytes)) {
            error = path + ": cannot write the file";
            return false;
        }
    }
    return true;
}

void PrintInventory(std::ostream& out, const Issue& issue, const std::vector<Image>& images,
                    bool tablesOnly) {
    char buf[256];
    out << "Images:\n";
    for (const Image& i : images) {
        std::snprintf(buf, sizeof buf, "  %-13s %7zu bytes", i.name.c_str(), i.bytes.size());
        out << buf;
        if (i.name == "REZUDURU.IDX") out << "  (" << issue.releases.size() << " records)";
        if (i.name == "REZUDURU.TXT") out << "  (" << i.bytes.size() / kFixedLineBytes << " lines)";
        if (i.name == "TEXTS1.BIN") out << "  (texts 200 202 201 204 205 203)";
        if (i.name == "TEXTS2.BIN") out << "  (texts 210 208 206 211 209 207 212)";
        out << '\n';
    }
    if (tablesOnly) return;

    out << "Texts:                                     bytes  entry  CRs  widest\n";
    for (const Text& t : issue.texts) {
        const std::string name = std::filesystem::path(t.source).filename().string();
        std::snprintf(buf, sizeof buf, "  %d  %-34s %5zu  %5zu  %3d  %3d\n", t.id, name.c_str(),
                      t.bytes.size(), t.bytes.size() + 2, t.carriageReturns, t.widestLine);
        out << buf;
    }

    size_t longest = 0, totalLines = 0;
    const Release* longestRelease = nullptr;
    for (const Release& r : issue.releases) {
        totalLines += r.lines.size();
        if (!longestRelease || r.lines.size() > longest) {
            longest = r.lines.size();
            longestRelease = &r;
        }
    }
    out << "Releases: " << issue.releases.size() << " records, " << totalLines << " review lines";
    if (longestRelease)
        out << ", longest " << longest << " ("
            << std::filesystem::path(longestRelease->source).filename().string() << ")";
    out << '\n';

    out << "Records per group:        this issue                   cumulative\n"
           "                          rel.   zip bytes     score   meggage        score\n";
    for (int g = 1; g <= kGroupCount + 1; ++g) {
        const int group = g <= kGroupCount ? g : 0; // "Other" last, as in the group menu
        int count = 0;
        long long bytes = 0;
        double score = 0;
        for (const Release& r : issue.releases)
            if (r.group == group) {
                ++count;
                bytes += r.zipSize;
                score += ReleaseScore(r);
            }
        const Group& row = issue.groups[group];
        if (group == 0) {
            std::snprintf(buf, sizeof buf, "   0 %-21s %3d\n", "Other (no tally)", count);
        } else {
            std::snprintf(buf, sizeof buf, "  %2d %s %3d %13s %9.1f %13s %8.1f\n", group,
                          Pad(Plain(row.displayName), 21).c_str(), count, Thousands(bytes).c_str(), score,
                          Thousands(bytes + row.priorMeggage).c_str(), score + row.priorScore);
        }
        out << buf;
    }
    out << "Records per game type:\n";
    for (int t = 1; t <= kGameTypeCount + 1; ++t) {
        const int type = t <= kGameTypeCount ? t : 0;
        int count = 0;
        for (const Release& r : issue.releases)
            if (r.gameType == type) ++count;
        std::snprintf(buf, sizeof buf, "  %2d %-18s %3d\n", type, std::string(kGameTypeNames[type]).c_str(),
                      count);
        out << buf;
    }
}

} // namespace tool
