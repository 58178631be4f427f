#include "images.h"
#include "core/record.h"
#include "encode.h"
#include "platform/cp437.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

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

// Store s (1 or 2): the entries of its texts in their order.
Bytes Store(const Issue& issue, int s) {
    Bytes store;
    for (const int id : issue.stores[s - 1]) {
        const Text& t = issue.texts[id - kTextIdMin];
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

    Bytes menus(kMenuImageSize, '\0');
    for (int m = 1; m <= kStaticMenuCount; ++m) {
        const Menu& menu = issue.menus[m];
        const size_t at = static_cast<size_t>(m - 1) * kMenuImageMenuBytes;
        PutString(menus, at, menu.title, kMenuTextCapacity);
        // The checks keep a menu within its slots.
        const size_t count = std::min<size_t>(menu.items.size(), kMenuItemSlots);
        menus[at + kMenuImageTextBytes] = static_cast<char>(count);
        for (size_t i = 0; i < count; ++i) {
            const size_t item = at + kMenuImageTextBytes + 1 + i * kMenuImageItemBytes;
            PutString(menus, item, menu.items[i].label, kMenuTextCapacity);
            menus[item + kMenuImageTextBytes] = static_cast<char>(menu.items[i].kind);
            menus[item + kMenuImageTextBytes + 1] = static_cast<char>(menu.items[i].argument);
        }
    }
    for (unsigned k = 0; k < kTextIdCount; ++k) {
        const TextPlace place = PlaceOf(issue, static_cast<int>(kTextIdMin + k));
        menus[kMenuImagePlacesOffset + 2 * k] = static_cast<char>(place.store);
        menus[kMenuImagePlacesOffset + 2 * k + 1] = static_cast<char>(place.position);
    }
    images.push_back({"MENUS.BIN", menus});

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
        {IndexFileName(issue.identity), index},
        {TextFileName(issue.identity), text},
        {"TEXTS1.BIN", Store(issue, 1)},
        {"TEXTS2.BIN", Store(issue, 2)},
    };
    for (Image& i : BuildTableImages(issue))
        images.push_back(std::move(i));
    return images;
}

namespace {

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISCHR(mode)) return "a character device";
    return "not a regular file";
}

// The bytes of the regular file at path, a link there not followed; false when there is none
// or it cannot be read.
bool ReadRegular(const std::string& path, std::string& bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bytes.clear();
    char buffer[65536];
    while (ok) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return ok;
}

// Writes all of bytes, synced to the disk, and closes fd; false with errno's value in error.
bool WriteAndClose(int fd, std::string_view bytes, int& error) {
    error = 0;
    for (size_t done = 0; done < bytes.size() && !error;) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) done += static_cast<size_t>(n);
    }
    // A file system that cannot sync (EINVAL) has nothing to lose by it.
    if (!error && fsync(fd) != 0 && errno != EINVAL) error = errno;
    if (close(fd) != 0 && !error && errno != EINTR) error = errno;
    return error == 0;
}

// A new file beside the image's name in dir, hidden and of a name no other file has: created
// with O_EXCL and O_NOFOLLOW, so never an existing file or the target of a link.
int CreateTemporary(const std::string& dir, const std::string& name, std::string& path, int& error) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = dir + "/." + name + "." + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".new";
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        error = errno;
        if (error != EEXIST) break;
    }
    path.clear();
    return -1;
}

struct Pending {
    const Image* image;
    std::string path; // its name in the folder
    std::string temp; // the new file while it is not in place; empty when there is none
};

std::string NamesOf(const std::vector<Pending>& pending, size_t from, size_t to) {
    std::string names;
    for (size_t i = from; i < to; ++i)
        names += (i == from ? "" : i + 1 == to ? " and " : ", ") + pending[i].image->name;
    return names;
}

void RemoveTemporaries(std::vector<Pending>& pending) {
    for (Pending& p : pending)
        if (!p.temp.empty()) {
            unlink(p.temp.c_str());
            p.temp.clear();
        }
}

} // namespace

