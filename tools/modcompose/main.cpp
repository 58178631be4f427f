// dm-modcompose: makes the magazine's music module from its text score, synthesizing every
// sample itself, and refuses to leave a file the player's module check would not pass.
//
//   dm-modcompose [--info] SCORE OUT.MUS
//
// A fault in the score is reported as "SCORE:LINE: why"; any failure exits with status 1 and
// leaves no output file behind.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "modwriter.h"
#include "platform/modformat.h"
#include "score.h"

namespace {

const char* ProblemText(pc::ModProblem p) {
    switch (p) {
    case pc::ModProblem::Ok:
        return "ok";
    case pc::ModProblem::TooShort:
        return "shorter than the header";
    case pc::ModProblem::NotFourChannel:
        return "not a four-channel tag";
    case pc::ModProblem::BadSongLength:
        return "bad song length";
    case pc::ModProblem::BadOrder:
        return "an order names a pattern beyond the tag's";
    case pc::ModProblem::BadSample:
        return "a sample's finetune, volume or loop does not fit";
    case pc::ModProblem::LengthMismatch:
        return "shorter than its header, patterns and samples";
    }
    return "unknown fault";
}

bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int Run(const std::string& scorePath, const std::string& outPath, bool info) {
    std::string text;
    if (!ReadFile(scorePath, text)) {
        std::cerr << scorePath << ": cannot be read\n";
        return 1;
    }
    const modcompose::Score score = modcompose::ParseScore(text, scorePath);
    const modcompose::Module module = modcompose::BuildModule(score);
    if (module.bytes.size() > modcompose::kMaxModuleBytes) {
        std::cerr << outPath << ": the module would be " << module.bytes.size() << " bytes, above the "
                  << modcompose::kMaxModuleBytes << " the player has room for\n";
        return 1;
    }
    {
        std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(module.bytes.data()),
                  static_cast<std::streamsize>(module.bytes.size()));
        if (!out) {
            std::cerr << outPath << ": cannot be written\n";
            std::remove(outPath.c_str());
            return 1;
        }
    }
    // What the player will get is what is on disk: read it back and check that.
    std::string written;
    const bool readBack = ReadFile(outPath, written);
    const pc::ModProblem problem =
        readBack ? pc::CheckModule(reinterpret_cast<const uint8_t*>(written.data()), written.size())
                 : pc::ModProblem::TooShort;
    if (problem != pc::ModProblem::Ok) {
        std::cerr << outPath << ": the module fails the player's check: " << ProblemText(problem) << "\n";
        std::remove(outPath.c_str());
        return 1;
    }
    // The player takes bytes after the samples; the generator writes none.
    if (written.size() != pc::ModLayoutSize(reinterpret_cast<const uint8_t*>(written.data()))) {
        std::cerr << outPath << ": the module holds bytes after its last sample\n";
        std::remove(outPath.c_str());
        return 1;
    }
    if (info) {
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(1);
        line << outPath << ": " << module.bytes.size() << " bytes, " << score.order.size() << " orders, "
             << module.patterns << " patterns, " << score.instruments.size() << " samples, " << module.seconds
             << " s\n";
        std::cout << line.str();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool info = false;
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "--info") {
        info = true;
        first = 2;
    }
    if (argc - first != 2) {
        std::cerr << "usage: dm-modcompose [--info] SCORE OUT.MUS\n";
        return 2;
    }
    try {
        return Run(argv[first], argv[first + 1], info);
    } catch (const modcompose::ScoreError& e) {
        std::cerr << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "dm-modcompose: " << e.what() << "\n";
    }
    std::remove(argv[first + 1]);
    return 1;
}
