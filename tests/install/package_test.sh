#!/usr/bin/env bash
# The two Debian packages, built with CPack from the build tree: their control fields, lintian
# (pedantic, with the informational tags) without an error or a warning, each file in the package
# it belongs to, the binaries hardened and stripped, the issue's sources checked by the tool
# from the unpacked tools package alone, and both packages unpacked together (dpkg-deb -x) passing
# the checks of an installed tree. Nothing is installed on the machine itself.
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
for tool in cpack lintian dpkg-deb dpkg-shlibdeps readelf; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Everything the tools underneath leave in the temporary directory (lintian leaves a file of its
# ELF cache there at every run) goes into the scratch directory with the rest.
mkdir "$work/tmp"
export TMPDIR=$work/tmp
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
magazine=$(ls "$work"/out/diskmag_*.deb 2>/dev/null)
tools=$(ls "$work"/out/diskmag-tools_*.deb 2>/dev/null)
[ "$(echo "$magazine" | grep -c .)" -eq 1 ] && [ "$(echo "$tools" | grep -c .)" -eq 1 ] ||
    fail "not one package of each: $(ls "$work/out")"
[ "$(ls "$work"/out/*.deb | wc -l)" -eq 2 ] || fail "more packages than the two: $(ls "$work/out")"
version=$(dpkg-deb -f "$magazine" Version)
[ "$(basename "$magazine")" = "diskmag_${version}_$(dpkg --print-architecture).deb" ] || fail "file name $(basename "$magazine")"
[ "$(basename "$tools")" = "diskmag-tools_${version}_$(dpkg --print-architecture).deb" ] || fail "file name $(basename "$tools")"

# The control fields: package, section, source, and the tools needing the magazine of their version.
field() { dpkg-deb -f "$1" "$2"; }
while read -r deb name section source; do
    [ "$(field "$deb" Package)" = "$name" ] || fail "$(basename "$deb"): Package $(field "$deb" Package)"
    [ "$(field "$deb" Section)" = "$section" ] || fail "$name: Section $(field "$deb" Section), not $section"
    [ "$(field "$deb" Source)" = "$source" ] || fail "$name: Source '$(field "$deb" Source)', not '$source'"
    [ "$(field "$deb" Version)" = "$version" ] || fail "$name: Version $(field "$deb" Version)"
    field "$deb" Maintainer | grep -q '^The diskmag authors <' || fail "$name: Maintainer $(field "$deb" Maintainer)"
    field "$deb" Description | head -1 | grep -q . || fail "$name: no synopsis"
    echo "$name: section $section, depends $(field "$deb" Depends)"
done <<EOF
$magazine diskmag games
$tools diskmag-tools devel diskmag
EOF
field "$tools" Depends | tr ',' '\n' | grep -qx " *diskmag (= $version)" || fail "diskmag-tools does not depend on diskmag (= $version)"
field "$magazine" Depends | grep -q 'libsdl2' || fail "diskmag does not depend on SDL: $(field "$magazine" Depends)"
field "$tools" Depends | grep -q 'libsdl2' && fail "diskmag-tools depends on SDL itself: $(field "$tools" Depends)"

# lintian, pedantic and informational: no error, no warning, and none of the tags of an unhardened
# binary, of a compiler's .comment left in one, or of a games package with programs in /usr/bin.
for deb in "$magazine" "$tools"; do
    name=$(field "$deb" Package)
    lintian --pedantic -E -I --tag-display-limit 0 "$deb" 2>&1 | grep -v "root privileges" >"$work/lintian-$name.txt"
    bad=$(grep -E -e '^[EW]: ' -e 'hardening-no-bindnow|hardening-no-fortify-functions|binary-has-unneeded-section|package-section-games-but-has-usr-bin' \
          "$work/lintian-$name.txt")
    [ -z "$bad" ] || fail "lintian on $name: $bad"
    echo "lintian $name: $(grep -c . "$work/lintian-$name.txt") lines"; cat "$work/lintian-$name.txt"
done

# Each file in its package: a file of the magazine's in diskmag, a tool's in diskmag-tools, none
# in both (dpkg would refuse to install the second), owned by root.
list() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort; }
list "$magazine" >"$work/magazine.list"
list "$tools" >"$work/tools.list"
for deb in "$magazine" "$tools"; do
    others=$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')
    [ -z "$others" ] || fail "not owned by root in $(basename "$deb"): $others"
