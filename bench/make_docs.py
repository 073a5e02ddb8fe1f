#!/usr/bin/env python3
"""Makes the benchmark documents from the sample corpus.

big.pdf     >= --pages pages; every corpus file is copied in afresh each round, so no two pages share
            a content stream, font or image, and each page gets its own visible serial line:
            the file grows with its pages as a real bundle does.
small/      --small one- to four-page documents, each with its own serial line.
book.pdf    a long real book in the way typesetters write one: copies of the corpus's book, each
            copied in afresh, with the small objects real books carry on every page (links, figures
            as form XObjects, a running line of text), then packed by qpdf into object streams:
            about 17 objects per page, most of them small and inside object streams.
repeated-book.pdf
            the corpus's book as its typesetter wrote it, copied whole by `qpdf --empty --pages`
            until there are >= --pages pages: its own few objects per page, no object streams,
            no two copies sharing an object.
stamp.pdf   one page with the benchmark's text watermark, for the tools that overlay a page.
"""
import argparse
import math
import os
import subprocess
import sys
import tempfile

import fitz  # Debian's python3-fitz

# Corpus files that open without a password and are not damaged; pages per round: 14.
SOURCES = [
    "pysample-pdflatex-4-pages.pdf",
    "pysample-habibi-rotated.pdf",
    "pysample-002-trivial-libre-office-writer.pdf",
    "pysample-minimal-document.pdf",
    "pysample-libre-office-link.pdf",
    "pysample-annotated_pdf.pdf",
    "qpdf-encrypted-with-images.pdf",
]

STAMP_TEXT = "CONFIDENTIAL"
STAMP_SIZE = 60
STAMP_ANGLE = 45
STAMP_OPACITY = 0.5


def open_source(corpus, name):
    doc = fitz.open(os.path.join(corpus, name))
    if doc.needs_pass and not doc.authenticate(""):
        sys.exit(f"{name}: needs a password")
    return doc


def add_serial(page, text):
    # Bottom-left of the page as shown; insert_text works in unrotated page space.
    point = fitz.Point(36, page.rect.height - 20) * page.derotation_matrix
    page.insert_text(point, text, fontsize=7, fontname="helv", rotate=page.rotation)


def save(doc, path):
    tmp = path + ".tmp"
    # garbage=1 drops unused objects only: no de-duplication, so the copies stay separate.
    doc.save(tmp, garbage=1, deflate=True)
    os.replace(tmp, path)


def make_big(corpus, out, pages):
    doc = fitz.open()
    serial = 0
    round_no = 0
    while doc.page_count < pages:
        round_no += 1
        for name in SOURCES:
            src = open_source(corpus, name)  # a new source object: no graft map shared with earlier rounds
            first = doc.page_count
            doc.insert_pdf(src)
            src.close()
            for pno in range(first, doc.page_count):
                serial += 1
                add_serial(doc[pno], f"Bundle page {serial}, round {round_no}, from {name}")
    save(doc, out)
    return doc.page_count


BOOK = "books/freeculture.pdf"
BOOK_LINKS = 9  # per page, alternately to a web address and to another page
BOOK_FIGURES = 2  # per page, drawn from a small document of figures


def book_figures():
    figures = fitz.open()
    for k in range(BOOK_FIGURES):
        page = figures.new_page(width=200, height=120)
        page.draw_rect(fitz.Rect(10, 10, 190, 110), color=(0, 0, 0.5), fill=(0.9, 0.9, 1) if k else None, width=1)
        page.draw_line(fitz.Point(10, 60), fitz.Point(190, 60 + k * 20))
        page.insert_text(fitz.Point(20, 40), f"Figure {k + 1}", fontsize=9, fontname="tiro")
    return figures


def add_book_page_objects(page, number, pages, copy_no, figures):
    rect = page.rect
    for k in range(BOOK_FIGURES):
        box = fitz.Rect(rect.x1 - 120, rect.y1 - 80 - k * 60, rect.x1 - 20, rect.y1 - 20 - k * 60)
        page.show_pdf_page(box, figures, k)
    for k in range(BOOK_LINKS):
        box = fitz.Rect(rect.x0 + 72, rect.y0 + 60 + k * 30, rect.x0 + 200, rect.y0 + 72 + k * 30)
        if k % 2:
            page.insert_link({"kind": fitz.LINK_URI, "from": box, "uri": f"https://example.org/{copy_no}/{number}/{k}"})
        else:
            page.insert_link({"kind": fitz.LINK_GOTO, "from": box, "page": (number + k + 1) % pages,
                              "to": fitz.Point(0, 0)})


