// The blob commands of the issue tool: a blob is the 16-bit flag word, little-endian, followed by
// the imploded stream.
#pragma once

namespace tool {

// diskmag-tool implode [--large-window] [--literal-tree] IN OUT; args are those after "implode".
int ImplodeCommand(int argc, char** argv);

// diskmag-tool explode [--to-size] IN OUT SIZE: decodes the blob IN into a destination of SIZE
// bytes and writes them to OUT. Without the option the decoder stops at its end test (the last
// stream byte loaded), as the program decodes its own blobs; with it, when SIZE bytes are out.
// Fewer than SIZE bytes, or a damaged blob, is one line on standard error, exit code 1 and no OUT.
int ExplodeCommand(int argc, char** argv);

} // namespace tool
