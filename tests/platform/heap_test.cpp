// The capped heap: granules, first fit, merging, the largest block, mark and release, 203.
#include <gtest/gtest.h>

#include "platform/halt.h"
#include "platform/heap.h"

namespace {

constexpr pc::ErrorLocation kWhere{12, 34};

uint8_t* Get(uint32_t size) {
    return static_cast<uint8_t*>(pc::HeapGet(size, kWhere));
}

int16_t FailureCode(uint32_t size, pc::ErrorLocation* where = nullptr) {
    try {
        pc::HeapGet(size, kWhere);
    } catch (const pc::ProgramExit& e) {
        if (where) *where = e.where;
        return e.code;
    }
    return 0;
}

TEST(Heap, BlocksTakeWholeGranulesUpToTheCap) {
    struct Case {
        uint32_t size, taken;
    };
    for (const Case c : {Case{1, 8}, Case{8, 8}, Case{9, 16}, Case{63, 64}}) {
        pc::HeapReset(1024);
        Get(c.size);
        EXPECT_EQ(pc::HeapMemAvail(), 1024 - c.taken) << c.size;
        EXPECT_EQ(pc::HeapMark(), c.taken) << c.size;
    }
    pc::HeapReset(64);
    Get(64); // exactly the cap fits
    EXPECT_EQ(pc::HeapMaxAvail(), 0u);
}

TEST(Heap, NoBlockOfTheSizeIsRunError203AtTheCaller) {
    pc::HeapReset(64);
    Get(40);
    pc::ErrorLocation where;
    EXPECT_EQ(FailureCode(32, &where), 203);
    EXPECT_EQ(where.segment, 12);
    EXPECT_EQ(where.offset, 34);
    EXPECT_EQ(FailureCode(24), 0); // 24 still fits
}

TEST(Heap, FreedNeighboursMergeAndFirstFitTakesTheLowestHole) {
    pc::HeapReset(64);
    uint8_t* a = Get(16);
    uint8_t* b = Get(16);
    uint8_t* c = Get(16);
    uint8_t* d = Get(16);
    pc::HeapFree(a, 16);
    pc::HeapFree(c, 16);
    EXPECT_EQ(pc::HeapMemAvail(), 32u);
    EXPECT_EQ(pc::HeapMaxAvail(), 16u);
    EXPECT_EQ(FailureCode(24), 203); // 32 bytes free, but in two holes

    EXPECT_EQ(Get(8), a); // the lowest hole first
    pc::HeapFree(a, 8);
    pc::HeapFree(b, 16); // a, b and c become one block
    EXPECT_EQ(pc::HeapMaxAvail(), 48u);
    EXPECT_EQ(Get(48), a);
    pc::HeapFree(d, 16); // the top block: the top comes down
    EXPECT_EQ(pc::HeapMark(), 48u);
}

TEST(Heap, FreeingTheTopBlockAlsoTakesBackTheHoleBelowIt) {
    pc::HeapReset(256);
    Get(8);
    uint8_t* b = Get(8);
    uint8_t* c = Get(8);
    pc::HeapFree(b, 8);
    pc::HeapFree(c, 8);
    EXPECT_EQ(pc::HeapMark(), 8u);
    EXPECT_EQ(pc::HeapMaxAvail(), 248u);
}

TEST(Heap, ReleaseFreesEverythingFromTheMarkAndKeepsOlderHoles) {
    pc::HeapReset(1024);
    uint8_t* a = Get(32);
    Get(32);
    pc::HeapFree(a, 32); // a hole below the mark
    const pc::HeapMarker mark = pc::HeapMark();
    uint8_t* x = Get(100);
    Get(200);
    pc::HeapRelease(mark);
    EXPECT_EQ(pc::HeapMark(), mark);
    EXPECT_EQ(pc::HeapMemAvail(), 1024u - 32u);
    EXPECT_EQ(Get(32), a);  // the old hole survived
    EXPECT_EQ(Get(100), x); // the released space is taken from the mark again
}

TEST(Heap, GivingBackSomethingNotTakenIsAnInvalidPointerOperation) {
    pc::HeapReset(256);
    uint8_t* a = Get(16);
    Get(16);
    pc::HeapFree(a, 16);
    int local = 0;
    auto code = [](void* p, uint32_t size) -> int {
        try {
            pc::HeapFree(p, size);
        } catch (const pc::ProgramExit& e) {
            return e.code;
        }
        return 0;
    };
    EXPECT_EQ(code(a, 16), 204);     // already free
    EXPECT_EQ(code(&local, 8), 204); // not in the heap
    EXPECT_EQ(code(a + 4, 8), 204);  // not a block start
}

} // namespace
