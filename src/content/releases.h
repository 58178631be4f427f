// Reading the issue index, and the release menus built from it.
#pragma once
#include "core/record.h"
#include "core/shared.h"
#include <cstdint>
#include <string>

// The group and game type a record is filed under: numbers beyond the tables are "Other" (0).
uint8_t RecordGroup(const ReleaseRecord& r);
uint8_t RecordGameType(const ReleaseRecord& r);

// Reads record n of the index into RecordBuffer (open, seek, read, close). A record beyond the
// end of the file is a read error (100).
void ReadRecord(uint8_t n);

// Rebuilds the release submenus 9..27 and the group tallies from the index, sorted by group
// (sortType 1) or by game type (2), and points the "Reviews" item (ReviewsItem) at the
// sort menu of that sort.
void BuildReleaseMenus(uint8_t sortType);

// The label of a release item: the screen-shot marker (character 7, or a space), then the title.
std::string ReleaseLabel(const ReleaseRecord& r);
