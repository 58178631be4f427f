#!/usr/bin/env python3
"""The layering check on small trees: each breach is reported, a clean tree passes."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

CLEAN = {
    "src/platform/display.h": "#pragma once\n",
    "src/platform/sdl/window.cpp": '#include <SDL.h>\n#include "platform/display.h"\n',
    "src/platform/headless/headless.h": "#pragma once\n",
    "src/core/shared.h": '#include "platform/display.h"\n',
    "src/screen/video.h": '#include "core/shared.h"\n',
    "src/stats/tally.h": '#include "core/shared.h"\n',
    "src/menus/list.cpp": '#include "menus/list.h"\n#include "stats/tally.h"\n#include <vector>\n',
    "src/menus/list.h": "#pragma once\n",
    "src/app/main.cpp": '#include "platform/headless/headless.h"\n#include "menus/list.h"\n',
    "src/core/CMakeLists.txt": "add_library(dm_core STATIC shared.cpp)\ntarget_link_libraries(dm_core PUBLIC dm_platform_api)\n",
    "src/platform/CMakeLists.txt": "add_library(dm_platform_api INTERFACE)\n",
    "src/menus/CMakeLists.txt": "add_library(dm_menus STATIC list.cpp)\ntarget_link_libraries(dm_menus PUBLIC dm_core)\n",
}

CASES = [
    ("an include from the layer above", {"src/core/shared.h": '#include "screen/video.h"\n'},
     "core includes screen/video.h, from the layer above it"),
    ("an include from a peer", {"src/stats/tally.h": '#include "music/player.h"\n', "src/music/player.h": ""},
     "stats includes music/player.h, from a peer layer"),
    ("a backend header outside app", {"src/screen/video.h": '#include "platform/headless/headless.h"\n'},
     "screen includes the backend header platform/headless/headless.h"),
    ("SDL outside its backend", {"src/platform/display.h": "#include <SDL.h>\n"},
     "includes <SDL.h> outside src/platform/sdl"),
    ("the page's backend outside app", {"src/frame/end.cpp": '#include "platform/web/web.h"\n', "src/platform/web/web.h": ""},
     "frame includes the backend header platform/web/web.h"),
    ("one backend using another", {"src/platform/web/web.cpp": '#include "platform/sdl/window.h"\n', "src/platform/sdl/window.h": ""},
     "platform/web includes the backend header platform/sdl/window.h"),
    ("emscripten above the platform", {"src/screen/video.h": "#include <emscripten.h>\n"},
     "includes <emscripten.h> outside src/platform"),
    ("a cycle inside a folder", {"src/menus/list.h": '#include "menus/tree.h"\n', "src/menus/tree.h": '#include "menus/list.h"\n'},
     "include cycle: "),
    ("a library linking upward",
     {"src/core/CMakeLists.txt": "add_library(dm_core STATIC shared.cpp)\ntarget_link_libraries(dm_core PUBLIC dm_menus)\n"},
     "dm_core (core) links dm_menus (menus), not below it"),
    ("a folder with no layer", {"src/gadgets/thing.h": "#pragma once\n"}, "folder gadgets has no place"),
    ("one file name in two folders", {"src/core/tally.h": "#pragma once\n"},
     "base name tally in more than one folder: core/tally.h, stats/tally.h"),
    ("a header and a source of one base name in two folders",
     {"src/screen/list.cpp": '#include "screen/video.h"\n'},
     "base name list in more than one folder: menus/list.cpp, menus/list.h, screen/list.cpp"),
    ("one base name in a backend and its machine core",
     {"src/platform/headless/display.cpp": '#include "platform/display.h"\n'},
     "base name display in more than one folder: platform/display.h, platform/headless/display.cpp"),
]


def run(files):
    with tempfile.TemporaryDirectory() as top:
        for rel, text in files.items():
            path = os.path.join(top, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return subprocess.run([sys.executable, CHECK, top], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def test_clean_tree_passes(self):
        result = run(CLEAN)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_breach_is_reported(self):
        for name, change, expected in CASES:
            with self.subTest(name):
                result = run({**CLEAN, **change})
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(expected, result.stdout)


if __name__ == "__main__":
    unittest.main()
