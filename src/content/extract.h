// Saving the review on show as a plain text file in the current directory.
#pragma once
#include <string>
#include <string_view>

// The host name of a review's file: the first 8 bytes of title, each space, double quote, '&',
// ',', '.', ':', ';' and each byte that could lead out of the current directory or that the host
// does not take in a name ('/', '\\', control bytes, 127) replaced by '_', then ".REV". Bytes
// above 127 are written as the UTF-8 form of their code page 437 character.
std::string ReviewFileName(std::string_view title);

// Writes lines 1..lineCount of the viewer's buffer without codes, each ended by CR LF, to the
// review's file (an existing one is overwritten), then gives the two-tone signal.
void ExtractReview();
