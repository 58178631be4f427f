#!/usr/bin/env python3
"""Keeps the default issue's names in the issue.

The issue's identity is written once, in data/issue/issue.txt, and everything else takes it from
there through the build. So the names that identify the default issue, its code "VOK93-10", its
title "VOK 93-10" and its index "REZUDURU" (any case), appear only where the issue itself is: in
its folder data/issue/ (issue.txt and the issue's own content), in the documents (*.md and
docs/), in the tests (which check the default issue), and in build trees (generated files).
Reports every other file and line that holds one, or whose path does, and exits 1 if there is any.

usage: check_issue_names.py SOURCE_DIR
"""
import os
import re
import sys

NAMES = re.compile(rb"VOK93-10|VOK 93-10|REZUDURU", re.I)
ALLOWED_FOLDERS = ("data/issue/", "docs/", "tests/")
ALLOWED_SUFFIXES = (".md",)
# Not sources: the repository's own records and build trees (/build*/ and /run/, as .gitignore
# has them, and any folder holding a CMakeCache.txt).
SKIPPED_TOP = re.compile(r"^(\.git|build[^/]*|run)$")


def allowed(rel, top):
    # Another issue's content (data/NAME/ with an issue.txt) may speak of this one, as a later issue's
    # articles do; its issue.txt names that issue, never this one.
    parts = rel.split("/")
    if (len(parts) > 2 and parts[0] == "data" and parts[2:] != ["issue.txt"]
            and os.path.isfile(os.path.join(top, "data", parts[1], "issue.txt"))):
        return True
    return rel.startswith(ALLOWED_FOLDERS) or rel.endswith(ALLOWED_SUFFIXES)


def files_of(top):
    for root, dirs, files in os.walk(top):
        rel_root = os.path.relpath(root, top).replace(os.sep, "/")
        if rel_root == ".":
            dirs[:] = [d for d in dirs if not SKIPPED_TOP.match(d)]
            rel_root = ""
        else:
            rel_root += "/"
        dirs[:] = sorted(d for d in dirs if not os.path.exists(os.path.join(root, d, "CMakeCache.txt")))
        for name in sorted(files):
            yield os.path.join(root, name), rel_root + name


def check(top):
    problems = []
    for full, rel in files_of(top):
        if allowed(rel, top):
            continue
        m = NAMES.search(rel.encode())
        if m:
            problems.append(f"{rel}: the file's name holds the issue's name {m.group(0).decode()!r}")
        if os.path.islink(full) or not os.path.isfile(full):
            continue
        with open(full, "rb") as f:
            data = f.read()
        for m in NAMES.finditer(data):
            line = data.count(b"\n", 0, m.start()) + 1
            problems.append(
                f"{rel}:{line}: the issue's name {m.group(0).decode()!r}: it is written once, in "
                f"data/issue/issue.txt; take it from the build (the generated names) or say "
                f"\"the issue's text file\", \"the archive\"")
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    problems = check(argv[1])
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} place(s) name the issue outside data/issue/, the documents and the tests")
        return 1
    print("issue names: only in data/issue/, the documents and the tests")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
