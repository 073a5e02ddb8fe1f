#!/bin/bash
# Stamps the same documents with two builds of vellora-cli and compares the results, object by
# object, leaving out what changes from run to run (dates, /ID). Used to show that a change that
# should not alter output indeed does not.
#
#   bench/compare-outputs.sh OLD_CLI NEW_CLI [WORK_DIR]
#
# Cases: each entry of examples/sample-watermarks.wlis alone, all of them together, and all of
# them with links to a page of another PDF; on examples/documents and a few corpus files.
set -eu

old_cli=$(realpath "$1")
new_cli=$(realpath "$2")
work=${3:-$(mktemp -d)}
here=$(cd "$(dirname "$0")/.." && pwd)
corpus=$here/../shared/corpus
mkdir -p "$work"

inputs=$work/inputs
rm -rf "$inputs" && mkdir -p "$inputs"
cp "$here"/examples/documents/*.pdf "$inputs"/
for f in pysample-pdflatex-4-pages.pdf pysample-habibi-rotated.pdf pysample-annotated_pdf.pdf \
    pysample-libre-office-link.pdf; do
    [ -f "$corpus/$f" ] && cp "$corpus/$f" "$inputs/"
done

lists=$work/lists
mkdir -p "$lists"
sed "s|=sample-|=$here/examples/sample-|" "$here/examples/sample-watermarks.wlis" > "$lists/plain.wlis"
# Every kind that has a link gets one to page 2 of another PDF, whose page count then matters.
sed -e 's/^\(TextWM\|ImageWM\|ShapeWM\)AppLink=.*/\1AppLink=1/' \
    -e 's/^\(TextWM\|ImageWM\|ShapeWM\)LinkSel=.*/\1LinkSel=2/' \
    -e 's/^\(TextWM\|ImageWM\|ShapeWM\)LinkOtherPage=.*/\1LinkOtherPage=2/' \
    -e "s|^\\(TextWM\\|ImageWM\\|ShapeWM\\)LinkPDFPath=.*|\\1LinkPDFPath=$here/examples/demo.pdf|" \
    "$lists/plain.wlis" > "$lists/linked.wlis"

normalise() {
    qpdf --qdf --static-id --no-original-object-ids "$1" - 2>/dev/null |
        grep -a -v -E '/(CreationDate|ModDate|ID) |<xmp:(Create|Modify|Metadata)Date>|xmp:(Create|Modify|Metadata)Date=' ||
        true
}

stamp() {  # cli out-dir list selection...
    cli=$1 out=$2 list=$3
    shift 3
    rm -rf "$out" && mkdir -p "$out"
    "$cli" run --watermarks "$list" "$@" --no-backup --jobs 1 --mode save-as --output "$out/" \
        "$inputs" > "$out.log" 2>&1 || true
}

failures=0
compare_case() {  # name list selection...
    name=$1
    shift
    stamp "$old_cli" "$work/old/$name" "$@"
    stamp "$new_cli" "$work/new/$name" "$@"
    for f in "$work/old/$name"/*.pdf; do
        g=$work/new/$name/$(basename "$f")
        if [ ! -f "$g" ] || ! cmp -s <(normalise "$f") <(normalise "$g"); then
            echo "DIFFERENT: $name $(basename "$f")"
            failures=$((failures + 1))
        fi
    done
    if [ "$(ls "$work/old/$name" | wc -l)" != "$(ls "$work/new/$name" | wc -l)" ]; then
        echo "DIFFERENT: $name file count"
        failures=$((failures + 1))
    fi
    echo "$name: $(ls "$work/old/$name" | wc -l) files compared"
}

for only in Confidential "Print date" Logo Stamp Border; do
    compare_case "only-$(echo "$only" | tr ' ' _)" "$lists/plain.wlis" --only "$only"
done
compare_case all "$lists/plain.wlis" --all
compare_case all-linked "$lists/linked.wlis" --all

if [ "$failures" -ne 0 ]; then
    echo "$failures outputs differ"
    exit 1
fi
echo "all outputs identical"
