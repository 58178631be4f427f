/*
 * Holds each group's running totals and resets them to zero.
 */
#include "core/grouptally.h"

GroupTallyEntry GroupTally[kGroupCount + 1];

void ClearGroupTally() {
    for (auto& e : GroupTally)
        e = GroupTallyEntry{0, 0, 0.0};
}
