#!/usr/bin/env bash
# The generator of the embedded issue (cmake/EmbedIssueBlobs.cmake) for an issue whose review
# texts end at byte 64,000 or before: the empty second part and its empty blob file become a blob
# of decoded size 0 without data; an empty part with a stream beside it is refused.
# usage: empty_part_test.sh CMAKE GENERATOR IMAGES_DIR BLOBS_DIR INDEX_NAME
set -u
cmake=$1 generator=$2 images=$3 blobs=$4 index=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/empty-part.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
: >"$work/EMPTY.BIN"
: >"$work/EMPTY.IMP"
generate() { # TEXT2_BLOB OUTPUT
    "$cmake" -DOUTPUT="$2" -DINDEX_BLOB="$blobs/INDEX.IMP" -DINDEX_IMAGE="$images/$index" \
        -DTEXT1_BLOB="$blobs/TEXT1.IMP" -DTEXT1_PART="$blobs/TEXT1.BIN" \
        -DTEXT2_BLOB="$1" -DTEXT2_PART="$work/EMPTY.BIN" \
        -DSTORE1="$images/TEXTS1.BIN" -DSTORE2="$images/TEXTS2.BIN" -P "$generator" 2>&1
}
generate "$work/EMPTY.IMP" "$work/blobs.cpp" >/dev/null || fail "the generator refused an empty second part"
grep -qxF 'extern const EmbeddedBlob IssueTextBlob2 = {nullptr, 0, 0};' "$work/blobs.cpp" ||
    fail "no empty blob for the second part: $(grep IssueTextBlob2 "$work/blobs.cpp")"
grep -q '^extern const EmbeddedBlob IssueTextBlob1 = {kIssueTextBlob1Data, [0-9]*, 64000};$' "$work/blobs.cpp" ||
    fail "the first part is not the blob of 64,000 bytes it was"
out=$(generate "$blobs/TEXT2.IMP" "$work/other.cpp") && fail "an empty part with a stream beside it was taken"
# CMake wraps a long message over lines (where depends on the paths): read it as one line.
grep -q "is empty but its blob" <<<"$(tr -s ' \n' '  ' <<<"$out")" || fail "unexpected message: $out"
[ ! -e "$work/other.cpp" ] || fail "a refused generation wrote its output"
echo "an empty text part: a blob of decoded size 0; one with a stream beside it refused"
