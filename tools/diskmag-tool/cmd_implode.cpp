#include "cmd_implode.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "embedded/explode.h"
#include "hostfiles.h"
#include "implode.h"

namespace tool {
namespace {

constexpr size_t kMaxBytes = 65535; // the stream length and the decoder's output count are 16 bits

bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes) {
    std::string content;
    errno = 0;
    if (!hosttool::ReadWholeFile(path, content)) {
        std::cerr << path << ": cannot read: " << std::strerror(errno ? errno : EIO) << '\n';
        return false;
    }
    bytes.assign(content.begin(), content.end());
    return true;
}

bool WriteAll(const std::string& path, const uint8_t* bytes, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    if (out) out.close();
    if (!out) {
        std::cerr << path << ": cannot write: " << std::strerror(errno) << '\n';
        return false;
    }
    return true;
}

const char* Describe(ExplodeResult r) {
    switch (r) {
    case ExplodeResult::BadTree:
        return "a tree description does not form a code";
    case ExplodeResult::EmptyLink:
        return "the data reaches a code that no symbol owns";
    case ExplodeResult::Overflow:
        return "the stream decodes to more bytes than the destination holds";
    case ExplodeResult::Exhausted:
        return "the stream's bits run out before SIZE bytes";
    case ExplodeResult::Ok:
        break;
    }
    return "no failure";
}

} // namespace

int ImplodeCommand(int argc, char** argv) {
    implode::Options options;
    std::vector<std::string> files;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--large-window")
            options.largeWindow = true;
        else if (a == "--literal-tree")
            options.literalTree = true;
        else if (a.size() > 1 && a[0] == '-') {
            std::cerr << "implode: unknown option " << a << '\n';
            return 2;
        } else
            files.push_back(a);
    }
    if (files.size() != 2) {
        std::cerr << "usage: diskmag-tool implode [--large-window] [--literal-tree] IN OUT\n";
        return 2;
    }
    std::vector<uint8_t> input;
    if (!ReadAll(files[0], input)) return 1;
    if (input.empty()) {
        std::cerr << files[0] << ": empty; a stream always decodes to at least one byte\n";
        return 1;
    }
    if (input.size() > kMaxBytes) {
        std::cerr << files[0] << ": " << input.size() << " bytes; a blob decodes to at most " << kMaxBytes
                  << '\n';
        return 1;
    }
    const std::vector<uint8_t> stream = implode::Implode(input.data(), input.size(), options);
    if (stream.size() > kMaxBytes) {
        std::cerr << files[0] << ": the stream takes " << stream.size()
                  << " bytes; its length must fit 16 bits (" << kMaxBytes << ")\n";
        return 1;
    }
    const uint16_t flags = implode::FlagWord(options);
    std::vector<uint8_t> blob(stream.size() + 2);
    blob[0] = static_cast<uint8_t>(flags);
    blob[1] = static_cast<uint8_t>(flags >> 8);
    std::memcpy(blob.data() + 2, stream.data(), stream.size());
    if (!WriteAll(files[1], blob.data(), blob.size())) return 1;
    char flagText[8];
    std::snprintf(flagText, sizeof flagText, "0x%04X", flags);
    std::cout << files[0] << ": " << input.size() << " bytes, " << stream.size()
              << " stream bytes, flag word " << flagText << '\n';
    return 0;
}

int ExplodeCommand(int argc, char** argv) {
    ExplodeEnd end = ExplodeEnd::LastByte;
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--to-size")
            end = ExplodeEnd::Capacity;
        else if (a.size() > 1 && a[0] == '-') {
            std::cerr << "explode: unknown option " << a << '\n';
            return 2;
        } else
            args.push_back(a);
    }
    if (args.size() != 3) {
        std::cerr << "usage: diskmag-tool explode [--to-size] IN OUT SIZE\n";
        return 2;
    }
    const std::string in = args[0], out = args[1], sizeText = args[2];
    char* endOfNumber = nullptr;
    errno = 0;
    const unsigned long size = std::strtoul(sizeText.c_str(), &endOfNumber, 10);
    if (sizeText.empty() || *endOfNumber != '\0' || errno != 0 || size > kMaxBytes || sizeText[0] == '-') {
        std::cerr << "explode: SIZE must be a number of bytes from 0 to " << kMaxBytes << ", not \""
                  << sizeText << "\"\n";
        return 2;
    }
    std::vector<uint8_t> blob;
    if (!ReadAll(in, blob)) return 1;
    if (blob.size() < 3) {
        std::cerr << in << ": " << blob.size()
                  << " bytes; a blob is a flag word and at least one stream byte\n";
        return 1;
    }
    if (blob.size() - 2 > kMaxBytes) {
        std::cerr << in << ": a stream of " << blob.size() - 2 << " bytes; its length must fit 16 bits\n";
        return 1;
    }
    std::vector<uint8_t> destination(size);
    uint32_t produced = 0;
    const ExplodeResult r =
        Explode(blob.data() + 2, destination.data(), static_cast<uint16_t>(blob.size() - 2),
                static_cast<uint32_t>(size), &produced, end);
    if (r != ExplodeResult::Ok) {
        std::cerr << in << ": damaged stream: " << Describe(r) << " (after " << produced << " of " << size
                  << " bytes)\n";
        return 1;
    }
    // The end test stops after the symbol during which the last byte is loaded; a stream whose
    // compressor put its last symbol wholly into that byte's spare bits comes out short here.
    if (produced < size) {
        std::cerr << in << ": the stream ends after " << produced << " of " << size
                  << " bytes (the decoder's end test stopped it at the last stream byte; --to-size decodes "
                     "the rest of that byte's bits)\n";
        return 1;
    }
    if (!WriteAll(out, destination.data(), produced)) return 1;
    std::cout << in << ": " << produced << " bytes decoded"
              << (end == ExplodeEnd::Capacity ? " (to SIZE)" : " (to the end test)") << '\n';
    return 0;
}

} // namespace tool
