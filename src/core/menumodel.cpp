/*
 * Keeps menu items in heap blocks reached through a pointer table, with a parallel flag table
 * recording which slots already have one. Filling a slot goes through allocation, which reuses the
 * slot's block, while lookup only reads the pointer.
 */
#include "core/menumodel.h"
#include "platform/halt.h"
#include "platform/heap.h"

MenuItem* MenuTable[kMenuCount + 1][kMenuItemSlots + 1];
uint8_t MenuAllocated[kMenuCount + 1][kMenuItemSlots + 1];
MenuRecord MenuState[kMenuCount + 1];
uint8_t CurrentMenu = kMenuMusic;
uint8_t MenuDepth = 0;

const uint8_t ReviewsMenuBySort[3] = {0, kMenuByGroup, kMenuByGameType};

void ClearMenuTables() {
    for (auto& row : MenuTable)
        for (auto& p : row)
            p = nullptr;
    for (auto& r : MenuState)
        r = MenuRecord{{}, 0, 0, 255};
    // Flags must fall together with the pointers: a flag left at 1 would make AllocateMenuItem
    // skip the heap and write through a null pointer.
    for (auto& row : MenuAllocated)
        for (auto& f : row)
            f = 0;
}

void ResetMenus() {
    ClearMenuTables();
    CurrentMenu = kMenuMusic;
    MenuDepth = 0;
}

MenuItem* AllocateMenuItem(uint8_t menu, uint8_t item) {
    if (MenuAllocated[menu][item] == 0) {
        MenuTable[menu][item] = static_cast<MenuItem*>(pc::HeapGet(sizeof(MenuItem), PC_HERE));
        MenuAllocated[menu][item] = 1;
    }
    MenuItem* p = MenuTable[menu][item];
    p->label.Clear();
    p->kind = 0;
    p->argument = 0;
    return p;
}

MenuItem* FillItem(uint8_t menu, uint8_t item, std::string_view label, uint8_t kind, uint8_t argument) {
    MenuItem* p = AllocateMenuItem(menu, item);
    p->label.Assign(label);
    p->kind = kind;
    p->argument = argument;
    return p;
}

MenuItem* MenuItemAt(uint8_t menu, uint8_t item) {
    // Unlike AllocateMenuItem, which indexes unchecked, this accepts any numbers.
    if (menu == 0 || menu > kMenuCount || item == 0 || item > kMenuItemSlots) return nullptr;
    return MenuTable[menu][item];
}
