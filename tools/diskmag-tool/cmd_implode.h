// The blob commands of the issue tool: a blob is the 16-bit flag word, little-endian, followed by
// the imploded stream.
#pragma once

namespace tool {

// diskmag-tool implode [--large-window] [--literal-tree] IN OUT; args are those after "implode".
int ImplodeCommand(int argc, char** argv);

// diskmag-tool explode IN OUT SIZE: decodes the blob IN into a destination of SIZE bytes and
// writes what it produced to OUT; a damaged blob is one line on standard error and exit code 1.
int ExplodeCommand(int argc, char** argv);

} // namespace tool
