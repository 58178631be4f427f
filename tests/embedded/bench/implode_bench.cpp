// The compressor's pace against deflate level 9 (gzip -9 without its header) on the same bytes,
// timed in the same run, on two sets:
//  - members: every input the compressor's tests wrap as members (the round trips, the ZIP
//    cross-check, the ratio goals and the issue's blobs), each with all four flag words;
//  - issue: the parts the build implodes, each with the build's flag word (the index 0x0006,
//    the two parts of the text file and the advertisements' pixels 0x0000).
// Each trial times a whole set once with each compressor; the ratio is deflate's time over
// ours (above 1 we are faster). Every stream is decoded by Explode before timing.
//   implode_bench [--trials=N] [--set=members|issue] [--list]   (--list: each stream's size)
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "embedded/explode.h"
#include "implode.h"
#include "samples.h"

namespace {

using samples::Bytes;

struct Item {
    std::string name;
    uint16_t flags;
    Bytes plain;
};

implode::Options OptionsFor(uint16_t flags) {
    implode::Options o;
    o.largeWindow = flags & 2;
    o.literalTree = flags & 4;
    return o;
}

size_t Deflate9(const Bytes& in, Bytes& out) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    out.resize(deflateBound(&z, static_cast<uLong>(in.size())) + 64);
    z.next_in = const_cast<uint8_t*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    const size_t n = z.total_out;
    deflateEnd(&z);
    return n;
}

std::vector<Item> Members() {
    std::vector<samples::Named> inputs = samples::RoundTripInputs();
    for (auto& in : samples::ZipMemberInputs())
        inputs.push_back({"zip: " + in.name, std::move(in.bytes)});
    // The inputs of the ratio test.
    inputs.push_back({"ratio: text", samples::EnglishText(76000, 1)});
    inputs.push_back({"ratio: picture", samples::Picture(320, 200, 1)});
    inputs.push_back({"ratio: dithered", samples::DitheredPicture(320, 200, 1)});
    inputs.push_back({"ratio: records", samples::Records(36, 1)});
    for (auto& b : samples::IssueBlobs(DM_ISSUE_DIR, DM_ISSUE_IMAGES_DIR))
        inputs.push_back(std::move(b));
    std::vector<Item> items;
    for (const auto& [name, bytes] : inputs)
        for (uint16_t flags : {0, 2, 4, 6})
            if (!bytes.empty()) items.push_back({name, flags, bytes});
    return items;
}

