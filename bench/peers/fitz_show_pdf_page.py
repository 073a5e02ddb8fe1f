#!/usr/bin/env python3
"""Peer: PyMuPDF draws page 1 of a stamp PDF over every page and saves with compression.
Usage: fitz_show_pdf_page.py IN STAMP OUT"""
import sys

import fitz

src, stamp_path, out = sys.argv[1], sys.argv[2], sys.argv[3]
doc = fitz.open(src)
stamp = fitz.open(stamp_path)
for page in doc:
    page.show_pdf_page(page.rect, stamp, 0, overlay=True)
doc.save(out, deflate=True)