WriteOutcome WriteImages(const std::string& dirArg, const std::vector<Image>& images, Diagnostics& diags) {
    fs::path out(dirArg);
    if (!out.has_filename() && out.has_parent_path()) out = out.parent_path(); // "out/"
    const std::string dir = out.string();

    // The folders that a failed pack removes again: those it made.
    std::vector<fs::path> made;
    for (fs::path p = out; !p.empty(); p = p.parent_path()) {
        std::error_code ec;
        if (fs::symlink_status(p, ec).type() != fs::file_type::not_found) break;
        made.push_back(p);
        if (p == p.parent_path()) break;
    }
    const auto removeMade = [&] {
        for (const fs::path& p : made) {
            std::error_code ec;
            fs::remove(p, ec); // an empty folder only
        }
    };
    std::error_code ec;
    fs::create_directories(out, ec);
    if (!ec && !fs::is_directory(out, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        diags.Error({dir}, "cannot create the folder: " + ec.message());
        removeMade();
        return WriteOutcome::NothingWritten;
    }

    // What is at each image's name now: nothing, a regular file or a link is replaced; anything
    // else is refused before a byte is written.
    std::vector<Pending> pending;
    bool refused = false;
    for (const Image& image : images) {
        const std::string path = dir + "/" + image.name;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) {
            const int error = errno;
            if (error == ENOENT) {
                pending.push_back({&image, path, {}});
            } else {
                diags.Error({path}, "cannot examine the image's name: " + ErrnoText(error));
                refused = true;
            }
            continue;
        }
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            diags.Error({path}, "this is " + KindOf(st.st_mode) +
                                    ", not a regular file: the pack writes its images as regular files and "
                                    "replaces nothing else; move it out of the way");
            refused = true;
            continue;
        }
        // An unchanged image keeps its time stamp, so that what is made from it is not made again.
        std::string old;
        if (S_ISREG(st.st_mode) && ReadRegular(path, old) && old == image.bytes) continue;
        pending.push_back({&image, path, {}});
    }
    if (refused) {
        removeMade();
        return WriteOutcome::NothingWritten;
    }

    // Every new image complete in a file of its own, or none.
    for (Pending& p : pending) {
        int error = 0;
        const int fd = CreateTemporary(dir, p.image->name, p.temp, error);
        if (fd < 0 || !WriteAndClose(fd, p.image->bytes, error)) {
            diags.Error({p.path},
                        "cannot write the new image: " + ErrnoText(error) + "; " + dir + " is as it was");
            RemoveTemporaries(pending);
            removeMade();
            return WriteOutcome::NothingWritten;
        }
    }

    // Then each into place. A rename that fails now leaves some images new and some old: said so.
    for (size_t i = 0; i < pending.size(); ++i) {
        if (rename(pending[i].temp.c_str(), pending[i].path.c_str()) == 0) {
            pending[i].temp.clear();
            continue;
        }
        const int error = errno;
        std::string message = "cannot put the new image in place: " + ErrnoText(error) + "; ";
        if (i == 0)
            message += "no image was replaced, " + dir + " is as it was";
        else
            message += dir + " now holds the new " + NamesOf(pending, 0, i) + " but still the old " +
                       NamesOf(pending, i, pending.size()) +
                       "; they do not belong together until a pack completes";
        diags.Error({pending[i].path}, message);
        RemoveTemporaries(pending);
        return i == 0 ? WriteOutcome::NothingWritten : WriteOutcome::PartlyWritten;
    }
    // The renames themselves made durable, as far as the folder can be synced.
    if (!pending.empty()) {
        const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            fsync(fd);
            close(fd);
        }
    }
    return WriteOutcome::Written;
}

void PrintInventory(std::ostream& out, const Issue& issue, const std::vector<Image>& images,
                    bool tablesOnly) {
    char buf[256];
    out << "Images:\n";
    for (const Image& i : images) {
        std::snprintf(buf, sizeof buf, "  %-13s %7zu bytes", i.name.c_str(), i.bytes.size());
        out << buf;
        if (i.name == IndexFileName(issue.identity)) out << "  (" << issue.releases.size() << " records)";
        if (i.name == TextFileName(issue.identity))
            out << "  (" << i.bytes.size() / kFixedLineBytes << " lines)";
        for (int s = 1; s <= kTextStoreCount; ++s)
            if (i.name == "TEXTS" + std::to_string(s) + ".BIN") {
                out << "  (texts";
                for (const int id : issue.stores[s - 1])
                    out << ' ' << id;
                out << ')';
            }
        out << '\n';
    }
    if (tablesOnly) return;

    out << "Texts:                                     bytes  entry  CRs  widest\n";
    for (const Text& t : issue.texts) {
        if (!t.id) continue;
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
