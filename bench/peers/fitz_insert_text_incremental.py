#!/usr/bin/env python3
"""Peer: the text watermark of fitz_insert_text.py, saved as an incremental update appended to a
copy of the input (PyMuPDF saves incrementally only in place).  Usage:
fitz_insert_text_incremental.py IN OUT"""
import shutil
import sys

import fitz

from fitz_text_stamp import stamp_every_page

src, out = sys.argv[1], sys.argv[2]
shutil.copyfile(src, out)
doc = fitz.open(out)
stamp_every_page(doc)
doc.saveIncr()
