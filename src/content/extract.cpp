#include "content/extract.h"

#include "core/codes.h"
#include "core/shared.h"
#include "core/viewerlines.h"
#include "platform/cp437.h"
#include "platform/dosfile.h"
#include "platform/halt.h"
#include "platform/timing.h"

namespace {

constexpr size_t kBaseNameLength = 8;

// The bytes of a title that a saved review's name does not keep: quirk(saved-name-in-directory).
bool Replaced(uint8_t c) {
    switch (c) {
    case ' ':
    case '"':
    case '&':
    case ',':
    case '.':
    case ':':
    case ';':
    case '/':
    case '\\':
    case 127:
        return true;
    default:
        return c < 32;
    }
}

// The signal that the file is written: 1000 Hz, a pause, 500 Hz, 100 ms each, with 200 ms of
// quiet before and after.
void Signal() {
    pc::Delay(200);
    pc::SpeakerOn(1000);
    pc::Delay(100);
    pc::SpeakerOff();
    pc::Delay(100);
    pc::SpeakerOn(500);
    pc::Delay(100);
    pc::SpeakerOff();
    pc::Delay(200);
}

} // namespace

std::string ReviewFileName(std::string_view title) {
    std::string name;
    for (size_t i = 0; i < title.size() && i < kBaseNameLength; ++i) {
        const auto c = static_cast<uint8_t>(title[i]);
        // Bytes above 127 as their code page 437 characters: quirk(saved-name-in-directory).
        if (Replaced(c))
            name += '_';
        else if (c >= 128)
            pc::AppendUtf8(name, pc::kCp437ToUnicode[c]);
        else
            name += static_cast<char>(c);
    }
    return name + ".REV";
}

void ExtractReview() {
    const std::string name = ReviewFileName(FieldText(RecordBuffer.title));
    pc::DosFile file;
    PC_CHECK(pc::FileCreate(name.c_str(), file));
    for (unsigned i = 1; i <= ViewerLines.lineCount; ++i) {
        const std::string line = WithoutCodes(ViewerLines.line[i].View()) + "\r\n";
        PC_CHECK(pc::FileWrite(file, line.data(), static_cast<uint32_t>(line.size())));
    }
    PC_CHECK(pc::FileClose(file));
    Signal();
}
