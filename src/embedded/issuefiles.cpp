#include "embedded/issuefiles.h"

#include "embedded/blobs.h"
#include "embedded/issuefilenames.h"
#include "platform/dosfile.h"
#include "platform/halt.h"
#include "platform/heap.h"

namespace {

// Decodes a blob into a buffer of its own size and writes it to the file in one block; an
// empty one adds nothing.
void WriteBlob(pc::DosFile& file, const EmbeddedBlob& blob) {
    const uint16_t size = DecodedSize(blob);
    if (size == 0) return;
    auto* buffer = static_cast<uint8_t*>(pc::HeapGet(size, PC_HERE));
    DecodeInto(blob, buffer);
    PC_CHECK(pc::FileWrite(file, buffer, size));
    pc::HeapFree(buffer, size);
}

} // namespace

void ExtractIssueFiles(const IssueFileBlobs& blobs) {
    pc::DosFile index;
    PC_CHECK(pc::FileCreate(kIssueIndexName, index));
    WriteBlob(index, blobs.index);
    PC_CHECK(pc::FileClose(index));

    pc::DosFile text;
    PC_CHECK(pc::FileCreate(kIssueTextName, text));
    WriteBlob(text, blobs.text1);
    WriteBlob(text, blobs.text2);
    PC_CHECK(pc::FileClose(text));
}

void ExtractIssueFiles() {
    ExtractIssueFiles({IssueIndexBlob, IssueTextBlob1, IssueTextBlob2});
}
