// The static menu tree: the menus 1..8 that do not depend on the issue index.
#pragma once

// Clears the menu tables, records the heap mark, then allocates and fills menus 1..8.
void BuildMenuTree();
