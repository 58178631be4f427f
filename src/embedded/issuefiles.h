// Writing the issue files from the embedded data at start-up.
#pragma once

#include "embedded/blobs.h"

// The blobs the issue files are decoded from: the index, and the text file's two parts, bytes
// 0..63,999 and 64,000 onward. A part that holds nothing (a text file of 64,000 bytes or less
// has an empty second part) has the decoded size 0.
struct IssueFileBlobs {
    const EmbeddedBlob& index;
    const EmbeddedBlob& text1;
    const EmbeddedBlob& text2;
};

// Writes the issue's index (kIssueIndexName) and its text file (kIssueTextName, the two text
// parts one after the other) into the current directory, one heap buffer at a time: each blob
// is decoded into a buffer of its decoded size and written in one block, and a blob of decoded
// size 0 is neither decoded nor written. Any failure ends the program.
void ExtractIssueFiles(const IssueFileBlobs& blobs);
// The same from the program's own blobs (IssueIndexBlob, IssueTextBlob1, IssueTextBlob2).
void ExtractIssueFiles();