std::vector<Item> IssueParts() {
    std::vector<Item> items;
    Bytes index, text, ad;
    if (samples::ReadFile(DM_ISSUE_IMAGES_DIR "/REZUDURU.IDX", index))
        items.push_back({"index", 0x0006, index});
    if (samples::ReadFile(DM_ISSUE_IMAGES_DIR "/REZUDURU.TXT", text)) {
        const auto split = static_cast<ptrdiff_t>(std::min<size_t>(text.size(), 64000));
        items.push_back({"text part 1", 0x0000, Bytes(text.begin(), text.begin() + split)});
        if (text.size() > 64000)
            items.push_back({"text part 2", 0x0000, Bytes(text.begin() + split, text.end())});
    }
    for (const char* n : {"1", "2"})
        if (samples::ReadFile(std::string(DM_ISSUE_BLOBS_DIR) + "/AD" + n + ".BIN", ad))
            items.push_back({std::string("advertisement ") + n, 0x0000, ad});
    return items;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Sizes, and a check that Explode gives every input back; false if one does not.
bool Report(const char* set, const std::vector<Item>& items, bool list) {
    size_t plain = 0, imploded = 0, deflated = 0;
    bool ok = true;
    Bytes z;
    for (const Item& it : items) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto stream = implode::Implode(it.plain.data(), it.plain.size(), OptionsFor(it.flags));
        const auto t1 = std::chrono::steady_clock::now();
        Deflate9(it.plain, z);
        const auto t2 = std::chrono::steady_clock::now();
        std::vector<uint8_t> blob(2 + stream.size());
        blob[0] = static_cast<uint8_t>(it.flags);
        std::copy(stream.begin(), stream.end(), blob.begin() + 2);
        Bytes out(it.plain.size());
        uint32_t produced = 0;
        const bool back = stream.size() <= 65535 &&
                          Explode(blob.data() + 2, out.data(), static_cast<uint16_t>(stream.size()),
                                  static_cast<uint32_t>(out.size()), &produced) == ExplodeResult::Ok &&
                          produced == it.plain.size() && out == it.plain;
        if (!back) {
            std::printf("%s, flag word 0x%04X: Explode does not give the input back\n", it.name.c_str(),
                        it.flags);
            ok = false;
        }
        if (list)
            std::printf("  %-36s 0x%04X %6zu bytes: %6zu  %8.2f ms, deflate %6.2f ms\n", it.name.c_str(),
                        it.flags, it.plain.size(), stream.size(), 1e3 * Seconds(t1 - t0),
                        1e3 * Seconds(t2 - t1));
        plain += it.plain.size();
        imploded += stream.size();
        deflated += Deflate9(it.plain, z);
    }
    std::printf("%-8s %4zu items, %8zu bytes: imploded %7zu stream bytes (%.4f x gzip -9), gzip -9 %7zu\n",
                set, items.size(), plain, imploded,
                static_cast<double>(imploded) / static_cast<double>(deflated), deflated);
    return ok;
}

// One trial: the set once through each compressor; deflate's time over ours.
double Trial(const std::vector<Item>& items, double& oursSeconds, double& zlibSeconds) {
    size_t sink = 0;
    Bytes z;
    const auto t0 = std::chrono::steady_clock::now();
    for (const Item& it : items)
        sink += Deflate9(it.plain, z);
    const auto t1 = std::chrono::steady_clock::now();
    for (const Item& it : items)
        sink += implode::Implode(it.plain.data(), it.plain.size(), OptionsFor(it.flags)).size();
    const auto t2 = std::chrono::steady_clock::now();
    if (sink == 0) std::printf("(nothing compressed)\n");
    zlibSeconds = Seconds(t1 - t0);
    oursSeconds = Seconds(t2 - t1);
    return zlibSeconds / oursSeconds;
}

} // namespace

int main(int argc, char** argv) {
    int trials = 5;
    std::string only;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--trials=", 9) == 0)
            trials = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strcmp(argv[i], "--list") == 0)
            list = true;
        else if (std::strncmp(argv[i], "--set=", 6) == 0)
            only = argv[i] + 6;
        else {
            std::fprintf(stderr, "usage: implode_bench [--trials=N] [--set=members|issue] [--list]\n");
            return 2;
        }
    }
    const struct {
        const char* name;
        std::vector<Item> items;
    } sets[] = {{"members", Members()}, {"issue", IssueParts()}};
    bool ok = true;
    for (const auto& s : sets) {
        if (!only.empty() && only != s.name) continue;
        if (s.items.empty()) {
            std::printf("%s: no inputs found\n", s.name);
            ok = false;
            continue;
        }
        ok = Report(s.name, s.items, list) && ok;
        std::vector<double> ratios;
        for (int t = 0; t < trials; ++t) {
            double ours = 0, zlib = 0;
            ratios.push_back(Trial(s.items, ours, zlib));
            std::printf("  trial %d: implode %.3f s, deflate %.4f s, ratio %.4fx\n", t + 1, ours, zlib,
                        ratios.back());
        }
        std::sort(ratios.begin(), ratios.end());
        std::printf("%-8s pace against gzip -9: median %.4fx [%.4f-%.4f] over %d trials\n", s.name,
                    ratios[ratios.size() / 2], ratios.front(), ratios.back(), trials);
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}
