// Writes the C++ source that carries the packed issue tables into the program.
#pragma once
#include <string>

namespace tool {

// Reads GROUPS.BIN, PRIORS.BIN, MENUS.BIN and TICKER.BIN from imageDir and writes cppPath, which
// defines what core/issuedata.h and embedded/textplaces.h declare. False with a message on failure.
bool EmbedTables(const std::string& imageDir, const std::string& cppPath, std::string& error);

// The C++ text of the tables (EmbedTables without the files); exposed for tests.
bool GenerateTablesSource(const std::string& imageDir, std::string& source, std::string& error);

} // namespace tool