def make_book(corpus, out, pages):
    """Returns the page count. The packing into object streams is qpdf's (`--object-streams=generate`),
    as a typesetter that writes PDF 1.5 does it."""
    doc = fitz.open()
    copy_no = 0
    while doc.page_count < pages:
        copy_no += 1
        src = open_source(corpus, BOOK)
        figures = book_figures()
        first = doc.page_count
        doc.insert_pdf(src)
        src.close()
        for pno in range(first, doc.page_count):
            page = doc[pno]
            add_book_page_objects(page, pno, doc.page_count, copy_no, figures)
            add_serial(page, f"Book page {pno + 1}, copy {copy_no}")
    loose = out + ".loose.pdf"
    save(doc, loose)
    count = doc.page_count
    doc.close()
    tmp = out + ".tmp"
    # Exit status 3: written with warnings (the corpus book's damaged hint table).
    r = subprocess.run(["qpdf", "--object-streams=generate", loose, tmp], capture_output=True, text=True)
    os.remove(loose)
    if r.returncode not in (0, 3):
        sys.exit(f"qpdf could not pack the book: {r.stderr.strip()}")
    os.replace(tmp, out)
    return count


def make_repeated_book(corpus, out, pages):
    """Returns the page count. qpdf opens a file named twice only once and then shares its pages'
    objects, so each copy is named through a link of its own: the copies share nothing."""
    book = os.path.join(corpus, BOOK)
    with fitz.open(book) as src:
        per_copy = src.page_count
    copies = max(1, math.ceil(pages / per_copy))
    with tempfile.TemporaryDirectory() as links:
        names = []
        for k in range(copies):
            names.append(os.path.join(links, f"copy-{k + 1}.pdf"))
            os.symlink(os.path.abspath(book), names[-1])
        tmp = out + ".tmp"
        r = subprocess.run(["qpdf", "--empty", "--pages"] + names + ["--", tmp], capture_output=True, text=True)
    # Exit status 3: written with warnings.
    if r.returncode not in (0, 3):
        sys.exit(f"qpdf could not repeat the book: {r.stderr.strip()}")
    os.replace(tmp, out)
    return per_copy * copies


def make_small(corpus, folder, count):
    os.makedirs(folder, exist_ok=True)
    for i in range(count):
        name = SOURCES[i % len(SOURCES)]
        src = open_source(corpus, name)
        doc = fitz.open()
        doc.insert_pdf(src)
        src.close()
        for page in doc:
            add_serial(page, f"Invoice {i + 1:04d}, page {page.number + 1}")
        save(doc, os.path.join(folder, f"doc-{i + 1:04d}.pdf"))


def make_stamp(out):
    doc = fitz.open()
    page = doc.new_page(width=595.276, height=841.89)  # A4, as most corpus pages
    font = fitz.Font("helv")
    width = font.text_length(STAMP_TEXT, fontsize=STAMP_SIZE)
    centre = page.rect.tl + (page.rect.br - page.rect.tl) * 0.5
    start = fitz.Point(centre.x - width / 2, centre.y + STAMP_SIZE * 0.35)
    page.insert_text(start, STAMP_TEXT, fontsize=STAMP_SIZE, fontname="helv", color=(0, 0, 1),
                     fill_opacity=STAMP_OPACITY, morph=(centre, fitz.Matrix(STAMP_ANGLE)))
    save(doc, out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--corpus", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--pages", type=int, default=2000)
    ap.add_argument("--small", type=int, default=500)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    n = make_big(args.corpus, os.path.join(args.out, "big.pdf"), args.pages)
    b = make_book(args.corpus, os.path.join(args.out, "book.pdf"), args.pages)
    r = make_repeated_book(args.corpus, os.path.join(args.out, "repeated-book.pdf"), args.pages)
    make_small(args.corpus, os.path.join(args.out, "small"), args.small)
    make_stamp(os.path.join(args.out, "stamp.pdf"))
    print(f"big.pdf: {n} pages; book.pdf: {b} pages; repeated-book.pdf: {r} pages; small/: {args.small} documents; "
          "stamp.pdf")


if __name__ == "__main__":
    main()
