// diskmag-tool pages DIR [ID]: a review or a text of the issue as the viewer breaks it into
// pages, each page's lines as the reader sees them.
#pragma once

namespace tool {

// argv holds DIR and, optionally, ID: a release file's number (the NN of releases/NN-name.txt)
// or a text id 200..212. Without ID, every review and every text. 0 when shown, 1 when the
// sources have errors or there is no such release file or text, 2 for bad usage.
int PagesCommand(int argc, char** argv);

} // namespace tool
