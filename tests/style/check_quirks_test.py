#!/usr/bin/env python3
"""The quirks check on small trees: each fault is reported with its file and line, a clean tree passes."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_quirks.py")

QUIRKS = """# Faithful quirks

Each entry begins with its id, `**[an-id]**`; this line and the example are no entries.

## Kept on purpose
- **[down-tab-no-skip]** Down and Tab take the next area;
  Up skips gaps.
- **[linear-memory]** Video memory is linear. (no single site: every drawing routine
  addresses it so)
- **[index-in-tables]** The index never leaves the tables (no single site: each case below):
  - **[group-above-10]** a group above 10 is group 0;

## Extensions of ours
- **[tool-table]** The tool writes the table.
"""

CLEAN = {
    "docs/quirks.md": QUIRKS,
    "src/menus/list.cpp": (
        "int Move(int s) {\n"
        "    // The next area, item or not: quirk(down-tab-no-skip).\n"
        "    return s + 1;\n"
        "}\n"),
    "src/content/releases.cpp": "/* Filed as 0:\n   quirk(group-above-10) */\nint Group(int g) { return g > 10 ? 0 : g; }\n",
    "tools/tool/table.cpp": "int Table() { return 1; } // quirk(tool-table)\n",
    "src/core/notes.txt": "quirk(not-in-a-source-file) is not read\n",
}

CASES = [
    ("an id without a site",
     {"src/menus/list.cpp": "int Move(int s) { return s + 1; }\n"},
     "docs/quirks.md:6: [down-tab-no-skip] has no quirk(down-tab-no-skip) site"),
    ("a site only in a string is no site",
     {"src/menus/list.cpp": 'const char* k = "// quirk(down-tab-no-skip)";\n'},
     "docs/quirks.md:6: [down-tab-no-skip] has no quirk(down-tab-no-skip) site"),
    ("a site that names no entry",
     {"src/screen/text.cpp": "int a;\n\n// The writer: quirk(writer-glyph).\nint b;\n"},
     "src/screen/text.cpp:3: quirk(writer-glyph) names no entry of docs/quirks.md"),
    ("a site in a block comment that names no entry",
     {"src/content/releases.cpp": "/* Filed as 0:\n   quirk(group-above-11) */\n"},
     "src/content/releases.cpp:2: quirk(group-above-11) names no entry"),
    ("a duplicate id",
     {"docs/quirks.md": QUIRKS + "- **[tool-table]** Again.\n"},
     "docs/quirks.md:15: id [tool-table] is given twice (first at docs/quirks.md:14)"),
    ("an entry without an id",
     {"docs/quirks.md": QUIRKS.replace("- **[tool-table]** The tool", "- The tool")},
     "docs/quirks.md:14: entry without an id: The tool writes the table."),
    ("a nested entry without an id",
     {"docs/quirks.md": QUIRKS.replace("  - **[group-above-10]** a group", "  - a group")},
     "docs/quirks.md:11: entry without an id: a group above 10"),
    ("an id of the wrong form",
     {"docs/quirks.md": QUIRKS.replace("[tool-table]", "[Tool_Table]")},
     "docs/quirks.md:14: id [Tool_Table] is not lower-case letters, digits and hyphens"),
    ("a mark of no single site on an entry that has one",
     {"src/app/main.cpp": "// quirk(linear-memory)\nint main() {}\n"},
     "docs/quirks.md:8: [linear-memory] says it has no single site, but src/app/main.cpp:1 marks it"),
]


def run(files):
    with tempfile.TemporaryDirectory() as top:
        for rel, text in files.items():
            path = os.path.join(top, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return subprocess.run([sys.executable, CHECK, top], capture_output=True, text=True)


class CheckQuirks(unittest.TestCase):
    def test_clean_tree_passes(self):
        result = run(CLEAN)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn("5 entries", result.stdout)

    def test_each_fault_is_reported(self):
        for name, change, expected in CASES:
            with self.subTest(name):
                result = run({**CLEAN, **change})
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(expected, result.stdout)

    def test_every_fault_of_a_tree_is_reported(self):
        # The entry that lost its id leaves its site naming no entry as well.
        broken = {**CLEAN, "docs/quirks.md": QUIRKS.replace("- **[tool-table]** The tool", "- The tool"),
                  "src/screen/text.cpp": "// quirk(writer-glyph)\n"}
        result = run(broken)
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertEqual(sorted(result.stdout.strip().splitlines()), [
            "docs/quirks.md:14: entry without an id: The tool writes the table.",
            "src/screen/text.cpp:1: quirk(writer-glyph) names no entry of docs/quirks.md",
            "tools/tool/table.cpp:1: quirk(tool-table) names no entry of docs/quirks.md",
        ])

    def test_missing_quirks_file_fails(self):
        result = run({"src/menus/list.cpp": "int a;\n"})
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn("docs/quirks.md: missing", result.stdout)


if __name__ == "__main__":
    unittest.main()
