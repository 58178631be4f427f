#!/usr/bin/env bash
# Checks an installed tree under ROOT/usr (both packages, or `cmake --install`): every file in its
# place, the desktop entry and the AppStream metainfo accepted by their validators, the icon at
# each size, the manual pages rendered without a warning, the copyright's licence texts, the
# issue's sources complete and passing the installed tool's check, and the installed headless
# magazine run from there.
set -u
root=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*"; exit 1; }
for tool in desktop-file-validate appstreamcli man /usr/bin/identify; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
for f in games/diskmag bin/diskmag-headless bin/diskmag-tool share/diskmag/VOK93-10.DAT share/diskmag/VOK93-10.MUS \
         share/applications/diskmag.desktop share/metainfo/net.diskmag.Diskmag.metainfo.xml \
         share/man/man6/diskmag.6.gz share/man/man1/diskmag-headless.1.gz share/man/man1/diskmag-tool.1.gz \
         share/doc/diskmag/copyright share/doc/diskmag/changelog.gz share/doc/diskmag/FONTS-LICENSE \
         share/doc/diskmag-tools/copyright share/doc/diskmag-tools/changelog.gz \
         share/lintian/overrides/diskmag share/lintian/overrides/diskmag-tools; do
    [ -e "$root/usr/$f" ] || fail "missing /usr/$f"
done
for size in 16 24 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/diskmag.png"
    [ "$(/usr/bin/identify -format '%wx%h' "$icon" 2>&1)" = "${size}x${size}" ] || fail "icon $size: $(/usr/bin/identify "$icon" 2>&1)"
done
desktop-file-validate "$root/usr/share/applications/diskmag.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/net.diskmag.Diskmag.metainfo.xml" || fail "appstreamcli validate"
grep -q '<project_license>MIT AND OFL-1.1</project_license>' "$root/usr/share/metainfo/net.diskmag.Diskmag.metainfo.xml" ||
    fail "the metainfo does not give the licences"
for page in man6/diskmag.6.gz man1/diskmag-headless.1.gz man1/diskmag-tool.1.gz; do
    warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
    lines=$(MANWIDTH=80 man -l "$root/usr/share/man/$page" 2>/dev/null | wc -l)
    [ "$lines" -gt 40 ] || fail "$page renders only $lines lines"
    # The page's own section in its header, the one its directory says.
    section=$(zcat "$root/usr/share/man/$page" | sed -n 's/^\.TH [^ ]* \([0-9]\) .*/\1/p')
    [ "man$section" = "${page%%/*}" ] || fail "$page says it is in section '$section'"
    echo "$page: $lines lines"
done

# The copyright of both packages: the same file, the MIT paragraph holding the text of LICENSE,
# the fonts under OFL-1.1 with the licence's text.
cmp -s "$root/usr/share/doc/diskmag/copyright" "$root/usr/share/doc/diskmag-tools/copyright" ||
    fail "the two packages' copyright files differ"
copyright=$root/usr/share/doc/diskmag/copyright
mit=$(awk '/^License: MIT$/ { on = 1; next } on && !/^ / { on = 0 } on' "$copyright" |
      sed -e 's/^ //' -e 's/^\.$//')
expected=$(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE")
[ -n "$mit" ] && [ "$mit" = "$expected" ] || fail "the copyright's MIT text is not the one of LICENSE"
grep -q '^Files: \*$' "$copyright" && grep -q '^Files: data/fonts/\*$' "$copyright" ||
    fail "the copyright lacks the paragraph of all files or of the fonts"
grep -q '^ SIL OPEN FONT LICENSE Version 1.1' "$copyright" || fail "the copyright does not hold the fonts' licence"
# Each licence named once by its files and once by its stand-alone paragraph with the text.
for license in MIT OFL-1.1; do
    [ "$(grep -c "^License: $license\$" "$copyright")" -eq 2 ] || fail "License: $license is not there twice"
done

# The issue's sources: the editable folder as it is in the source tree, without the build's
# CMakeLists.txt, and valid to the installed tool.
issue=$root/usr/share/diskmag-tools/issue
[ ! -e "$issue/CMakeLists.txt" ] || fail "the build's CMakeLists.txt is installed with the issue"
difference=$(diff -r -x CMakeLists.txt "$source_dir/data/issue" "$issue" 2>&1) || fail "installed issue differs: $difference"
check=$("$root/usr/bin/diskmag-tool" check "$issue" 2>&1) || fail "diskmag-tool check of the installed issue: $check"
echo "$check" | grep -q 'the sources are valid (36 releases, 13 texts)' || fail "diskmag-tool check said: $check"
echo "installed issue: $check"

# The installed headless magazine, started in an empty directory, finds its side files in the
# data directory beside its executable: the detection screen turns screen shots on and "Other
# Reviews" item 7 shows its 320x200 shot. (The binaries run from the scratch root; the libraries
# they link are the machine's own.)
run=$(mktemp -d)
trap 'rm -rf "$run" "$run.script" "$run.err"' EXIT
printf 'key Up\nkey Enter\nkey Space\nkey Down\nkey Enter\nkey Down 6\nkey Enter\ndump shot\nkey Space\nkey Esc\nkey Esc\n' >"$run.script"
(cd "$run" && "$root/usr/bin/diskmag-headless" --console console.txt "$run.script" >/dev/null 2>"$run.err") ||
    fail "installed diskmag-headless: $(cat "$run.err")"
grep -q "Screen Shots Are On" "$run/console.txt" || fail "the installed magazine did not find its archive"
[ "$(head -c 2 "$run/shot.pgm")" = "P5" ] && [ "$(sed -n 2p "$run/shot.pgm")" = "320 200" ] ||
    fail "no screen shot shown: $(head -2 "$run/shot.pgm" | tr '\n' ' ')"
leftover=$(cd "$run" && ls | grep -v -e '^console.txt$' -e '^shot.p[ga][ml]$')
[ -z "$leftover" ] || fail "left in the run directory: $leftover"
echo "installed diskmag-headless in an empty directory: archive found, shot 28 shown at 320x200"
echo "PASS"
