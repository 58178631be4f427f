#!/usr/bin/env python3
"""Keeps docs/quirks.md and the code's quirk(id) comments in step.

Every entry of docs/quirks.md (a bullet under one of its sections, nested ones included) begins
with its id, `**[some-id]**`. Every id has a site: a comment in a C or C++ file of src/ or tools/
that says quirk(some-id), or the entry says "(no single site: ...)" instead. Reports, with
file:line, an entry without an id, an id of the wrong form, an id given twice, an id with no site,
an entry marked as having no single site that has one all the same, and a quirk(...) comment that
names no entry. Exits 1 if there is any.

usage: check_quirks.py SOURCE_DIR
"""
import os
import re
import sys

QUIRKS = "docs/quirks.md"
CODE_FOLDERS = ("src", "tools")
CODE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")

BULLET = re.compile(r"^(\s*)- (.*)$")
ENTRY_ID = re.compile(r"^\*\*\[([^\]]*)\]\*\*")
GOOD_ID = re.compile(r"^[a-z0-9]+(?:-[a-z0-9]+)*$")
NO_SITE = "(no single site:"
SITE = re.compile(r"\bquirk\(([^)]*)\)")


def read_entries(path, problems):
    """The entries of the quirks file: (id or None, line, text), in order."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    entries = []
    in_section = False
    current = None
    for number, line in enumerate(lines, 1):
        if line.startswith("#"):
            in_section = line.startswith("## ")
            current = None
            continue
        if not in_section:
            continue
        bullet = BULLET.match(line)
        if bullet:
            current = {"line": number, "text": bullet.group(2), "id": None}
            entries.append(current)
            m = ENTRY_ID.match(bullet.group(2))
            if m is None:
                problems.append(f"{QUIRKS}:{number}: entry without an id: {bullet.group(2)[:60]}")
            elif not GOOD_ID.match(m.group(1)):
                problems.append(f"{QUIRKS}:{number}: id [{m.group(1)}] is not lower-case letters, digits and hyphens")
            else:
                current["id"] = m.group(1)
        elif not line.strip():
            current = None
        elif current is not None:
            current["text"] += " " + line.strip()
    return entries


def word_before(text, i):
    """The run of identifier characters (and digit separators) that ends just before text[i]."""
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] in "_'"):
        j -= 1
    return text[j:i]


def raw_string_prefix(text, i):
    """True when the R at text[i] begins a raw string literal (R, u8R, uR, UR, LR)."""
    return word_before(text, i) in ("", "u8", "u", "U", "L")


def in_number(text, i):
    """True when the quote at text[i] stands inside a number literal (1'000)."""
    word = word_before(text, i)
    return word != "" and word[0].isdigit()


def comments(text):
    """(line, comment text) of every // and /* */ comment of a C or C++ source."""
    out = []
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append((line, text[i + 2:end]))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end
            for k, part in enumerate(text[i + 2:end].split("\n")):
                out.append((line + k, part))
            line += text.count("\n", i, end)
            i = end + 2
        elif text.startswith('R"', i) and raw_string_prefix(text, i):
            open_paren = text.find("(", i + 2)
            if open_paren < 0:
                i += 2
                continue
            closing = ")" + text[i + 2:open_paren] + '"'
            end = text.find(closing, open_paren)
            end = n if end < 0 else end + len(closing)
            line += text.count("\n", i, end)
            i = end
        elif c in "\"'":
            # A string or character literal; a quote inside a number is a digit separator.
            if c == "'" and in_number(text, i):
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        else:
            i += 1
    return out


def read_sites(top):
    """{id: [file:line, ...]} of every quirk(id) comment under the code folders."""
    sites = {}
    for folder in CODE_FOLDERS:
        for root, dirs, files in os.walk(os.path.join(top, folder)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(CODE_SUFFIXES):
                    continue
                full = os.path.join(root, name)
                rel = os.path.relpath(full, top).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for line, comment in comments(text):
                    for m in SITE.finditer(comment):
                        sites.setdefault(m.group(1), []).append(f"{rel}:{line}")
    return sites


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    top = sys.argv[1]
    problems = []
    path = os.path.join(top, QUIRKS)
    if not os.path.exists(path):
        print(f"{QUIRKS}: missing")
        return 1
    entries = read_entries(path, problems)
    sites = read_sites(top)

    first = {}
    for e in entries:
        if e["id"] is None:
            continue
        where = f"{QUIRKS}:{e['line']}"
        if e["id"] in first:
            problems.append(f"{where}: id [{e['id']}] is given twice (first at {QUIRKS}:{first[e['id']]})")
            continue
        first[e["id"]] = e["line"]
        marked = NO_SITE in e["text"]
        found = sites.get(e["id"], [])
        if not found and not marked:
            problems.append(f"{where}: [{e['id']}] has no quirk({e['id']}) site in src/ or tools/ "
                            f"and no \"{NO_SITE} ...)\" mark")
        elif found and marked:
            problems.append(f"{where}: [{e['id']}] says it has no single site, but {found[0]} marks it")
    for name, places in sorted(sites.items()):
        if name not in first:
            for place in places:
                problems.append(f"{place}: quirk({name}) names no entry of {QUIRKS}")

    for p in problems:
        print(p)
    if problems:
        return 1
    count = sum(len(places) for places in sites.values())
    print(f"quirks: {len(first)} entries of {QUIRKS}, {count} quirk(...) sites, all in step")
    return 0


if __name__ == "__main__":
    sys.exit(main())