done
while read -r listed pattern; do
    outside=$(grep -v -E "$pattern" "$work/$listed.list")
    [ -z "$outside" ] || fail "in the $listed package, not its files: $outside"
done <<'EOF'
magazine ^usr/(games/diskmag|share/(diskmag/|applications/diskmag\.desktop|metainfo/|icons/hicolor/[0-9x]+/apps/diskmag\.png|man/man6/diskmag\.6\.gz|doc/diskmag/|lintian/overrides/diskmag$))
tools ^usr/(bin/diskmag-(headless|tool)|share/(diskmag-tools/issue/|man/man1/diskmag-(headless|tool)\.1\.gz|doc/diskmag-tools/|lintian/overrides/diskmag-tools$))
EOF
while read -r listed path; do
    grep -qx "$path" "$work/$listed.list" || fail "$path is not in the $listed package"
done <<'EOF'
magazine usr/games/diskmag
magazine usr/share/diskmag/VOK93-10.DAT
magazine usr/share/diskmag/VOK93-10.MUS
magazine usr/share/man/man6/diskmag.6.gz
magazine usr/share/doc/diskmag/copyright
magazine usr/share/doc/diskmag/changelog.gz
magazine usr/share/doc/diskmag/FONTS-LICENSE
tools usr/bin/diskmag-headless
tools usr/bin/diskmag-tool
tools usr/share/man/man1/diskmag-headless.1.gz
tools usr/share/man/man1/diskmag-tool.1.gz
tools usr/share/diskmag-tools/issue/groups.txt
tools usr/share/diskmag-tools/issue/menus.txt
tools usr/share/diskmag-tools/issue/ticker.txt
tools usr/share/doc/diskmag-tools/copyright
tools usr/share/doc/diskmag-tools/changelog.gz
EOF
both=$(comm -12 "$work/magazine.list" "$work/tools.list")
[ -z "$both" ] || fail "in both packages: $both"
echo "files: $(wc -l <"$work/magazine.list") in diskmag, $(wc -l <"$work/tools.list") in diskmag-tools, none in both"

# The binaries, as a distribution builds them: position-independent, relocations read-only and
# bound at start-up, the stack protector and glibc's checked functions in use, stripped, and
# without the compiler's .comment.
dpkg-deb -x "$magazine" "$work/magazine"
dpkg-deb -x "$tools" "$work/tools"
for b in magazine/usr/games/diskmag tools/usr/bin/diskmag-headless tools/usr/bin/diskmag-tool; do
    elf=$work/$b
    readelf -h "$elf" | grep -q 'Type: *DYN' || fail "$b is not a position-independent executable"
    readelf -d "$elf" | grep -q -E '\(FLAGS_1\) .*Flags:.* NOW|\(FLAGS\) .*BIND_NOW' || fail "$b is not bound at start-up (no BIND_NOW)"
    readelf -lW "$elf" | grep -q 'GNU_RELRO' || fail "$b has no read-only relocations (GNU_RELRO)"
    imports=$(readelf --dyn-syms -W "$elf" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')
    echo "$imports" | grep -qx '__stack_chk_fail' || fail "$b has no stack protector"
    checked=$(echo "$imports" | grep -E '^__[a-z0-9_]+_chk$' | grep -v -x '__stack_chk_fail' | tr '\n' ' ')
    [ -n "$checked" ] || fail "$b calls none of glibc's checked functions (_FORTIFY_SOURCE)"
    sections=$(readelf -SW "$elf")
    echo "$sections" | grep -q ' \.comment ' && fail "$b has a .comment section"
    echo "$sections" | grep -q ' \.symtab ' && fail "$b is not stripped"
    echo "$b: PIE, BIND_NOW, RELRO, stack protector, fortified: $checked"
done

# The tools package alone: the editor checks the issue it carries.
check=$("$work/tools/usr/bin/diskmag-tool" check "$work/tools/usr/share/diskmag-tools/issue" 2>&1) ||
    fail "diskmag-tool check from the unpacked tools package: $check"
echo "unpacked diskmag-tools alone: $check"

# Both together, as installed.
dpkg-deb -x "$magazine" "$work/root"
dpkg-deb -x "$tools" "$work/root"
bash "$here/check_tree.sh" "$work/root"
