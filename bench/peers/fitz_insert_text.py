#!/usr/bin/env python3
"""Peer: PyMuPDF writes the benchmark's text watermark (rotated, translucent, with the page
number) onto every page and saves with compression.  Usage: fitz_insert_text.py IN OUT"""
import sys

import fitz

from fitz_text_stamp import stamp_every_page

src, out = sys.argv[1], sys.argv[2]
doc = fitz.open(src)
stamp_every_page(doc)
doc.save(out, deflate=True)
