// Writing the issue files from the embedded data at start-up.
#pragma once

// Writes "REZUDURU.IDX" (the index) and "REZUDURU.TXT" (the two text parts one after the
// other) into the current directory, one heap buffer at a time. Any failure ends the program.
void ExtractIssueFiles();
