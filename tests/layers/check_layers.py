#!/usr/bin/env python3
"""Keeps the program's folders in layers.

Each folder of src/ has a rank; a file may include headers of its own folder and of folders
ranked below it, never above it or beside it. The three platform backends are reached only
by the executables in app/ (and by each other's nothing), only the window backend includes
SDL, and nothing above the platform includes emscripten's headers. The CMake libraries of src/ follow the same order, and the include graph of src/ has no
cycle. No two folders hold source files of one base name (a header pairs with its source by
name, and an error location names its file by it). Prints every breach and exits 1 if there is
one.

usage: check_layers.py SOURCE_DIR
"""
import os
import re
import sys

# Bottom to top. Folders of one rank are peers and do not include each other.
RANKS = {
    "platform": 0,
    "embedded": 1,
    "core": 2,
    "screen": 3,
    "stats": 4, "shots": 4, "music": 4,
    "content": 5,
    "menus": 6,
    "frame": 7,
    "app": 8,
}
BACKENDS = ("platform/sdl", "platform/headless", "platform/web")
# Libraries built outside src/ that the program links: generated data and the backends.
OUTSIDE_LIBRARIES = {"dm_builtin": "embedded", "dm_issuedata": "embedded", "dm_window_icon": "app"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def folder_of(path):
    """'platform/sdl', 'platform/headless' or 'platform/web' for a backend file, else the top folder."""
    for b in BACKENDS:
        if path == b or path.startswith(b + "/"):
            return b
    return path.split("/", 1)[0]


def rank(folder):
    return RANKS[folder.split("/", 1)[0]]


def check_includes(src, problems):
    graph = {}
    for root, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            own = folder_of(rel)
            if own.split("/", 1)[0] not in RANKS:
                problems.append(f"{rel}: folder {own} has no place in the layers")
                continue
            with open(full, encoding="utf-8") as f:
                text = f.read()
            graph[rel] = []
            for m in INCLUDE.finditer(text):
                bracket, target = m.group(1), m.group(2)
                line = text.count("\n", 0, m.start()) + 1
                where = f"{rel}:{line}"
                if bracket == "<":
                    if target.startswith("SDL") and own != "platform/sdl":
                        problems.append(f"{where}: includes <{target}> outside src/platform/sdl")
                    if target.startswith("emscripten") and not own.startswith("platform"):
                        problems.append(f"{where}: includes <{target}> outside src/platform")
                    continue
                if "/" not in target:
                    # A header beside the file.
                    target = os.path.dirname(rel) + "/" + target
                if not os.path.exists(os.path.join(src, target)):
                    continue  # generated or outside src/
                graph[rel].append(target)
                theirs = folder_of(target)
                if theirs == own:
                    continue
                if theirs in BACKENDS:
                    if own != "app":
                        problems.append(f"{where}: {own} includes the backend header {target}")
                    continue
                if rank(theirs) > rank(own):
                    problems.append(f"{where}: {own} includes {target}, from the layer above it")
                elif rank(theirs) == rank(own) and theirs.split("/")[0] != own.split("/")[0]:
                    problems.append(f"{where}: {own} includes {target}, from a peer layer")
    return graph


def check_cycles(graph, problems):
    state = {}

    def visit(node, stack):
        state[node] = 1
        stack.append(node)
        for nxt in graph.get(node, []):
            if state.get(nxt) == 1:
                cycle = stack[stack.index(nxt):] + [nxt]
                problems.append("include cycle: " + " -> ".join(cycle))
            elif nxt not in state:
                visit(nxt, stack)
        stack.pop()
        state[node] = 2

    for node in sorted(graph):
        if node not in state:
            visit(node, [])


def check_base_names(src, problems):
    """A base name (the file name without .h or .cpp) belongs to one folder only."""
    files_of = {}
    for root, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            rel = os.path.relpath(os.path.join(root, name), src).replace(os.sep, "/")
            files_of.setdefault(os.path.splitext(name)[0], []).append(rel)
    for base, paths in sorted(files_of.items()):
        if len({os.path.dirname(p) for p in paths}) > 1:
            problems.append(f"base name {base} in more than one folder: " + ", ".join(sorted(paths)))


ADD_LIBRARY = re.compile(r"add_(?:library|executable)\(\s*([A-Za-z0-9_-]+)")
LINK = re.compile(r"target_link_libraries\(\s*([A-Za-z0-9_-]+)([^)]*)\)", re.S)


def check_cmake(src, problems):
    home = dict(OUTSIDE_LIBRARIES)
    links = []
    for root, _, files in os.walk(src):
        for name in files:
            if name != "CMakeLists.txt" and not name.endswith(".cmake"):
                continue
            full = os.path.join(root, name)
            rel_dir = os.path.relpath(root, src).replace(os.sep, "/")
            if rel_dir == ".":
                continue
            with open(full, encoding="utf-8") as f:
                text = f.read()
            folder = folder_of(rel_dir)
            for m in ADD_LIBRARY.finditer(text):
                home[m.group(1)] = folder
            for m in LINK.finditer(text):
                deps = re.findall(r"\bdm_[A-Za-z0-9_]+", m.group(2))
                links.append((os.path.relpath(full, src), m.group(1), deps))
    for where, target, deps in links:
        if target not in home:
            continue
        own = home[target]
        for dep in deps:
            if dep not in home:
                problems.append(f"{where}: {target} links {dep}, which no CMake file of src/ defines")
                continue
            theirs = home[dep]
            if theirs == own or own.split("/")[0] == theirs.split("/")[0] == "platform":
                continue
            if theirs in BACKENDS and own != "app":
                problems.append(f"{where}: {target} ({own}) links the backend {dep}")
            elif rank(theirs) > rank(own) or (
                    rank(theirs) == rank(own) and theirs.split("/")[0] != own.split("/")[0]):
                problems.append(f"{where}: {target} ({own}) links {dep} ({theirs}), not below it")


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    src = os.path.join(sys.argv[1], "src")
    problems = []
    graph = check_includes(src, problems)
    check_cycles(graph, problems)
    check_base_names(src, problems)
    check_cmake(src, problems)
    for p in problems:
        print(p)
    if problems:
        return 1
    print(f"layers: {len(graph)} files of src/ include only downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
