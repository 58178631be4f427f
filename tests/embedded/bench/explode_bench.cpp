// The issue's blobs: our stream sizes next to deflate level 9 (gzip -9 without its header), then
// the decoding speed of Explode next to zlib's inflate on the same bytes, with their ratio; then
// the same with the streams decoded to their size, as an archive's members are.
//   explode_bench [--sizes-only] [benchmark options]
// Steadier figures: --benchmark_repetitions=9 (the comparison then uses the medians).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "embedded/explode.h"
#include "implode.h"
#include "samples.h"

namespace {

using samples::Bytes;

// Holds one input with both of its compressed forms, so the two decoders are timed on the same
// plain bytes.
struct Blob {
    std::string name;
    uint16_t flags;
    Bytes plain;
    Bytes imploded; // flag word, then the stream
    Bytes deflated; // raw deflate, level 9
};

Bytes Deflate9(const Bytes& in) {
    z_stream z{};
    // The negative window bits ask zlib for raw deflate with a 32 KB window: no header or checksum
    // adds to the size, and BM_Inflate must pass -15 too.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    // With room for deflateBound's worst case, a single deflate call with Z_FINISH can complete
    // the stream; the resize below then cuts the buffer to the bytes written.
    Bytes out(deflateBound(&z, static_cast<uLong>(in.size())) + 64);
    z.next_in = const_cast<uint8_t*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Bit 1 of the flag word selects the large window and bit 2 the literal tree, so 6 turns both on
// and 0 neither.
Bytes Implode(const Bytes& in, uint16_t flags) {
    implode::Options o;
    o.largeWindow = flags & 2;
    o.literalTree = flags & 4;
    return implode::ImplodeBlob(in.data(), in.size(), o);
}

// Builds and compresses the list once, on the first call. The registered benchmarks keep pointers
// to its elements, so the vector must not grow or shrink afterwards.
std::vector<Blob>& Blobs() {
    static std::vector<Blob> blobs = [] {
        std::vector<Blob> list;
        // Paired by position with the blobs IssueBlobs returns: a sixth blob there would need a
        // sixth entry here.
        const uint16_t flags[] = {0x0006, 0x0000, 0x0000, 0x0000, 0x0000};
        auto issue = samples::IssueBlobs(DM_ISSUE_DIR, DM_ISSUE_IMAGES_DIR);
        for (size_t i = 0; i < issue.size(); ++i)
            list.push_back({issue[i].name, flags[i], issue[i].bytes, {}, {}});
        list.push_back({"English-like text, 76000 bytes", 6, samples::EnglishText(76000, 1), {}, {}});
        list.push_back({"review prose of the issue", 6, samples::IssueProse(DM_ISSUE_DIR, 76000), {}, {}});
        list.push_back({"drawn 320x200 picture", 6, samples::Picture(320, 200, 1), {}, {}});
        list.push_back({"dithered 320x200 picture", 6, samples::DitheredPicture(320, 200, 1), {}, {}});
        list.push_back({"36 fixed records", 6, samples::Records(36, 1), {}, {}});
        for (Blob& b : list) {
            b.imploded = Implode(b.plain, b.flags);
            b.deflated = Deflate9(b.plain);
        }
        return list;
    }();
    return blobs;
}

void PrintSizes() {
    std::printf("%-32s %7s %7s | %-27s | stream bytes for flag words 0, 2, 4, 6 (/ gzip -9)\n", "blob",
                "bytes", "gzip -9", "flag word: stream, ratio");
    for (const Blob& b : Blobs()) {
        const double gz = static_cast<double>(b.deflated.size());
        // The 2 bytes of the flag word are left out, as the deflate figure has no header either. A
        // ratio below 1 means our stream is the smaller one.
        std::printf("%-32s %7zu %7zu | 0x%04X: %6zu  %.3f x gzip |", b.name.c_str(), b.plain.size(),
                    b.deflated.size(), b.flags, b.imploded.size() - 2,
                    static_cast<double>(b.imploded.size() - 2) / gz);
        for (uint16_t f : {0, 2, 4, 6}) {
            // The blob's own flag word reuses the stream already made; the other three are
            // compressed here just for their size.
            const size_t n = f == b.flags ? b.imploded.size() - 2 : Implode(b.plain, f).size() - 2;
            std::printf(" %6zu %.3f", n, static_cast<double>(n) / gz);
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

// `end`: the blobs' own end test, or decoding to the size as a ZIP member is decoded.
void BM_Explode(benchmark::State& state, const Blob* b, ExplodeEnd end) {
    Bytes out(b->plain.size());
    uint32_t produced = 0;
    // Explode takes the stream length as 16 bits, so a blob's stream must stay within 65535 bytes.
    const uint16_t length = static_cast<uint16_t>(b->imploded.size() - 2);
    // One untimed decode proves the round trip before anything is measured.
    if (Explode(b->imploded.data() + 2, out.data(), length, static_cast<uint32_t>(out.size()), &produced,
                end) != ExplodeResult::Ok ||
        out != b->plain) {
        // Returning here skips SetBytesProcessed, so the run carries no bytes_per_second and the
        // closing tables leave this blob out.
        state.SkipWithError("Explode does not give the input back");
        return;
    }
    for (auto _ : state) {
        Explode(b->imploded.data() + 2, out.data(), length, static_cast<uint32_t>(out.size()), &produced,
                end);
        // Together with ClobberMemory this makes the output count as used, so the compiler can't
        // drop the decoding as dead work.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Counts plain bytes, not compressed ones; BM_Inflate does the same, which makes the two rates
    // comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b->plain.size()));
}

// The inflate state is allocated once, outside the timed loop, so each iteration pays for a reset
// but not for the setup.
void BM_Inflate(benchmark::State& state, const Blob* b) {
    Bytes out(b->plain.size());
    z_stream z{};
    inflateInit2(&z, -15);
    auto once = [&] {
        // The previous pass left the state at the end of its stream; without the reset the next
        // inflate call would decode nothing.
        inflateReset(&z);
        z.next_in = const_cast<uint8_t*>(b->deflated.data());
        z.avail_in = static_cast<uInt>(b->deflated.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        return inflate(&z, Z_FINISH);
    };
    if (once() != Z_STREAM_END || out != b->plain) {
        state.SkipWithError("inflate does not give the input back");
        inflateEnd(&z);
        return;
    }
    for (auto _ : state) {
        once();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    inflateEnd(&z);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b->plain.size()));
}

// Keeps each run's output rate for the comparison printed at the end.
class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            auto it = r.counters.find("bytes_per_second");
            if (it == r.counters.end()) continue;
            // One run, or the median of repetitions (--benchmark_repetitions=N).
            if (r.run_type == Run::RT_Iteration && !median.count(r.run_name.function_name))
                rate[r.run_name.function_name] = it->second;
            // Single repetitions overwrite one another until the median arrives. It then replaces
            // their rate and marks the name, so that no later single run can displace it.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                rate[r.run_name.function_name] = it->second;
                median.insert(r.run_name.function_name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Plain bytes per second, keyed by the registered name; main looks rates up by the same prefix
    // and blob name, so the two spellings must match.
    std::map<std::string, double> rate;
    std::set<std::string> median;
};

} // namespace

int main(int argc, char** argv) {
    bool sizesOnly = false;
    std::vector<char*> args;
    // Starts at 0 to keep the program name, which benchmark::Initialize expects as the first
    // argument.
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sizes-only") == 0)
            sizesOnly = true;
        else
            args.push_back(argv[i]);
    }
    PrintSizes();
    if (sizesOnly) return 0;
    for (const Blob& b : Blobs()) {
        benchmark::RegisterBenchmark(("Explode/" + b.name).c_str(), BM_Explode, &b, ExplodeEnd::LastByte);
        benchmark::RegisterBenchmark(("ExplodeToSize/" + b.name).c_str(), BM_Explode, &b,
                                     ExplodeEnd::Capacity);
        benchmark::RegisterBenchmark(("Inflate/" + b.name).c_str(), BM_Inflate, &b);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-32s %12s %12s %8s\n", "blob", "Explode MB/s", "inflate MB/s", "ratio");
    double logSum = 0;
    int n = 0;
    for (const Blob& b : Blobs()) {
        auto e = reporter.rate.find("Explode/" + b.name), z = reporter.rate.find("Inflate/" + b.name);
        // A blob has no rate if a benchmark filter left it out or its round trip failed.
        if (e == reporter.rate.end() || z == reporter.rate.end()) continue;
        const double ratio = e->second / z->second;
        std::printf("%-32s %12.1f %12.1f %7.2fx\n", b.name.c_str(), e->second / 1e6, z->second / 1e6, ratio);
        // Summing logarithms gives the geometric mean, in which opposite ratios cancel: 2 and 0.5
        // average to 1, where the arithmetic mean would say 1.25.
        logSum += std::log(ratio);
        ++n;
    }
    if (n) std::printf("%-32s %12s %12s %7.2fx (geometric mean)\n", "all", "", "", std::exp(logSum / n));
    // The same streams decoded to their size, as an archive's members are.
    std::printf("\n%-32s %12s %12s %8s\n", "blob, decoded to its size", "Explode MB/s", "inflate MB/s",
                "ratio");
    for (const Blob& b : Blobs()) {
        // There is just one inflate measurement per blob, so both tables divide by the same rate.
        auto e = reporter.rate.find("ExplodeToSize/" + b.name), z = reporter.rate.find("Inflate/" + b.name);
        if (e == reporter.rate.end() || z == reporter.rate.end()) continue;
        std::printf("%-32s %12.1f %12.1f %7.2fx\n", b.name.c_str(), e->second / 1e6, z->second / 1e6,
                    e->second / z->second);
    }
    benchmark::Shutdown();
    return 0;
}
