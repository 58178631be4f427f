// A fresh machine and menu tree in an empty temporary directory, with helpers that write an
// issue index of made-up records there.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../support/test_machine.h"
#include "content/releases.h"
#include "core/menumodel.h"
#include "core/shared.h"
#include "menus/menu.h"
#include "menus/state.h"
#include "platform/halt.h"
#include "platform/headless/headless.h"
#include "platform/heap.h"
#include "stats/tally.h"

using testing_support::ExitCodeOf;

class IssueDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::StartIdleMachine();
        ResetProgramState();
        BuildMenuTree();
        scratch.emplace("issue");
        dir = scratch->Path();
    }
    void TearDown() override {
        pc::SetExitHook(nullptr);
        scratch.reset();
    }

    static ReleaseRecord Release(const std::string& title, uint8_t group, uint8_t gameType = 1) {
        ReleaseRecord r{};
        r.title.Assign(title);
        r.group = group;
        r.gameType = gameType;
        return r;
    }

    // Writes the records to "REZUDURU.IDX", followed by `tail` further bytes.
    static void WriteIndex(const std::vector<ReleaseRecord>& records, size_t tail = 0) {
        FILE* f = std::fopen("REZUDURU.IDX", "wb");
        ASSERT_NE(f, nullptr);
        if (!records.empty()) std::fwrite(records.data(), sizeof(ReleaseRecord), records.size(), f);
        for (size_t i = 0; i < tail; ++i)
            std::fputc(0x41, f);
        std::fclose(f);
    }

    std::optional<testing_support::CurrentScratchDirectory> scratch;
    std::filesystem::path dir;
};

// What a menu lists: label, kind and argument of items 1..itemCount.
struct ListedItem {
    std::string label;
    uint8_t kind;
    uint8_t argument;
    bool operator==(const ListedItem&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const ListedItem& i) {
    return os << "{\"" << i.label << "\", " << int(i.kind) << ", " << int(i.argument) << "}";
}
inline std::vector<ListedItem> Listed(uint8_t menu) {
    std::vector<ListedItem> items;
    for (uint8_t i = 1; i <= MenuState[menu].itemCount; ++i) {
        const MenuItem* p = MenuTable[menu][i];
        items.push_back({std::string(p->label.View()), p->kind, p->argument});
    }
    return items;
}
