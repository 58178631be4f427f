// The static menu tree: the menus 1..8 that do not depend on the issue index, the menus
// 1..6 from its generated table (StaticMenus) and the two sort menus.
#pragma once

// Clears the menu tables, records the heap mark, then allocates and fills menus 1..8.
void BuildMenuTree();
