#!/usr/bin/env python3
"""The issue-name check on small trees: each place outside the issue is reported with its file and
line, the places where the names belong pass."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_issue_names.py")

CLEAN = {
    "data/issue/issue.txt": "code: VOK93-10\nindex: REZUDURU\ntitle: VOK 93-10\n",
    "data/issue/texts/200-notes.txt": "Keep VOK93-10.DAT next to the magazine.\n",
    "data/issue/shots/README.md": "the archive VOK93-10.DAT\n",
    "README.md": "issue VOK 93-10\n",
    "docs/man/diskmag.6.in": ".B REZUDURU.IDX\n",
    "tests/e2e/e2e_test.cpp": 'std::ofstream(dir / "REZUDURU.IDX");\n',
    "build/generated/issue_identity.cpp": 'const char kIssueIndexName[] = "REZUDURU.IDX";\n',
    "build-web/site/issue.js": "title: 'VOK 93-10 - diskmag'\n",
    "elsewhere/tree/CMakeCache.txt": "DM_ISSUE=x\n",
    "elsewhere/tree/run/VOK93-10.DAT": "GIF87a",
    "src/shots/shots.h": "// The screen-shot archive (kArchiveFileName) and its viewer.\n",
    "src/issue/notes.txt": "VOK93 and 10 and REZU DURU apart\n",
    "data/issue-93-11/issue.txt": "code: VOK93-11\nindex: REZU9311\n",
    "data/issue-93-11/texts/200-notes.txt": "Last month's VOK 93-10 sold out.\n",
}

CASES = [
    ("a name in a source's comment", "src/content/review.h", "// Reads\n// lines of \"REZUDURU.TXT\"\n",
     "src/content/review.h:2:"),
    ("the title in the page", "src/platform/web/site/index.html", "<title>VOK 93-10 - diskmag</title>\n",
     "src/platform/web/site/index.html:1:"),
    ("the code in a build script", "data/shots/CMakeLists.txt", "set(A ${DIR}/VOK93-10.DAT)\n",
     "data/shots/CMakeLists.txt:1:"),
    ("another case", "scripts/build-web", "#!/bin/sh\n\ncp run/vok93-10.mus site/\n", "scripts/build-web:3:"),
    ("the magazine's data beside the issue", "data/textmode/closing.txt", "{8}V VOK 93-10\n",
     "data/textmode/closing.txt:1:"),
    ("a file named after the issue", "data/run/REZUDURU.IDX", "\n", "data/run/REZUDURU.IDX: the file's name"),
    ("a folder that only looks like the issue's", "data/issue-copy/issue.txt", "code: VOK93-10\n",
     "data/issue-copy/issue.txt:1:"),
    ("another issue's source beside no issue.txt", "data/notes/texts/200-notes.txt", "VOK 93-10\n",
     "data/notes/texts/200-notes.txt:1:"),
]


def run(tree):
    with tempfile.TemporaryDirectory() as top:
        for rel, text in tree.items():
            path = os.path.join(top, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, top], capture_output=True, text=True)
        return done.returncode, done.stdout


class IssueNamesCheck(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, out = run(CLEAN)
        self.assertEqual(code, 0, out)

    def test_each_place_outside_the_issue_is_reported(self):
        for name, rel, text, expected in CASES:
            with self.subTest(name):
                code, out = run(dict(CLEAN, **{rel: text}))
                self.assertEqual(code, 1, out)
                lines = [l for l in out.splitlines() if not l.startswith(tuple("0123456789"))]
                self.assertEqual(len(lines), 1, out)
                self.assertTrue(lines[0].startswith(expected), out)


if __name__ == "__main__":
    unittest.main()
